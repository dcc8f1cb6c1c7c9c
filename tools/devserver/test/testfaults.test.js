'use strict';
// The test faults that refuse or hold back the next answer of a route, REST or socket.
const test = require('node:test');
const assert = require('node:assert');
const { startServer, call } = require('../test-support/server');
const { once, collect, named, settle, player } = require('../test-support/players');

const hook = (s, what) => fetch(s.base + `test/answers/${what}`, { method: what.startsWith('held') ? 'GET' : 'POST' })
  .then((r) => r.text());
const avatar = (s, n, token) => call(s, `users/Ann/selected_avatar/${n}`, token, 'POST');
const storedAvatar = (s) => s.server.db.prepare("SELECT selected_avatar FROM accounts WHERE username = 'Ann'").get().selected_avatar;

test('a refused REST route answers 500 before it runs, once; a held one runs and answers only when released', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');

  assert.strictEqual(await hook(s, 'refuse/users/Ann'), 'armed');  // the rule covers the paths beneath it
  assert.strictEqual((await avatar(s, 3, ann.token)).status, 500);
  assert.notStrictEqual(storedAvatar(s), 3);
  assert.strictEqual((await avatar(s, 3, ann.token)).status, 200, 'only the next request');
  assert.strictEqual(storedAvatar(s), 3);

  await hook(s, 'hold/users/Ann/selected_avatar');
  let answered = false;
  const late = avatar(s, 5, ann.token).then((r) => { answered = true; return r; });
  while (await hook(s, 'held/users/Ann/selected_avatar') !== '1');
  assert.strictEqual((await avatar(s, 4, ann.token)).status, 200, 'the next one passes meanwhile');
  assert.deepStrictEqual([answered, storedAvatar(s)], [false, 4]);
  assert.strictEqual(await hook(s, 'release/users/Ann/selected_avatar'), '1');
  assert.strictEqual((await late).status, 200);
  assert.strictEqual(storedAvatar(s), 5);
  assert.strictEqual(await hook(s, 'release/users/Ann/selected_avatar'), '0');
});

test('a refused socket event is dropped; a held one is handled when released', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const ann = await player(t, s, 'Ann');
  const seen = collect(ann);
  s.server.db.prepare("UPDATE accounts SET premium_currency = 60 WHERE username = 'Ann'").run();
  const dna = () => s.server.db.prepare("SELECT premium_currency FROM accounts WHERE username = 'Ann'").get().premium_currency;

  await hook(s, 'refuse/buy item');
  ann.emit('buy item', { code: 'CARBON_3', type: 'DNA' });
  await settle(ann);
  assert.deepStrictEqual([named(seen, 'buy accepted').length, dna()], [0, 60]);

  await hook(s, 'hold/buy item');
  ann.emit('buy item', { code: 'CARBON_3', type: 'DNA' });
  await settle(ann);
  assert.deepStrictEqual([named(seen, 'buy accepted').length, dna()], [0, 60]);
  assert.strictEqual(await hook(s, 'held/buy item'), '1');
  const accepted = once(ann, 'buy accepted');
  assert.strictEqual(await hook(s, 'release/buy item'), '1');
  await accepted;
  assert.strictEqual(dna(), 30);
});
