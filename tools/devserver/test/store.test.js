'use strict';
// The shop and the collection's economy: the server prices, draws, settles and checks everything.
const test = require('node:test');
const assert = require('node:assert');
const { startServer, call, postForm } = require('../test-support/server');
const { once, collect, named, settle, player, register } = require('../test-support/players');
const { STARTER_DECKS } = require('../domain/lessons');

async function shopper(t, s, name) {
  const socket = await player(t, s, name);
  const db = s.server.db;
  const id = db.prepare('SELECT id FROM accounts WHERE username = ?').get(name).id;
  await call(s, `unlocked_cards/${name}`, socket.token);  // the starter cards are granted on the first read
  return {
    socket,
    token: socket.token,
    seen: collect(socket),
    set: (fields) => db.prepare(`UPDATE accounts SET ${Object.keys(fields).map((k) => `${k} = @${k}`).join(', ')} WHERE id = @id`).run({ ...fields, id }),
    money: () => db.prepare('SELECT common_currency AS credits, premium_currency AS dna FROM accounts WHERE id = ?').get(id),
    packages: () => db.prepare('SELECT packages FROM account_packs WHERE account_id = ?').get(id)?.packages ?? 0,
    pending: () => db.prepare('SELECT random_cards FROM pending_packs WHERE account_id = ? ORDER BY id').all(id).map((p) => p.random_cards),
    givePack: (cards) => db.prepare('INSERT INTO pending_packs (account_id, random_cards) VALUES (?, ?)').run(id, cards),
    owned: () => db.prepare('SELECT legendaries, epics, neutrals, actions FROM unlocked_cards WHERE account_id = ?').all(id)
      .flatMap((r) => Object.values(r).join(',').split(',')).filter(Boolean).sort(),
    decks: () => db.prepare('SELECT legendaries, actions FROM decks WHERE account_id = ? ORDER BY id').all(id),
  };
}

test('buying: the offer at the server\'s price in its currency adds packs or credits, and login answers the packs', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await shopper(t, s, 'Ann');
  const offers = JSON.parse((await call(s, 'packs', ann.token)).text);
  assert.ok(offers.some((o) => o.code.includes('CARBON')) && offers.some((o) => o.code.includes('CREDITS')));
  for (const o of offers) assert.deepStrictEqual(Object.keys(o).sort(), ['bonus', 'code', 'cost_credits', 'cost_dna', 'description', 'quantity']);

  ann.set({ premium_currency: 29, common_currency: 100 });
  const tries = [['CARBON_3', 'DNA'], ['CARBON_3', 'CREDIT'], ['CARBON_1', 'DNA'], ['__proto__', 'DNA'], ['CARBON_1', 'constructor'], ['free', 'CREDIT']];
  for (const [code, type] of tries) ann.socket.emit('buy item', { code, type });
  await settle(ann.socket);
  assert.deepStrictEqual(named(ann.seen, 'buy accepted'), []);
  assert.deepStrictEqual([ann.money(), ann.packages()], [{ credits: 100, dna: 29 }, 0]);

  ann.set({ premium_currency: 30 });  // exactly the price
  ann.socket.emit('buy item', { code: 'CARBON_3', type: 'DNA' });
  // Accepted with what the account holds after it: the client's counters follow it.
  assert.deepStrictEqual(await once(ann.socket, 'buy accepted'), [{ common_currency: 100, premium_currency: 0, packages: 3 }]);
  ann.socket.emit('buy item', { code: 'CARBON_1', type: 'CREDIT' });
  await once(ann.socket, 'buy accepted');
  assert.deepStrictEqual([ann.money(), ann.packages()], [{ credits: 0, dna: 0 }, 4]);

  ann.set({ premium_currency: 40 });
  ann.socket.emit('buy item', { code: 'CREDITS_500', type: 'DNA' });
  await once(ann.socket, 'buy accepted');
  assert.deepStrictEqual(ann.money(), { credits: 500, dna: 0 });

  const login = JSON.parse((await postForm(s.base + 'login', { username: 'Ann', password: 'pw1234' })).text)[0];
  assert.strictEqual(login.packages, 4);
});

test('opening: spends a pack, draws five different cards kept pending, and answers in its wrapper', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await shopper(t, s, 'Ann');
  assert.strictEqual((await call(s, 'store/open_carbon_pack/Ann', ann.token, 'POST')).status, 409);  // no pack
  assert.strictEqual((await call(s, 'store/open_carbon_pack/Bob', ann.token, 'POST')).status, 403);

  s.server.db.prepare('INSERT INTO account_packs (account_id, packages) SELECT id, 2 FROM accounts WHERE username = ?').run('Ann');
  const res = await call(s, 'store/open_carbon_pack/Ann', ann.token, 'POST');
  assert.strictEqual(res.status, 200);
  const pack = JSON.parse(res.text.slice(12, -1));  // what the client cuts
  const cards = pack.cards.split(',');
  assert.ok(cards.length === 5 || cards.length === 6, pack.cards);
  assert.strictEqual(new Set(cards.slice(0, 5)).size, 5);
  for (const id of cards.slice(0, 5)) assert.match(id, /^0[1-4]-[1-4]-\d{3}$/);
  assert.strictEqual(pack.package, '1');
  assert.strictEqual(ann.packages(), 1);
  assert.deepStrictEqual(ann.pending(), [pack.cards]);
  const listed = JSON.parse((await call(s, 'store/get_opened_carbon_packs/Ann', ann.token)).text);
  assert.deepStrictEqual(listed.map((p) => p.random_cards), [pack.cards]);
});

test('settling a pack: three of its cards once, new ones unlocked and owned ones paid as the server counts', async (t) => {
  const s = await startServer({ log: () => {} });
  t.after(() => s.stop());
  const ann = await shopper(t, s, 'Ann');
  // Two owned starter cards (a legendary pays 100, an action 5), three new ones, and a skin.
  ann.givePack('02-3-004,02-1-002,01-1-001,01-3-001,04-2-001,00-0-001-1');
  const before = ann.owned();
  const forged = [
    ['01-1-001,01-3-001,01-2-009', 100],  // a card the pack did not bring
    ['01-1-001,01-1-001', 100],  // one card twice
    ['01-1-001,01-3-001', 99],  // DNA no owned card pays
    ['01-1-001,01-3-001', 105],  // two owned cards for one kept slot
    ['02-3-004,01-1-001', 5],  // "unlocks" an owned card
    ['01-1-001,01-3-001,04-2-001', 5],  // four kept cards
    ['01-1-001', 'lots'],
  ];
  for (const [list, dna] of forged) {
    ann.socket.emit('duplicated card', dna);
    ann.socket.emit('unlock cards', list);
  }
  ann.socket.emit('unlock cards', '01-1-001,01-3-001');  // no DNA count before it
  await settle(ann.socket);
  assert.deepStrictEqual(ann.owned(), before);
  assert.strictEqual(ann.money().dna, 0);
  assert.strictEqual(ann.pending().length, 1);

  ann.socket.emit('duplicated card', 100);
  ann.socket.emit('unlock cards', '01-1-001,01-3-001');
  await settle(ann.socket);
  assert.deepStrictEqual(ann.owned(), [...before, '01-1-001', '01-3-001'].sort());
  assert.strictEqual(ann.money().dna, 100);
  assert.deepStrictEqual(ann.pending(), []);
  const skins = JSON.parse((await call(s, 'unlocked_user_skins/Ann', ann.token)).text).map((k) => k.skin_code);
  assert.deepStrictEqual(skins, ['00-0-001-1']);

  ann.socket.emit('duplicated card', 100);  // the same choice again: the pack is settled
  ann.socket.emit('unlock cards', '01-1-001,01-3-001');
  await settle(ann.socket);
  assert.strictEqual(ann.money().dna, 100);

  // Three new cards pay nothing; three owned ones pay their sum.
  ann.givePack('03-1-001,03-1-002,03-1-003,03-1-004,03-1-005');
  ann.givePack('02-3-004,02-1-002,02-2-005,03-1-006,03-1-007');
  ann.socket.emit('duplicated card', 0);
  ann.socket.emit('unlock cards', '03-1-001,03-1-002,03-1-003');
  ann.socket.emit('duplicated card', 125);
  ann.socket.emit('unlock cards', '');
  await settle(ann.socket);
  assert.strictEqual(ann.money().dna, 225);
  assert.deepStrictEqual(ann.pending(), []);
});

test('a pack of fewer than three cards a player may own settles with each of them, and the seeded pack is the next one opened', async (t) => {
  const s = await startServer({ log: () => {} });
  t.after(() => s.stop());
  const ann = await shopper(t, s, 'Ann');
  // One new card twice, one owned (an action pays 5), two the catalogue lacks.
  ann.givePack('03-1-001,03-1-001,02-1-002,99-9-999,98-9-998');
  ann.givePack('99-9-999,98-9-998');
  for (const [list, dna] of [['03-1-001', 0], ['03-1-001,02-1-002', 5], ['', 5]]) {
    ann.socket.emit('duplicated card', dna);
    ann.socket.emit('unlock cards', list);  // each short of the pack's two, or naming an owned one
  }
  await settle(ann.socket);
  assert.strictEqual(ann.pending().length, 2);
  ann.socket.emit('duplicated card', 5);
  ann.socket.emit('unlock cards', '03-1-001');
  ann.socket.emit('duplicated card', 0);
  ann.socket.emit('unlock cards', '');  // a pack with nothing to keep stays pending
  await settle(ann.socket);
  assert.deepStrictEqual([ann.owned().includes('03-1-001'), ann.money().dna, ann.pending()], [true, 5, ['99-9-999,98-9-998']]);

  const seed = (body) => fetch(s.base + 'test/seed/next-pack/Ann', { method: 'POST', body }).then((r) => r.status);
  assert.deepStrictEqual([await seed('{"not": "a list"}'), await seed('["a/b"]'), await seed('["03-1-002","03-1-002"]')], [400, 400, 200]);
  ann.set({ premium_currency: 30 });
  ann.socket.emit('buy item', { code: 'CARBON_3', type: 'DNA' });
  await once(ann.socket, 'buy accepted');
  const open = () => call(s, 'store/open_carbon_pack/Ann', ann.token, 'POST');
  assert.match((await open()).text, /"cards":"03-1-002,03-1-002"/);
  assert.doesNotMatch((await open()).text, /"cards":"03-1-002,03-1-002"/, 'the next one is drawn');
});

test('crafting and extracting: priced by the server, starter cards kept, an extracted card leaves every deck', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await shopper(t, s, 'Ann');
  const post = async (path) => (await call(s, path, ann.token, 'POST')).status;

  ann.set({ premium_currency: 399 });
  assert.strictEqual(await post('create/Ann/01-3-001'), 402);  // a legendary costs 400
  ann.set({ premium_currency: 400 });
  assert.strictEqual(await post('create/Ann/01-3-001'), 200);
  assert.strictEqual(ann.money().dna, 0);
  assert.ok(ann.owned().includes('01-3-001'));
  ann.set({ premium_currency: 1000 });
  const refusals = [
    ['create/Ann/01-3-001', 409],  // owned already
    ['create/Ann/09-9-999', 404],
    ['create/Ann/__proto__', 404],
    ['create/Bob/01-3-002', 403],
    ['extract/Ann/01-3-002', 409],  // not owned
    ['extract/Ann/02-3-004', 403],  // a starter card
  ];
  for (const [path, status] of refusals) assert.strictEqual(await post(path), status, path);
  assert.strictEqual(ann.money().dna, 1000);

  // Two decks hold the crafted legendary; extracting it takes it out of both.
  const db = s.server.db;
  db.prepare(`INSERT INTO decks (account_id, deckname, faction, legendaries, epics, actions, neutrals, date)
    SELECT id, ?, 'veravudare', '01-3-001', '', '', '', '' FROM accounts WHERE username = 'Ann'`).run('One');
  db.prepare(`INSERT INTO decks (account_id, deckname, faction, legendaries, epics, actions, neutrals, date)
    SELECT id, ?, 'veravudare', '01-3-006,01-3-001', '', '', '', '' FROM accounts WHERE username = 'Ann'`).run('Two');
  assert.strictEqual(await post('extract/Ann/01-3-001'), 200);
  assert.strictEqual(ann.money().dna, 1100);
  assert.ok(!ann.owned().includes('01-3-001'));
  assert.deepStrictEqual(ann.decks().slice(-2).map((d) => d.legendaries), ['', '01-3-006']);
  assert.strictEqual(ann.decks()[0].legendaries, STARTER_DECKS.razorcorp.legendaries);

  const faction = JSON.parse((await call(s, 'unlocked_cards/Ann/razorcorp', ann.token)).text);
  assert.strictEqual(faction.length, 1);
  assert.strictEqual(faction[0].actions, STARTER_DECKS.razorcorp.actions);
  assert.strictEqual((await call(s, 'unlocked_cards/Ann/__proto__', ann.token)).status, 404);
});

test('skins: every community card has its own, bought with credits by type and one equipped per card', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await register(s, 'Ann');
  const token = ann.token;
  const money = () => s.server.db.prepare("SELECT common_currency FROM accounts WHERE username = 'Ann'").get().common_currency;
  const post = async (path) => (await call(s, path, token, 'POST')).status;
  // The equipped skins of one card: its default one when no other is equipped.
  const active = async () => JSON.parse((await call(s, 'active_user_skins/Ann', token)).text).map((k) => k.skin_code)
    .filter((code) => code.startsWith('00-0-001-'));

  const skins = JSON.parse((await call(s, 'skins', token)).text);
  const cards = new Set(skins.map((k) => k.card_code));
  for (const card of cards) {
    assert.deepStrictEqual(skins.filter((k) => k.card_code === card).map((k) => [k.skin_code, k.type, k.skin_default]),
      [[`${card}-0`, 'COMMON', 1], [`${card}-1`, 'RARE', 0], [`${card}-2`, 'EPIC', 0]]);
  }
  assert.ok(cards.has('00-0-001'));

  s.server.db.prepare("UPDATE accounts SET common_currency = 249 WHERE username = 'Ann'").run();
  assert.strictEqual(await post('buyskin/Ann/00-0-001-1'), 402);
  s.server.db.prepare("UPDATE accounts SET common_currency = 250 WHERE username = 'Ann'").run();
  assert.strictEqual(await post('skins/activate_skin/Ann/00-0-001-1'), 403);  // not owned yet
  assert.strictEqual(await post('buyskin/Ann/00-0-001-1'), 200);
  assert.strictEqual(money(), 0);
  for (const [path, status] of [['buyskin/Ann/00-0-001-1', 409], ['buyskin/Ann/00-0-001-0', 403], ['buyskin/Ann/nope', 404], ['buyskin/Bob/00-0-001-2', 403]]) {
    assert.strictEqual(await post(path), status, path);
  }

  assert.strictEqual(await post('skins/activate_skin/Ann/00-0-001-1'), 200);
  assert.deepStrictEqual(await active(), ['00-0-001-1']);
  assert.strictEqual(await post('skins/activate_skin/Ann/00-0-001-0'), 200);  // the default skin: none other
  assert.deepStrictEqual(await active(), ['00-0-001-0']);
  assert.strictEqual(await post('skins/activate_skin/Ann/00-0-001-1'), 200);
  assert.strictEqual(await post('skins/deactivate_skin/Ann/00-0-001'), 200);
  assert.deepStrictEqual(await active(), ['00-0-001-0']);
  assert.strictEqual(await post('skins/deactivate_skin/Ann/99-9-999'), 404);
});
