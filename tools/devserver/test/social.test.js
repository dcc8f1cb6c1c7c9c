'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { postForm, startServer } = require('../test-support/server');
const { once, collect, named, settle, connectAs, register, player: connected, befriend, equipSkins, deal, STARTER_CARDS } = require('../test-support/players');

async function player(t, s, username) {
  const socket = await connected(t, s, username);
  socket.seen = collect(socket);
  return socket;
}
const pair = (friend, localPlayer) => ({ friend, localPlayer });

test('presence reaches friends only, and the status list answers in the order asked', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  await register(s, 'Bob');
  await register(s, 'Cid');
  befriend(s, 'Ann', 'Bob');
  const bobReg = JSON.parse((await postForm(s.base + 'login', { username: 'Bob', password: 'pw1234' })).text)[0];
  const cidReg = JSON.parse((await postForm(s.base + 'login', { username: 'Cid', password: 'pw1234' })).text)[0];
  const online = once(ann, 'set other player status');
  const bob = await connectAs(t, s, bobReg.token);
  assert.deepStrictEqual(await online, ['Bob', 'Online']);
  await connectAs(t, s, cidReg.token);
  await settle(ann);
  assert.deepStrictEqual(named(ann.seen, 'set other player status'), [['Bob', 'Online']], 'a stranger coming online is not told');

  bob.emit('set player status', { friends: [], status: 'InMatch' });
  await settle(bob);
  ann.emit('get all friends status', 'Cid/Bob/Nobody');
  assert.deepStrictEqual(await once(ann, 'get all friends status'), ['Cid/Bob/Nobody', 'Offline/InMatch/Offline']);

  const offline = once(ann, 'set other player status');
  bob.close();
  assert.deepStrictEqual(await offline, ['Bob', 'Offline']);
});

test('friend requests: recorded over REST by the players themselves, then told once over the socket', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const bob = await player(t, s, 'Bob');
  const auth = (socket) => ({ authorization: `Bearer ${socket.token}` });
  const get = async (path, socket) => {
    const res = await fetch(s.base + path, { headers: auth(socket) });
    return { status: res.status, body: res.ok ? JSON.parse(await res.text()) : await res.text() };
  };
  const post = (path, socket, fields) => postForm(s.base + path, fields, auth(socket));
  const friendsOf = async (user, socket) => (await get(`get_all_friends/${user}`, socket)).body;

  // Nothing recorded: the socket events tell nobody.
  ann.emit('send friend request', pair('Bob', 'Ann'));
  ann.emit('accept friend', pair('Bob', 'Ann'));
  ann.emit('delete friend', pair('Bob', 'Ann'));
  await settle(ann);

  // Asking: only as oneself, only someone else who exists, once.
  for (const [fields, status] of [
    [{ username_a: 'Bob', username_b: 'Bob' }, 403],  // names another player as the one asking
    [{ username_a: 'Nobody', username_b: 'Ann' }, 404],
    [{ username_a: 'ann', username_b: 'Ann' }, 404],  // oneself
  ]) assert.strictEqual((await post('addfriend', ann, fields)).status, status, JSON.stringify(fields));
  assert.strictEqual((await post('addfriend', ann, { username_a: 'Bob', username_b: 'Ann' })).status, 200);
  assert.strictEqual((await post('addfriend', ann, { username_a: 'Bob', username_b: 'Ann' })).status, 409);
  assert.strictEqual((await post('addfriend', bob, { username_a: 'Ann', username_b: 'Bob' })).status, 409, 'asked the other way');
  ann.emit('send friend request', pair('Bob', 'Ann'));
  ann.emit('send friend request', pair('Bob', 'Ann'));  // told once only
  await settle(ann);
  await settle(bob);
  assert.deepStrictEqual(named(bob.seen, 'other player added you'), [['Ann']]);
  const [pending] = (await get('get_pending_invitations/Bob', bob)).body;
  assert.deepStrictEqual({ ...pending, start_date: '', last_update: '' },
    { id: pending.id, username_a: 'Bob', username_b: 'Ann', start_date: '', status: 'pending', last_update: '' });
  assert.match(pending.start_date, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  assert.strictEqual((await get('get_pending_invitations/Bob', ann)).status, 403, 'only one\'s own list');

  // A player's public record: no mail, currencies or token.
  const { body: [record] } = await get('users/bob', ann);
  assert.deepStrictEqual(Object.keys(record).sort(), ['experience', 'id', 'level', 'mmr', 'selected_avatar', 'syndicate_id', 'username']);
  assert.strictEqual(record.username, 'Bob');
  assert.strictEqual((await get('users/Nobody', ann)).status, 404);

  // Answering: only the asked player, only a request that exists.
  assert.strictEqual((await post('respond_invitation', ann, { username_a: 'Ann', username_b: 'Bob', accepted: 'true' })).status, 404);
  assert.strictEqual((await post('respond_invitation', bob, { username_a: 'Ann', username_b: 'Ann', accepted: 'true' })).status, 403);
  assert.strictEqual((await post('respond_invitation', bob, { username_a: 'Bob', username_b: 'Ann', accepted: 'yes' })).status, 400);
  assert.deepStrictEqual(await friendsOf('Ann', ann), []);
  assert.strictEqual((await post('respond_invitation', bob, { username_a: 'Bob', username_b: 'Ann', accepted: 'true' })).status, 200);
  assert.deepStrictEqual(await friendsOf('Ann', ann), [{ username: 'Bob', selected_avatar: '0' }]);
  assert.deepStrictEqual((await get('get_pending_invitations/Bob', bob)).body, []);
  const friendship = once(ann, 'new friendship');
  bob.emit('accept friend', pair('Ann', 'Bob'));
  assert.deepStrictEqual(await friendship, ['Bob', 'true']);
  bob.emit('accept friend', pair('Ann', 'Bob'));
  await settle(bob);
  await settle(ann);
  assert.deepStrictEqual(named(ann.seen, 'new friendship'), [['Bob', 'true']], 'told once');
  assert.deepStrictEqual(named(bob.seen, 'new friendship'), [['Ann', 'true']], 'the accepting player gets the row too');

  // Ending it: the record goes at once, the other player is told once.
  assert.strictEqual((await post('delete_friendship', ann, { username_a: 'Bob', username_b: 'Bob' })).status, 403);
  assert.strictEqual((await post('delete_friendship', ann, { username_a: 'Bob', username_b: 'Ann' })).status, 200);
  assert.deepStrictEqual(await friendsOf('Bob', bob), []);
  const deleted = once(bob, 'other player deleted you');
  ann.emit('delete friend', pair('Bob', 'Ann'));
  assert.deepStrictEqual(await deleted, ['Ann']);
  ann.emit('delete friend', pair('Bob', 'Ann'));
  await settle(ann);
  await settle(bob);
  assert.deepStrictEqual(named(bob.seen, 'other player deleted you'), [['Ann']]);

  // A declined request leaves no friendship and can be asked again.
  await post('addfriend', bob, { username_a: 'Ann', username_b: 'Bob' });
  assert.strictEqual((await post('respond_invitation', ann, { username_a: 'Ann', username_b: 'Bob', accepted: 'false' })).status, 200);
  assert.deepStrictEqual(await friendsOf('Ann', ann), []);
  assert.strictEqual((await post('addfriend', bob, { username_a: 'Ann', username_b: 'Bob' })).status, 200);
});

test('chat: to friends and syndicate members, under the session name', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const bob = await player(t, s, 'Bob');
  const cid = await player(t, s, 'Cid');
  befriend(s, 'Ann', 'Bob');

  ann.emit('send chat message', { friend: 'Bob', message: '<b>hi</b>' });
  ann.emit('send chat message', { friend: 'Cid', message: 'not a friend' });
  ann.emit('send chat message', { friend: 'Bob', message: 'x'.repeat(501) });
  await settle(ann);
  await settle(bob);
  await settle(cid);
  assert.deepStrictEqual(named(bob.seen, 'receive chat message'), [['Ann', '<b>hi</b>']]);
  assert.deepStrictEqual(named(cid.seen, 'receive chat message'), []);

  const db = s.server.db;
  const guild = db.prepare("INSERT INTO syndicates (name, tag) VALUES ('Guild', 'GLD')").run().lastInsertRowid;
  const other = db.prepare("INSERT INTO syndicates (name, tag) VALUES ('Other', 'OTH')").run().lastInsertRowid;
  for (const n of ['Ann', 'Bob']) db.prepare('INSERT INTO syndicate_members (syndicate_id, account_id) SELECT ?, id FROM accounts WHERE username = ?').run(guild, n);
  const join = (socket, id) => socket.emit('join syndicate chat', { SyndicateName: 'Guild', SyndicateID: id, SyndicateTag: 'GLD' });
  join(ann, guild);
  join(bob, guild);
  join(cid, guild);  // not a member
  join(ann, other);  // a member, but of another syndicate
  for (const p of [ann, bob, cid]) await settle(p);
  ann.emit('set player avatar', { friends: ['Cid'], avatar: 4 });
  ann.emit('send syndicate message', { message: 'rally' });
  cid.emit('send syndicate message', { message: 'intruder' });
  for (const p of [ann, bob, cid]) await settle(p);
  assert.deepStrictEqual(named(bob.seen, 'receive syndicate message'), [['Ann', '4', 'rally']]);
  assert.deepStrictEqual(named(cid.seen, 'receive syndicate message'), []);
  assert.deepStrictEqual(named(ann.seen, 'receive syndicate message'), [], 'the sender is not echoed');
  assert.deepStrictEqual(named(bob.seen, 'set other player avatar'), [['Ann', 4]], 'only the recorded friend');
  assert.deepStrictEqual(named(cid.seen, 'set other player avatar'), []);
});

test('friend challenge: from the invitation to the room of the friend match', async (t) => {
  const lines = [];
  const s = await startServer({ log: (line) => lines.push(line) });
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const bob = await player(t, s, 'Bob');
  const cid = await player(t, s, 'Cid');
  befriend(s, 'Ann', 'Bob');
  const skins = equipSkins(s, 'Bob');
  s.server.db.prepare("UPDATE accounts SET mmr = 1234, level = 7, selected_avatar = 6 WHERE username = 'Bob'").run();

  ann.emit('send friend challenge request', 'Cid');  // not a friend
  assert.deepStrictEqual(await once(ann, 'friend cant receive challenges'), []);

  ann.emit('send friend challenge request', 'Bob');
  assert.deepStrictEqual(await once(bob, 'friend challenge request'), ['Ann']);
  cid.emit('accept friend challenge', 'Ann');  // not the invited player
  bob.emit('player requestRoom', { name: 'Bob', roomType: 'casual', cards: '03-1-001' });
  bob.emit('accept friend challenge', 'Ann');
  await Promise.all([once(ann, 'friend challenge accepted'), once(bob, 'friend challenge accepted')]);
  assert.strictEqual(named(ann.seen, 'friend challenge accepted').length, 1);
  assert.strictEqual(named(bob.seen, 'friend challenge accepted').length, 1);

  const deck = { avatar: '2', cards: STARTER_CARDS, faction: 'razorcorp', communitySkins: '' };
  ann.emit('start friend match');  // nobody is ready yet
  ann.emit('send information to friend', { name: 'Ann', mmr: 1000, ...deck });
  const bobSees = await once(bob, 'set friend ready');
  assert.deepStrictEqual(bobSees[0].name, 'Ann');
  // Bob claims another name, avatar and rating, and skins he has not equipped; Ann sees his own.
  bob.emit('send information to friend', { name: 'Zed', mmr: 9999, level: 99, ...deck, cards: '02-1-001/02-1-002' });  // a deck Bob may not play
  bob.emit('send information to friend', { name: 'Zed', mmr: 9999, level: 99, ...deck, communitySkins: skins.sent });
  const [annSees] = await once(ann, 'set friend ready');
  assert.deepStrictEqual(annSees, { name: 'Bob', avatar: '6', mmr: 1234, level: 7, cards: STARTER_CARDS, communitySkins: skins.relayed });
  assert.ok(lines.some((l) => l.includes('dropped skins "00-0-002-1/00-0-003-2/no-such-skin" of Bob')), lines.join('\n'));

  const annStart = once(ann, 'start friend match');
  const bobStart = once(bob, 'start friend match');
  ann.emit('start friend match');
  bob.emit('start friend match');  // the second start finds the challenge gone
  await annStart;
  await bobStart;
  await settle(ann);
  await settle(bob);
  assert.strictEqual(named(ann.seen, 'start friend match').length + named(bob.seen, 'start friend match').length, 2);

  // The challenger hosts the room: its decks reach Bob, and only its decks.
  const cards = once(bob, 'received cards');
  ann.emit('send cards', deal());
  assert.deepStrictEqual((await cards)[0], deal());
  bob.emit('send cards', deal());
  const relayed = once(ann, 'Opponent sent action');
  bob.emit('send action', 'Bob/EndTurnAction');
  assert.deepStrictEqual(await relayed, ['Bob/EndTurnAction']);
  await settle(ann);
  assert.strictEqual(named(ann.seen, 'received cards').length, 0, 'only the host deals');
});

test('friend challenge: declined, withdrawn, or ended by a drop', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const bob = await player(t, s, 'Bob');
  befriend(s, 'Ann', 'Bob');

  ann.emit('send friend challenge request', 'Bob');
  await once(bob, 'friend challenge request');
  ann.emit('send friend challenge request', 'Bob');  // a second one while the first is open
  assert.deepStrictEqual(await once(ann, 'friend cant receive challenges'), []);
  bob.emit('decline friend challenge', 'Ann');
  await once(ann, 'decline friend challenge');

  ann.emit('send friend challenge request', 'Bob');
  await once(bob, 'friend challenge request');
  ann.emit('cancel friend challenge', 'Bob');
  await once(bob, 'cancel friend challenge');
  bob.emit('accept friend challenge', 'Ann');  // too late
  await settle(bob);
  await settle(ann);
  assert.strictEqual(named(ann.seen, 'friend challenge accepted').length, 0);

  ann.emit('send friend challenge request', 'Bob');
  await once(bob, 'friend challenge request');
  const dropped = once(bob, 'cancel friend challenge');
  ann.close();
  await dropped;
});

test('reportuser: stored for the session\'s player about another existing player, the comment bounded', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await register(s, 'Ann');
  await register(s, 'Bob');
  const post = (fields, token = ann.token) => postForm(s.base + 'reportuser', fields, { authorization: `Bearer ${token}` });
  const report = (extra) => ({ username: 'Ann', reported_user: 'Bob', reason: 'Cheating', commentary: '', ...extra });
  for (const [fields, status] of [
    [report({ username: 'Bob' }), 403],
    [report({ reported_user: 'Nobody' }), 404],
    [report({ reported_user: 'Ann' }), 404],
    [report({ reason: '' }), 400],
    [report({ commentary: 'x'.repeat(1001) }), 400],
  ]) assert.strictEqual((await post(fields)).status, status, JSON.stringify(fields).slice(0, 80));
  assert.strictEqual((await postForm(s.base + 'reportuser', report())).status, 401);
  assert.strictEqual((await post(report())).status, 200, 'an empty comment is a report');
  assert.strictEqual((await post(report({ commentary: '<b>rude</b>' }))).status, 200);
  const rows = s.server.db.prepare(`SELECT a.username AS reporter, b.username AS reported, reason, commentary
    FROM reports r JOIN accounts a ON a.id = r.reporter_id JOIN accounts b ON b.id = r.reported_id ORDER BY r.id`).all();
  assert.deepStrictEqual(rows.map((r) => ({ ...r })), [
    { reporter: 'Ann', reported: 'Bob', reason: 'Cheating', commentary: '' },
    { reporter: 'Ann', reported: 'Bob', reason: 'Cheating', commentary: '<b>rude</b>' },
  ]);
});
