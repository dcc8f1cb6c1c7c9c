'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer } = require('../test-support/server');
const { register, settle, pair, player, once, request: roomRequest } = require('../test-support/players');

async function request(s, path, { token, method = 'GET', body } = {}) {
  const headers = token ? { authorization: `Bearer ${token}` } : {};
  if (body !== undefined) headers['content-type'] = method === 'POST' && path.startsWith('test/') ? 'application/json' : 'text/plain';
  const res = await fetch(s.base + path, { method, headers, body });
  return { status: res.status, text: await res.text() };
}
const getJson = async (s, path, token) => JSON.parse((await request(s, path, { token })).text);
const seed = (s, username, missions) => request(s, `test/seed/missions/${username}`, { method: 'POST', body: JSON.stringify(missions) });
// The answer's code of one progress post.
const postProgress = async (s, token, path) => JSON.parse((await request(s, `misions/${path}`, { token, method: 'POST', body: path.split('/').pop() })).text).response.code;
const account = (s, username) => s.server.db.prepare('SELECT common_currency, premium_currency FROM accounts WHERE username = ?').get(username);

test('achievements: progress kept by the server, for the table\'s achievements, at most their target', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const socket = await player(t, s, 'Ann');
  const ann = socket.token;
  const bob = (await register(s, 'Bob')).token;
  // What the server saw: three room requests and a won match against the computer.
  for (let i = 0; i < 3; i++) {
    const joined = once(socket, 'joined ai room');
    socket.emit('player requestRoom', roomRequest('Ann', 'ai'));
    await joined;
  }
  for (let turn = 0; turn < 16; turn++) socket.emit('send action', `${turn % 2 === 0 ? 'Ann' : 'Machine'}/EndTurnAction`);
  socket.emit('send action', 'Ann/EndMatchAction/gameManager/None');
  const won = once(socket, 'End Game');
  socket.emit('end game', 'normalWin');
  await won;
  for (const [path, token, status] of [
    ['achievement_progress/Ann/08-01/3', ann, 200],
    ['achievement_progress/Ann/11-01/180', ann, 200],  // a score past the target keeps the target
    ['achievement_progress/Ann/08-01/1', ann, 200],  // a lower counter keeps the higher one
    ['achievement_progress/Ann/99-01/1', ann, 404],
    ['achievement_progress/Ann/08-02/x', ann, 400],
    ['achievement_progress/Ann/08-02/0', ann, 400],
    ['achievement_progress/Ann/08-02/25', bob, 403],
  ])
    assert.strictEqual((await request(s, path, { token, method: 'POST', body: path.split('/').pop() })).status, status, path);
  assert.deepStrictEqual((await getJson(s, 'achievements_progress/Ann', ann)).map((p) => [p.username, p.achievement_code, p.progress_counter]),
    [['Ann', '08-01', '3'], ['Ann', '11-01', '100']]);
  assert.strictEqual((await request(s, 'achievements_progress/Ann', { token: bob })).status, 403);
});

test('missions: assigned from the catalogue, with the server\'s time', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = (await register(s, 'Ann')).token;
  const missions = await getJson(s, 'misions/assigned/Ann', ann);
  assert.ok(missions.length >= 4);
  assert.deepStrictEqual(Object.keys(missions[0]), ['name', 'id', 'mision_code', 'rule', 'reward_type', 'reward', 'progress_counter',
    'target', 'term', 'day', 'trigger', 'server_time', 'in_one_match', 'completed']);
  assert.match(missions[0].server_time, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  // Assigned once: the second answer holds the same missions (its time may have moved on).
  const withoutTime = (list) => list.map(({ server_time: _t, day: _d, ...m }) => m);
  assert.deepStrictEqual(withoutTime(await getJson(s, 'misions/assigned/Ann', ann)), withoutTime(missions));
  assert.strictEqual((await request(s, 'misions/assigned/Bob', { token: ann })).status, 403);
});

test('missions: the server counts what it saw and pays the reward itself', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const { host, guest } = await pair(t, s, 'casual', ['Ann', 'Bob']);
  for (const name of ['Ann', 'Bob'])
    await seed(s, name, [
      { code: 'M_KILL1', rule: 'Kill 1 cards', trigger: 'kill', reward_type: 'Credits', reward: 40, target: 1 },
      { code: 'M_PLAY2', rule: 'Play 2 PVP Matches', trigger: 'play_pvp', reward_type: 'DNA', reward: 3, target: 2 },
      { code: 'M_WIN1', rule: 'Win 1 match', trigger: 'win_match', reward_type: 'Carbon', reward: 2, target: 1 },
      { code: 'M_LE2', rule: 'Place 2 Lasting Effects in 1 match', trigger: 'place_lastingEffect', reward_type: 'Credits', reward: 9, target: 2, in_one_match: true },
    ]);
  const [ann, bob] = [host.token, guest.token];
  const credits = account(s, 'Ann').common_currency;

  // Outside a started match nothing is confirmed.
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_KILL1/1'), 3);
  host.emit('set player status', { friends: [], status: 'InMatch' });
  host.emit('send action', 'Ann/SelectedTurnOrderAction/Ann');
  await settle(host);

  // A kill in the other player's turn is not confirmed; one in the own turn completes and pays.
  assert.strictEqual(await postProgress(s, bob, 'Bob/M_KILL1/1'), 3);
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_KILL1/5'), 3);
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_KILL1/1'), 10);
  assert.strictEqual(account(s, 'Ann').common_currency, credits + 40);
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_KILL1/1'), 4);
  assert.strictEqual(account(s, 'Ann').common_currency, credits + 40, 'paid once');

  // A play counts once per match; a win only once the server has seen it.
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_PLAY2/1'), 5);
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_PLAY2/1'), 3);
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_WIN1/1'), 3);
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_LE2/1'), 5);
  assert.strictEqual(await postProgress(s, ann, 'Ann/NOPE/1'), 4);
  assert.strictEqual((await request(s, 'misions/Ann/M_PLAY2/1', { token: bob, method: 'POST', body: '1' })).status, 403);

  guest.emit('leave room');
  guest.disconnect();
  await new Promise((resolve) => host.once('other player disconnected', resolve));
  await settle(host);
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_WIN1/1'), 10);
  assert.strictEqual(await postProgress(s, ann, 'Ann/M_WIN1/1'), 4);
  const packs = s.server.db.prepare('SELECT packages FROM account_packs JOIN accounts a ON a.id = account_id WHERE a.username = ?').get('Ann');
  assert.strictEqual(packs.packages, 2);
  const byCode = Object.fromEntries((await getJson(s, 'misions/assigned/Ann', ann)).map((m) => [m.mision_code, [m.progress_counter, m.completed]]));
  assert.deepStrictEqual(byCode, { M_KILL1: [1, true], M_PLAY2: [1, false], M_WIN1: [1, true], M_LE2: [1, false] });
});
