'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, call, guestLogin: guest } = require('../test-support/server');
const { STARTER_DECKS } = require('../domain/lessons');

test('lesson progress: stored per account and answered at the next login', async (t) => {
  const s = await startServer({ pastLessons: false });
  t.after(() => s.stop());
  const first = await guest(s, 'device-one-1234');
  assert.deepStrictEqual([first.next_tutorial, first.tutorial_completed, first.unlocked_decks, first.first_deck], [0, 0, '', '']);
  const other = await guest(s, 'device-two-1234');
  const name = first.username;

  assert.strictEqual((await call(s, `gamedecks/${name}`, first.token)).text, '[]', 'no deck before the faction choice');
  assert.strictEqual((await call(s, `set_next_tutorial/${name}/1`, first.token, 'POST')).status, 200);
  assert.strictEqual((await call(s, `tutorial_completed/${name}/1`, first.token, 'POST')).status, 200);
  assert.strictEqual((await call(s, `users/${name}/basic_tutorial_completed/1`, first.token, 'POST')).status, 200);

  await t.test('malformed values and other accounts are refused and change nothing', async () => {
    for (const [path, token, status] of [
      [`set_next_tutorial/${name}/-1`, first.token, 400], [`set_next_tutorial/${name}/abc`, first.token, 400],
      [`set_next_tutorial/${name}/1000`, first.token, 400], [`tutorial_completed/${name}/2`, first.token, 400],
      [`set_next_tutorial/${name}/4`, other.token, 403], [`set_next_tutorial/${name}/4`, undefined, 401],
    ]) assert.strictEqual((await call(s, path, token, 'POST')).status, status, path);
  });

  await t.test('progress moves one lesson at a time, up to the last lesson', async () => {
    const steps = [[3, 409], [1, 200], [2, 200], [4, 409], [2, 200], [3, 200], [4, 200], [5, 200], [6, 409], [0, 409]];
    const third = await guest(s, 'device-three-1234');
    const answered = [];
    for (const [next] of steps) answered.push([next, (await call(s, `set_next_tutorial/${third.username}/${next}`, third.token, 'POST')).status]);
    assert.deepStrictEqual(answered, steps);
    assert.strictEqual((await guest(s, 'device-three-1234')).next_tutorial, 5);
  });

  const again = await guest(s, 'device-one-1234');
  assert.deepStrictEqual([again.next_tutorial, again.tutorial_completed, again.basic_tutorial_completed], [1, 1, 1]);
  const untouched = await guest(s, 'device-two-1234');
  assert.deepStrictEqual([untouched.next_tutorial, untouched.tutorial_completed], [0, 0]);
});

test('starter decks and the first faction unlock', async (t) => {
  const s = await startServer({ pastLessons: false });
  t.after(() => s.stop());
  const me = await guest(s, 'device-unlock-1234');
  const name = me.username;

  for (const faction of Object.keys(STARTER_DECKS)) {
    const [deck] = JSON.parse((await call(s, `get_starter_deck/${faction}`, me.token)).text);
    assert.strictEqual(deck.faction, faction);
    const sizes = ['legendaries', 'epics', 'neutrals', 'actions'].map((k) => deck[k].split(',').length);
    assert.deepStrictEqual(sizes, [2, 5, 5, 8], faction);
  }
  assert.strictEqual((await call(s, 'get_starter_deck/alphaguard', me.token)).status, 404);
  assert.strictEqual((await call(s, `unlock_starter_deck/${name}/nobody`, me.token, 'POST')).status, 404);

  assert.strictEqual((await call(s, `unlock_starter_deck/${name}/dawnlight`, me.token, 'POST')).status, 200);
  assert.strictEqual((await call(s, `unlock_starter_deck/${name}/dawnlight`, me.token, 'POST')).status, 200, 'a repeat is harmless');
  for (const faction of ['veravudare', 'razorcorp', 'shadowcell']) {
    assert.strictEqual((await call(s, `unlock_starter_deck/${name}/${faction}`, me.token, 'POST')).status, 409, faction);
  }
  const decks = JSON.parse((await call(s, `gamedecks/${name}`, me.token)).text);
  assert.deepStrictEqual(decks.map((d) => [d.faction, d.actions]), [['dawnlight', STARTER_DECKS.dawnlight.actions]]);
  const owned = JSON.parse((await call(s, `unlocked_cards/${name}`, me.token)).text);
  assert.deepStrictEqual(owned.map((u) => u.faction), ['dawnlight']);
  const record = await guest(s, 'device-unlock-1234');
  assert.strictEqual(record.unlocked_decks, 'dawnlight');
  assert.strictEqual(record.first_deck.split(',').length, 20);
});

test('with pastLessons a new account starts past the lessons with the Razorcorp deck', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const me = await guest(s, 'device-past-1234');
  assert.deepStrictEqual([me.next_tutorial, me.tutorial_completed, me.unlocked_decks], [5, 1, 'razorcorp']);
  const decks = JSON.parse((await call(s, `gamedecks/${me.username}`, me.token)).text);
  assert.deepStrictEqual(decks.map((d) => d.faction), ['razorcorp']);
});

test('with pastLessonsFaction a new account past the lessons owns that faction\'s starter deck', async (t) => {
  const s = await startServer({ pastLessonsFaction: 'dawnlight' });
  t.after(() => s.stop());
  const me = await guest(s, 'device-past-dawn');
  assert.deepStrictEqual([me.next_tutorial, me.unlocked_decks, me.first_deck], [5, 'dawnlight', Object.values(STARTER_DECKS.dawnlight).join(',')]);
  const decks = JSON.parse((await call(s, `gamedecks/${me.username}`, me.token)).text);
  assert.deepStrictEqual(decks.map((d) => [d.faction, d.epics]), [['dawnlight', STARTER_DECKS.dawnlight.epics]]);
});
