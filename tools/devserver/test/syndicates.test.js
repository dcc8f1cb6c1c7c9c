'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, postForm } = require('../test-support/server');
const { register, connectAs, collect, named, settle } = require('../test-support/players');

async function request(s, path, { token, method = 'GET', body, type = 'application/x-www-form-urlencoded' } = {}) {
  const headers = token ? { authorization: `Bearer ${token}` } : {};
  if (body !== undefined) headers['content-type'] = type;
  const res = await fetch(s.base + path, { method, headers, body });
  return { status: res.status, text: await res.text() };
}
const post = (s, path, token, body = 'POST') => request(s, path, { token, method: 'POST', body });
const getJson = async (s, path, token) => JSON.parse((await request(s, path, { token })).text);
const create = (s, token, fields) => request(s, 'syndicates/new', {
  token, method: 'POST', type: 'application/json', body: JSON.stringify({
    syndicate_description: 'We play.', faction: 'Razorcorp', position_style: 'Law', is_public: '1', Banner_id: '', icon_id: '', Level: '',
    icon_img_front: 2, icon_img_middle: 5, icon_img_back: 9, icon_color_front: 'ff0000', icon_color_middle: '00FF00', icon_color_back: '0000FF',
    ...fields,
  }),
});
const loginSyndicate = async (s, username) =>
  JSON.parse((await postForm(s.base + 'login', { username, password: 'pw1234' })).text)[0].syndicate_id;

// Ann leads a syndicate, Bob has asked to join it, Cid is on his own.
async function withSyndicate(t) {
  const s = await startServer();
  t.after(() => s.stop());
  const [ann, bob, cid] = await Promise.all(['Ann', 'Bob', 'Cid'].map(async (n) => (await register(s, n)).token));
  const id = Number((await create(s, ann, { username: 'Ann', syndicate_name: 'Night Owls', tag: 'owl' })).text);
  assert.strictEqual((await post(s, `syndicates/request_join_syndicate/${id}/Bob/request`, bob, '')).text, 'request Added');
  return { s, ann, bob, cid, id };
}

test('syndicates: created by its leader, the tag upper-cased, the id at login', async (t) => {
  const { s, ann, cid, id } = await withSyndicate(t);
  const page = await getJson(s, `syndicates/get_all/${id}`, cid);
  const [entry] = page.syndicate;
  assert.deepStrictEqual([entry.syn_name, entry.syn_tag, entry.syn_user_creator, entry.syn_level, entry.membersCount, entry.syn_public],
    ['Night Owls', 'OWL', 'Ann', 1, 1, 1]);
  assert.deepStrictEqual([entry.syn_icon_img_front, entry.syn_icon_img_middle, entry.syn_icon_img_back,
    entry.syn_icon_color_front, entry.syn_icon_color_middle, entry.syn_icon_color_back], [2, 5, 9, 'FF0000', '00FF00', '0000FF']);
  assert.deepStrictEqual(page.members.map((m) => m.username), ['Ann']);
  assert.strictEqual(await loginSyndicate(s, 'Ann'), id);
  assert.strictEqual(await loginSyndicate(s, 'Cid'), 0);

  // Refusals the client shows come as "Error 400:" and the error record; another's name is 403.
  for (const [fields, why] of [
    [{ username: 'Cid', syndicate_name: 'Ow', tag: 'OW' }, 'three characters'],
    [{ username: 'Cid', syndicate_name: 'night owls', tag: 'NO' }, 'taken'],
    [{ username: 'Cid', syndicate_name: 'Larks', tag: '' }, 'tag'],
    [{ username: 'Ann', syndicate_name: 'Second', tag: 'SEC' }, 'already'],
  ]) {
    const answer = await create(s, fields.username === 'Ann' ? ann : cid, fields);
    assert.ok(answer.text.startsWith('Error 400:{'), answer.text);
    assert.match(JSON.parse(answer.text.slice(10)).text, new RegExp(why));
  }
  assert.strictEqual((await create(s, cid, { username: 'Ann', syndicate_name: 'Larks', tag: 'LRK' })).status, 403);
  const listed = await getJson(s, 'syndicates/get_random', cid);
  assert.strictEqual(listed.length, 1);
  assert.strictEqual(listed[0].syndicate.syn_tag, 'OWL');
});

test('syndicates: join requests are the leader\'s to answer', async (t) => {
  const { s, ann, bob, cid, id } = await withSyndicate(t);
  assert.strictEqual((await post(s, `syndicates/request_join_syndicate/${id}/Bob/request`, bob, '')).text,
    `This user already have a Request or Invite to a Syndicate Number ${id}`);
  assert.strictEqual((await post(s, `syndicates/request_join_syndicate/${id}/Bob/request`, cid, '')).status, 403);
  assert.strictEqual((await request(s, `syndicates/pending_request/${id}`, { token: cid })).status, 403);

  // Neither the requester nor a stranger may accept it; the request stays as it was.
  for (const token of [bob, cid])
    assert.strictEqual((await post(s, 'syndicates/close_req_syndicate/Bob/accepted', token)).status, 403);
  assert.deepStrictEqual((await getJson(s, `syndicates/pending_request/${id}`, ann)).map((r) => [r.username, r.syndicate_id]), [['Bob', id]]);

  assert.strictEqual((await post(s, 'syndicates/close_req_syndicate/Bob/accepted', ann)).text, 'accepted');
  assert.deepStrictEqual((await getJson(s, `syndicates/get_all/${id}`, bob)).members.map((m) => m.username), ['Ann', 'Bob']);
  assert.deepStrictEqual(await getJson(s, `syndicates/pending_request/${id}`, ann), []);
  assert.strictEqual(await loginSyndicate(s, 'Bob'), id);
  assert.strictEqual((await post(s, `syndicates/request_join_syndicate/${id}/Bob/request`, bob, '')).status, 409);

  // A full syndicate (level 1: ten members) takes no more requests.
  for (let i = 0; i < 8; ++i) {
    const { token } = await register(s, `Extra${i}`);
    await post(s, `syndicates/request_join_syndicate/${id}/Extra${i}/request`, token, '');
    await post(s, `syndicates/close_req_syndicate/Extra${i}/accepted`, ann);
  }
  assert.strictEqual((await post(s, `syndicates/request_join_syndicate/${id}/Cid/request`, cid, '')).text,
    'This Syndicate is full, you must go to the next level.');
});

test('syndicates: a non-leader\'s leader action is refused and changes nothing', async (t) => {
  const { s, ann, bob, id } = await withSyndicate(t);
  await post(s, 'syndicates/close_req_syndicate/Bob/accepted', ann);
  const before = await getJson(s, `syndicates/get_all/${id}`, ann);
  for (const [path, token] of [
    [`syndicates/update/${id}/icon_color_front/123456`, bob],
    [`syndicates/update/${id}/name/Bobs%20Band`, bob],
    ['syndicates/delete_member/Ann', bob],
  ])
    assert.strictEqual((await post(s, path, token)).status, 403, path);
  assert.deepStrictEqual(await getJson(s, `syndicates/get_all/${id}`, ann), before);

  // The leader's changes are checked field by field.
  for (const [field, value, status] of [
    ['icon_color_front', 'a0b0c0', 200], ['icon_img_back', '11', 200], ['public', '0', 200], ['faction_affiliation', 'Dawnlight', 200],
    ['icon_img_back', '12', 400], ['icon_color_middle', '#FFFFFF', 400], ['public', '2', 400], ['name', 'No', 400],
    ['faction_affiliation', 'Nobody', 400], ['leader_id', '1', 400], ['constructor', 'x', 400],
  ])
    assert.strictEqual((await post(s, `syndicates/update/${id}/${field}/${encodeURIComponent(value)}`, ann)).status, status, `${field} ${value}`);
  const [after] = (await getJson(s, `syndicates/get_all/${id}`, bob)).syndicate;
  assert.deepStrictEqual([after.syn_icon_color_front, after.syn_icon_img_back, after.syn_public, after.syn_faction_affiliation, after.syn_user_creator],
    ['A0B0C0', 11, 0, 'Dawnlight', 'Ann']);

  assert.strictEqual((await post(s, 'syndicates/delete_member/Bob', ann)).text, 'removed');
  assert.strictEqual(await loginSyndicate(s, 'Bob'), 0);
});

test('syndicates: the leader who leaves hands the syndicate on; the last one closes it', async (t) => {
  const { s, ann, bob, id } = await withSyndicate(t);
  await post(s, 'syndicates/close_req_syndicate/Bob/accepted', ann);
  assert.strictEqual((await post(s, 'syndicates/exit_group/Ann', bob, 'Ann')).status, 403);
  assert.strictEqual((await post(s, 'syndicates/exit_group/Ann', ann, 'Ann')).text, 'left');
  assert.strictEqual((await getJson(s, `syndicates/get_all/${id}`, bob)).syndicate[0].syn_user_creator, 'Bob');
  assert.strictEqual((await post(s, 'syndicates/exit_group/Bob', bob, 'Bob')).text, 'left');
  assert.strictEqual((await request(s, `syndicates/get_all/${id}`, { token: bob })).status, 404);
});

test('syndicates: an online player hears when the server changes their syndicate', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const [ann, bob, cid] = await Promise.all(['Ann', 'Bob', 'Cid'].map(async (n) => (await register(s, n)).token));
  const sockets = await Promise.all([ann, bob, cid].map((token) => connectAs(t, s, token)));
  const [annHeard, bobHeard, cidHeard] = sockets.map(collect);
  const heard = async () => {
    await Promise.all(sockets.map(settle));
    return [annHeard, bobHeard, cidHeard].map((seen) => named(seen, 'syndicate changed').map(([id]) => id));
  };
  const id = Number((await create(s, ann, { username: 'Ann', syndicate_name: 'Night Owls', tag: 'OWL' })).text);

  // The leader hears of each request, the requester of the acceptance, never of the refusal.
  await post(s, `syndicates/request_join_syndicate/${id}/Bob/request`, bob, '');
  await post(s, `syndicates/request_join_syndicate/${id}/Cid/request`, cid, '');
  assert.deepStrictEqual(await heard(), [[id, id], [], []]);
  await post(s, 'syndicates/close_req_syndicate/Bob/accepted', ann);
  await post(s, 'syndicates/close_req_syndicate/Cid/declined', ann);
  assert.deepStrictEqual(await heard(), [[id, id], [id], []]);

  // A removed member hears 0; a leader's leaving makes the longest member the leader, who hears it.
  await post(s, `syndicates/request_join_syndicate/${id}/Cid/request`, cid, '');
  await post(s, 'syndicates/close_req_syndicate/Cid/accepted', ann);
  await post(s, 'syndicates/delete_member/Cid', ann);
  await post(s, 'syndicates/exit_group/Ann', ann, 'Ann');
  assert.deepStrictEqual(await heard(), [[id, id, id], [id, id], [id, 0]]);
});
