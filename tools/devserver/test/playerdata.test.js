'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, postForm, call } = require('../test-support/server');
const { once, named, register, pair, deal } = require('../test-support/players');

// A new account's session token.
const tokenOf = async (s, username, mail) => (await register(s, username, mail)).token;

test('player data: the loads of the main menu, owned by the token user', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await tokenOf(s, 'Ann');
  const bob = await tokenOf(s, 'Bob');

  await t.test('a new account has the starter deck and its cards; stats are one zeroed record', async () => {
    const decks = JSON.parse((await call(s, 'gamedecks/Ann', ann)).text);
    assert.strictEqual(decks.length, 1);
    assert.strictEqual(decks[0].faction, 'razorcorp');
    const ids = ['legendaries', 'epics', 'neutrals', 'actions'].map((k) => decks[0][k].split(',').length);
    assert.deepStrictEqual(ids, [2, 5, 5, 8]);
    const owned = JSON.parse((await call(s, 'unlocked_cards/Ann', ann)).text);
    assert.strictEqual(owned[0].actions, decks[0].actions);
    const stats = JSON.parse((await call(s, 'match_stats/Ann', ann)).text);
    assert.strictEqual(stats.length, 1);
    assert.strictEqual(stats[0].win_ranked_razorcorp, 0);
    assert.strictEqual(Object.keys(stats[0]).length, 25);
    for (const path of ['skins', 'bg/available_backgrounds', 'bg/unlocked_backgrounds/Ann', 'unlocked_user_skins/Ann',
      'active_user_skins/Ann', 'store/get_opened_carbon_packs/Ann', 'get_all_friends/Ann', 'get_pending_invitations/Ann']) {
      const r = await call(s, path, ann);
      assert.strictEqual(r.status, 200, path);
      assert.ok(Array.isArray(JSON.parse(r.text)), path);
    }
  });

  await t.test('another user\'s data, a missing token and another user\'s deck are refused', async () => {
    assert.strictEqual((await call(s, 'gamedecks/Ann', bob)).status, 403);
    assert.strictEqual((await call(s, 'gamedecks/Ann')).status, 401);
    const annDeck = JSON.parse((await call(s, 'gamedecks/Ann', ann)).text)[0];
    assert.strictEqual((await call(s, `gamedeck/delete/${annDeck.id}`, bob, 'DELETE')).status, 403);
    assert.strictEqual((await call(s, 'gamedeck/delete/99999', ann, 'DELETE')).status, 404);
    assert.strictEqual((await call(s, `gamedeck/delete/${annDeck.id}`, ann, 'DELETE')).status, 200);
    assert.deepStrictEqual(JSON.parse((await call(s, 'gamedecks/Ann', ann)).text), []);
  });
});

test('account flows: recovery, guest name and guest upgrade', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  await register(s, 'Ann', 'ann@example.test');

  await t.test('recovery tells a known user from an unknown one', async () => {
    assert.strictEqual((await call(s, 'forgotpasswordweb/Nobody')).text, 'The user entered does not exist.');
    const known = (await call(s, 'forgotpasswordweb/Ann')).text;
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
      { name: '', mail: 'gus@example.test', password: 'pw1234', guest_id: 'device-9999' }, auth);
    assert.strictEqual(wrongDevice.status, 403);
    const dup = await postForm(s.base + 'create_account_from_guest',
      { name: '', mail: 'ann@example.test', password: 'pw1234', guest_id: 'device-0002' }, auth);
    assert.match(dup.text, /Duplicate entry .* for key 'email'/);
    const ok = await postForm(s.base + 'create_account_from_guest',
      { name: '', mail: 'gus@example.test', password: 'pw1234', guest_id: 'device-0002' }, auth);
    assert.ok(ok.text.length > 0 && !ok.text.includes('error'));
    const login = JSON.parse((await postForm(s.base + 'login', { username: 'Gus', password: 'pw1234' })).text)[0];
    assert.strictEqual(login.id, guest.id);
  });
});

test('match start: the host\'s decks, loaded and ready reach the other member only', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const { host: ann, guest: bob, hostSeen } = await pair(t, s, 'casual', ['Ann', 'Bob']);
  bob.emit('send cards', deal());
  const cards = once(bob, 'received cards');
  ann.emit('send cards', deal());
  assert.deepStrictEqual((await cards)[0], deal());
  const loaded = once(ann, 'Opponent has loaded');
  bob.emit('send hasLoaded');
  await loaded;
  const ready = once(ann, 'Opponent is ready');
  bob.emit('send ready', '5-1-17');
  assert.deepStrictEqual(await ready, ['5-1-17']);
  assert.deepStrictEqual(named(hostSeen, 'received cards'), [], 'only the host deals');
});
