'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { postForm, startServer } = require('../test-support/server');
const { STARTER } = require('../rest/playerdata');
const { once, collect, named, settle, connectAs, register, player: connected, befriend } = require('../test-support/players');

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

test('friend requests: asked and accepted by the players themselves, each once', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const bob = await player(t, s, 'Bob');
  const auth = (socket) => ({ authorization: `Bearer ${socket.token}` });
  const friendsOf = async (user, socket) => JSON.parse(await (await fetch(s.base + `get_all_friends/${user}`, { headers: auth(socket) })).text());

  ann.emit('send friend request', pair('Bob', 'Bob'));  // names another player as the sender
  ann.emit('send friend request', pair('Bob', 'Ann'));
  ann.emit('send friend request', pair('Bob', 'Ann'));  // a duplicate
  await settle(ann);
  await settle(bob);
  assert.deepStrictEqual(named(bob.seen, 'other player added you'), [['Ann']]);
  const pending = await fetch(s.base + 'get_pending_invitations/Bob', { headers: auth(bob) });
  assert.deepStrictEqual(JSON.parse(await pending.text()).map((f) => f.username), ['Ann']);

  ann.emit('accept friend', pair('Bob', 'Ann'));  // Bob never asked Ann
  await settle(ann);
  assert.deepStrictEqual(await friendsOf('Ann', ann), []);

  const friendship = once(ann, 'new friendship');
  bob.emit('accept friend', pair('Ann', 'Bob'));
  assert.deepStrictEqual(await friendship, ['Bob', 'true']);
  await settle(bob);
  assert.deepStrictEqual(named(bob.seen, 'set other player status'), [['Ann', 'Online']]);
  assert.deepStrictEqual(await friendsOf('Ann', ann), [{ username: 'Bob', selected_avatar: '0' }]);

  const deleted = once(bob, 'other player deleted you');
  ann.emit('delete friend', pair('Bob', 'Ann'));
  assert.deepStrictEqual(await deleted, ['Ann']);
  assert.deepStrictEqual(await friendsOf('Bob', bob), []);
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
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const bob = await player(t, s, 'Bob');
  const cid = await player(t, s, 'Cid');
  befriend(s, 'Ann', 'Bob');
  s.server.db.prepare("UPDATE accounts SET mmr = 1234, level = 7, selected_avatar = 6 WHERE username = 'Bob'").run();

  ann.emit('send friend challenge request', 'Cid');  // not a friend
  assert.deepStrictEqual(await once(ann, 'friend cant receive challenges'), []);

  ann.emit('send friend challenge request', 'Bob');
  assert.deepStrictEqual(await once(bob, 'friend challenge request'), ['Ann']);
  cid.emit('accept friend challenge', 'Ann');  // not the invited player
  bob.emit('player requestRoom', { name: 'Bob', roomType: 'casual', cards: '03-1-001' });
  bob.emit('accept friend challenge', 'Ann');
  await once(ann, 'friend challenge accepted');
  assert.strictEqual(named(ann.seen, 'friend challenge accepted').length, 1);

  const deck = { avatar: '2', cards: '01-1-001/01-1-002', faction: 'veravudare', communitySkins: '' };
  ann.emit('start friend match');  // nobody is ready yet
  ann.emit('send information to friend', { name: 'Ann', mmr: 1000, ...deck });
  const bobSees = await once(bob, 'set friend ready');
  assert.deepStrictEqual(bobSees[0].name, 'Ann');
  // Bob claims another name, avatar and rating; Ann sees his own.
  bob.emit('send information to friend', { name: 'Zed', mmr: 9999, level: 99, ...deck, cards: '03-1-001/03-1-002' });
  const [annSees] = await once(ann, 'set friend ready');
  assert.deepStrictEqual(annSees, { name: 'Bob', avatar: '6', mmr: 1234, level: 7, cards: '03-1-001/03-1-002', communitySkins: '' });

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
  ann.emit('send cards', { localCards: 'a', opponentCards: 'b', community: 'c' });
  assert.deepStrictEqual((await cards)[0], { localCards: 'a', opponentCards: 'b', community: 'c' });
  bob.emit('send cards', { localCards: 'x', opponentCards: 'y', community: 'z' });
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

test('shop: the server prices the offer and settles the pack itself', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const db = s.server.db;
  const account = () => db.prepare("SELECT common_currency, premium_currency FROM accounts WHERE username = 'Ann'").get();
  const packs = () => db.prepare("SELECT random_cards FROM pending_packs p JOIN accounts a ON a.id = p.account_id WHERE a.username = 'Ann'").all();

  ann.emit('buy item', { code: 'carbon_pack', type: 'CREDIT' });  // no credits yet
  ann.emit('buy item', { code: 'free_pack', type: 'CREDIT' });
  await settle(ann);
  assert.deepStrictEqual(named(ann.seen, 'buy accepted'), []);
  assert.deepStrictEqual(packs(), []);

  db.prepare("UPDATE accounts SET common_currency = 150 WHERE username = 'Ann'").run();
  ann.emit('buy item', { code: 'carbon_pack', type: 'CREDIT' });
  await once(ann, 'buy accepted');
  assert.strictEqual(account().common_currency, 50);
  assert.strictEqual(packs().length, 1);
  assert.strictEqual(packs()[0].random_cards.split(',').length, 5);

  // A pack of an owned legendary (100) and a new action card twice (the second copy 5).
  await fetch(s.base + 'unlocked_cards/Ann', { headers: { authorization: `Bearer ${ann.token}` } });  // the starter cards
  db.prepare("DELETE FROM pending_packs").run();
  db.prepare("INSERT INTO pending_packs (account_id, random_cards) SELECT id, '02-3-004,01-1-001,01-1-001' FROM accounts WHERE username = 'Ann'").run();
  ann.emit('duplicated card', 999);
  ann.emit('unlock cards', '01-1-001,04-3-001');
  await settle(ann);
  assert.strictEqual(account().premium_currency, 105);
  const owned = db.prepare("SELECT u.faction, u.actions, u.legendaries FROM unlocked_cards u JOIN accounts a ON a.id = u.account_id WHERE a.username = 'Ann' ORDER BY faction").all();
  assert.deepStrictEqual(owned.map((r) => [r.faction, r.actions]), [['razorcorp', STARTER.actions], ['veravudare', '01-1-001']]);
  assert.deepStrictEqual(packs(), []);
  ann.emit('unlock cards', '01-1-001');  // no pack left to settle
  await settle(ann);
  assert.strictEqual(account().premium_currency, 105);
});

test('shop: offer codes and currencies named like object properties are refused like unknown ones', async (t) => {
  const lines = [];
  const s = await startServer({ log: (line) => lines.push(line) });
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  s.server.db.prepare("UPDATE accounts SET common_currency = 500 WHERE username = 'Ann'").run();
  const tries = [['__proto__', 'CREDIT'], ['constructor', 'CREDIT'], ['carbon_pack', '__proto__'], ['carbon_pack', 'hasOwnProperty']];
  for (const [code, type] of tries) ann.emit('buy item', { code, type });
  await settle(ann);
  assert.deepStrictEqual(lines.filter((l) => l.startsWith('refused "buy item"')),
    tries.map(([code, type]) => `refused "buy item" "${code}" for "${type}" from Ann`));
  assert.deepStrictEqual(named(ann.seen, 'buy accepted'), []);
  assert.strictEqual(s.server.db.prepare("SELECT common_currency FROM accounts WHERE username = 'Ann'").get().common_currency, 500);
});
