'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { io } = require('socket.io-client');
const { startServer, postForm } = require('../test-support/server');

async function register(s, username, mail = '') {
  await postForm(s.base + 'register', { name: '', username, mail, password: 'pw1234' });
  const login = await postForm(s.base + 'login', { username, password: 'pw1234' });
  return JSON.parse(login.text)[0].token;
}

const get = async (url, token, method = 'GET') => {
  const res = await fetch(url, { method, headers: token ? { authorization: `Bearer ${token}` } : {} });
  return { status: res.status, text: await res.text() };
};

test('player data: the loads of the main menu, owned by the token user', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await register(s, 'Ann');
  const bob = await register(s, 'Bob');

  await t.test('a new account has the starter deck and its cards; stats are one zeroed record', async () => {
    const decks = JSON.parse((await get(s.base + 'gamedecks/Ann', ann)).text);
    assert.strictEqual(decks.length, 1);
    assert.strictEqual(decks[0].faction, 'razorcorp');
    const ids = ['legendaries', 'epics', 'neutrals', 'actions'].map((k) => decks[0][k].split(',').length);
    assert.deepStrictEqual(ids, [2, 5, 5, 8]);
    const owned = JSON.parse((await get(s.base + 'unlocked_cards/Ann', ann)).text);
    assert.strictEqual(owned[0].actions, decks[0].actions);
    const stats = JSON.parse((await get(s.base + 'match_stats/Ann', ann)).text);
    assert.strictEqual(stats.length, 1);
    assert.strictEqual(stats[0].win_ranked_razorcorp, 0);
    assert.strictEqual(Object.keys(stats[0]).length, 25);
    for (const path of ['skins', 'bg/available_backgrounds', 'bg/unlocked_backgrounds/Ann', 'unlocked_user_skins/Ann',
      'active_user_skins/Ann', 'store/get_opened_carbon_packs/Ann', 'get_all_friends/Ann', 'get_pending_invitations/Ann']) {
      const r = await get(s.base + path, ann);
      assert.strictEqual(r.status, 200, path);
      assert.ok(Array.isArray(JSON.parse(r.text)), path);
    }
  });

  await t.test('another user\'s data, a missing token and another user\'s deck are refused', async () => {
    assert.strictEqual((await get(s.base + 'gamedecks/Ann', bob)).status, 403);
    assert.strictEqual((await get(s.base + 'gamedecks/Ann')).status, 401);
    const annDeck = JSON.parse((await get(s.base + 'gamedecks/Ann', ann)).text)[0];
    assert.strictEqual((await get(s.base + `gamedeck/delete/${annDeck.id}`, bob, 'DELETE')).status, 403);
    assert.strictEqual((await get(s.base + 'gamedeck/delete/99999', ann, 'DELETE')).status, 404);
    assert.strictEqual((await get(s.base + `gamedeck/delete/${annDeck.id}`, ann, 'DELETE')).status, 200);
    assert.deepStrictEqual(JSON.parse((await get(s.base + 'gamedecks/Ann', ann)).text), []);
  });
});

test('account flows: recovery, guest name and guest upgrade', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  await register(s, 'Ann', 'ann@example.test');

  await t.test('recovery tells a known user from an unknown one', async () => {
    assert.strictEqual((await get(s.base + 'forgotpasswordweb/Nobody')).text, 'The user entered does not exist.');
    const known = (await get(s.base + 'forgotpasswordweb/Ann')).text;
    assert.ok(known.length > 0 && !known.includes('error') && known !== 'The user entered does not exist.');
  });

  await t.test('a guest names itself once, then upgrades with a free e-mail and logs in normally', async () => {
    const guest = JSON.parse((await postForm(s.base + 'login_guest', { id_guest: 'device-0002' })).text)[0];
    const auth = { authorization: `Bearer ${guest.token}` };
    const code = async (username) => JSON.parse((await postForm(s.base + 'change_username_guest_account',
      { username, guest_id: 'device-0002' }, auth)).text).code;
    assert.strictEqual(await code('Ann'), '0');
    assert.strictEqual(await code('Machine'), '1');
    assert.strictEqual(await code('Gus'), '200');
    const wrongDevice = await postForm(s.base + 'create_account_from_guest',
      { name: '', mail: 'gus@example.test', password: 'pw12', guest_id: 'device-9999' }, auth);
    assert.strictEqual(wrongDevice.status, 403);
    const dup = await postForm(s.base + 'create_account_from_guest',
      { name: '', mail: 'ann@example.test', password: 'pw12', guest_id: 'device-0002' }, auth);
    assert.match(dup.text, /Duplicate entry .* for key 'email'/);
    const ok = await postForm(s.base + 'create_account_from_guest',
      { name: '', mail: 'gus@example.test', password: 'pw12', guest_id: 'device-0002' }, auth);
    assert.ok(ok.text.length > 0 && !ok.text.includes('error'));
    const login = JSON.parse((await postForm(s.base + 'login', { username: 'Gus', password: 'pw12' })).text)[0];
    assert.strictEqual(login.id, guest.id);
  });
});

test('match start: the host\'s decks, loaded and ready reach the other member only', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const tokens = { Ann: await register(s, 'Ann'), Bob: await register(s, 'Bob') };
  const url = `http://127.0.0.1:${s.port}`;
  const connect = (name) => new Promise((resolve) => {
    const c = io(url, { path: '/socket.io/', transports: ['websocket'], auth: { token: tokens[name] } });
    c.on('connect', () => resolve(c));
  });
  const ann = await connect('Ann');
  const bob = await connect('Bob');
  t.after(() => { ann.close(); bob.close(); });
  const next = (client, event) => new Promise((resolve) => client.once(event, (...args) => resolve(args)));
  const request = (name) => ({ name, roomType: 'casual', avatar: '0', mmr: 1000, cards: '02-1-002', faction: 'razorcorp',
    communitySkins: '', syndicateChat: '', syndicateID: 0, syndicateTag: '' });

  const hosted = next(ann, 'other joined room');
  ann.emit('player requestRoom', request('Ann'));
  await new Promise((r) => setTimeout(r, 50));
  bob.emit('player requestRoom', request('Bob'));
  await hosted;

  const refused = [];
  ann.on('received cards', () => refused.push('ann'));
  bob.emit('send cards', { localCards: 'x', opponentCards: 'y', community: 'z' });
  const cards = next(bob, 'received cards');
  ann.emit('send cards', { localCards: 'a/b', opponentCards: 'c', community: 'd/e' });
  assert.deepStrictEqual((await cards)[0], { localCards: 'a/b', opponentCards: 'c', community: 'd/e' });
  const loaded = next(ann, 'Opponent has loaded');
  bob.emit('send hasLoaded');
  await loaded;
  const ready = next(ann, 'Opponent is ready');
  bob.emit('send ready', '5-1-17');
  assert.deepStrictEqual(await ready, ['5-1-17']);
  assert.deepStrictEqual(refused, []);
});
