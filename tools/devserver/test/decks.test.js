'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, postForm, call } = require('../test-support/server');
const { register, player, collect, named, settle, once, request } = require('../test-support/players');
const { STARTER_DECKS } = require('../domain/lessons');

const STARTER = STARTER_DECKS.razorcorp;
const starterIds = () => ['legendaries', 'epics', 'neutrals', 'actions'].flatMap((f) => STARTER[f].split(','));
// A razorcorp card no account starts with, and the one that only the computer plays.
const UNOWNED = '02-1-001';
const COMPUTER_ONLY = '02-3-005';

function own(s, username, field, id) {
  s.server.db.prepare(`UPDATE unlocked_cards SET ${field} = ${field} || ',' || ?
    WHERE faction = 'razorcorp' AND account_id = (SELECT id FROM accounts WHERE username = ?)`).run(id, username);
}

test('deck rules: validation before a match and saving decks', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = (await register(s, 'Ann')).token;
  const bob = (await register(s, 'Bob')).token;
  await call(s, 'gamedecks/Ann', ann);  // seeds the starter deck and its cards
  own(s, 'Ann', 'legendaries', COMPUTER_ONLY);
  const validate = async (ids, token = ann) => {
    const r = await call(s, `validate_cards/${ids.join(',')}`, token);
    return r.status === 200 ? JSON.parse(r.text) : r.status;
  };

  await t.test('a complete deck of owned cards is valid; what is wrong is named or counted', async () => {
    const ids = starterIds();
    assert.deepStrictEqual(await validate(ids), { valid: 1, disabled_cards: [] });
    const cases = [
      ['seven action cards', ids.slice(0, -1), []],
      ['three cards', ids.slice(0, 3), []],
      ['a card the account does not own', [...ids.slice(0, -1), UNOWNED], [UNOWNED]],
      ['a computer-only card, even owned', [...ids.slice(1), COMPUTER_ONLY], [COMPUTER_ONLY]],
      ['a card of another faction', [...ids.slice(0, -1), '03-1-001'], ['03-1-001']],
      ['a card twice', [...ids.slice(0, -1), ids[0]], [ids[0]]],
      ['an id no card has', [...ids.slice(0, -1), 'x;drop'], ['x;drop']],
    ];
    for (const [name, list, disabled] of cases) {
      assert.deepStrictEqual(await validate(list), { valid: 0, disabled_cards: disabled }, name);
    }
    assert.strictEqual(await validate(ids, ''), 401);
    const shadowcell = ['legendaries', 'epics', 'neutrals', 'actions'].flatMap((f) => STARTER_DECKS.shadowcell[f].split(','));
    assert.deepStrictEqual(await validate(shadowcell, bob), { valid: 0, disabled_cards: shadowcell }, 'a faction the account has not unlocked');
    assert.deepStrictEqual(await validate(ids, bob), { valid: 1, disabled_cards: [] }, 'the starter deck is owned from the first read on');
  });

  const form = (token, fields) => postForm(s.base + 'gamedeck/add', fields, { authorization: `Bearer ${token}` });
  const edit = (token, id, fields) => postForm(s.base + `gamedeck/edit/${id}`, fields, { authorization: `Bearer ${token}` });
  const decks = async () => JSON.parse((await call(s, 'gamedecks/Ann', ann)).text);
  const [l1, l2] = STARTER.legendaries.split(',');

  await t.test('a new deck is saved incomplete, under its owner and faction; refused decks are not stored', async () => {
    const saved = await form(ann, { username: 'Ann', deckname: 'Two stars', faction: 'razorcorp', legendaries: `${l1},${l2}`, actions: '', neutrals: '', epics: '' });
    assert.strictEqual(saved.status, 200, saved.text);
    const deck = (await decks()).at(-1);
    assert.deepStrictEqual([deck.id, deck.deckname, deck.faction, deck.legendaries, deck.actions], [JSON.parse(saved.text).id, 'Two stars', 'razorcorp', `${l1},${l2}`, '']);
    const before = (await decks()).length;
    const refused = [
      [403, { username: 'Bob', deckname: 'x', faction: 'razorcorp', legendaries: l1 }],
      [400, { username: 'Ann', deckname: 'x', faction: 'elsewhere', legendaries: l1 }],
      [400, { username: 'Ann', deckname: 'x', faction: 'razorcorp' }],
      [400, { username: 'Ann', deckname: '', faction: 'razorcorp', legendaries: l1 }],
      [400, { username: 'Ann', deckname: 'x', faction: 'razorcorp', actions: UNOWNED }],
      [400, { username: 'Ann', deckname: 'x', faction: 'razorcorp', legendaries: COMPUTER_ONLY }],
      [400, { username: 'Ann', deckname: 'x', faction: 'razorcorp', actions: l1 }],
      [400, { username: 'Ann', deckname: 'x', faction: 'shadowcell', legendaries: l1 }],
    ];
    for (const [status, fields] of refused) assert.strictEqual((await form(ann, fields)).status, status, JSON.stringify(fields));
    assert.strictEqual((await decks()).length, before);
  });

  await t.test('a deck is edited by its owner only, within its faction and slots', async () => {
    const deck = (await decks()).at(-1);
    const full = { deckname: 'Full', legendaries: STARTER.legendaries, epics: STARTER.epics, neutrals: STARTER.neutrals, actions: STARTER.actions };
    assert.strictEqual((await edit(bob, deck.id, full)).status, 403);
    assert.strictEqual((await edit(ann, 99999, full)).status, 404);
    assert.strictEqual((await edit(ann, deck.id, { ...full, epics: `${STARTER.epics},${STARTER.neutrals.split(',')[0]}` })).status, 400);
    own(s, 'Ann', 'legendaries', '02-3-001');
    assert.strictEqual((await edit(ann, deck.id, { ...full, legendaries: `${STARTER.legendaries},02-3-001` })).status, 400, 'three legendary cards');
    assert.strictEqual((await edit(ann, deck.id, full)).status, 200);
    const stored = (await decks()).at(-1);
    assert.deepStrictEqual([stored.deckname, stored.epics, stored.actions], ['Full', STARTER.epics, STARTER.actions]);
  });
});

test('deck rules: a room between two people takes only a deck the player may play', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const bob = await player(t, s, 'Bob');
  const annSeen = collect(ann);
  const bobSeen = collect(bob);
  const refused = [
    starterIds().slice(0, -1),  // seven action cards
    [...starterIds().slice(0, -1), UNOWNED],
    [...starterIds().slice(1), COMPUTER_ONLY],
  ];
  for (const cards of refused) ann.emit('player requestRoom', request('Ann', 'casual', { cards: cards.join('/') }));
  await settle(ann);
  bob.emit('player requestRoom', request('Bob', 'casual'));
  await settle(bob);
  assert.deepStrictEqual([named(annSeen, 'other joined room'), named(bobSeen, 'joined room')], [[], []], 'Ann was never queued');
  const joined = once(ann, 'joined room');
  ann.emit('player requestRoom', request('Ann', 'casual'));
  assert.strictEqual((await joined)[0].name, 'Bob');
});
