'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createThrottle, hashPassword, verifyPassword, validPlayerName } = require('../auth');

test('passwords are stored as salted scrypt hashes and verified', async () => {
  const a = await hashPassword('secret1');
  const b = await hashPassword('secret1');
  assert.match(a, /^scrypt\$/);
  assert.ok(!a.includes('secret1'));
  assert.notStrictEqual(a, b, 'each hash has its own salt');
  assert.ok(await verifyPassword('secret1', a));
  assert.ok(!(await verifyPassword('secret2', a)));
  for (const stored of ['not-a-hash', null, 'scrypt$x$8$1$c2FsdA==$a2V5', 'scrypt$16384$8$1$c2FsdA==$']) {
    assert.ok(!(await verifyPassword('secret1', stored)), String(stored));
  }
});

test('player names refuse separators, control characters and the computer name', () => {
  for (const name of ['Ann', 'ann_99', 'Ñandú', 'Иван', 'Marnie', 'Lil']) assert.ok(validPlayerName(name), name);
  const lookAlikes = ['machine', ' MACHINE ', 'Ｍａｃｈｉｎｅ', 'Mach\u200bine', '   ', '\u200b',
    // Cyrillic and Greek letters, a Latin small l, "rn", an accent, a right-to-left override.
    '\u041c\u0430chine', 'M\u0430\u0441hin\u0435', '\u039c\u0391CHINE', 'MACHlNE', 'rnachine', 'Machi\u0301ne', '\u202eenihcaM'];
  for (const name of ['', 'a/b', 'tab\there', 'nul\u0000', 'Machine', 'x'.repeat(33), 42, ...lookAlikes]) {
    assert.ok(!validPlayerName(name), JSON.stringify(name));
  }
});

test('the failure throttle: free tries, then a doubling wait per key, forgotten after its window', () => {
  const throttle = createThrottle({ free: 2, baseMs: 1000, maxMs: 3000, windowMs: 60000, maxKeys: 4 });
  const key = 'ann\n1.2.3.4';
  throttle.fail(key, 0);
  assert.strictEqual(throttle.waitMs(key, 0), 0);
  throttle.fail(key, 0);
  assert.deepStrictEqual([throttle.waitMs(key, 0), throttle.waitMs(key, 400), throttle.waitMs('other', 0)], [1000, 600, 0]);
  throttle.fail(key, 1000);
  assert.strictEqual(throttle.waitMs(key, 1000), 2000);
  for (const at of [3000, 6000, 9000]) throttle.fail(key, at);
  assert.strictEqual(throttle.waitMs(key, 9000), 3000, 'up to its longest wait');
  assert.strictEqual(throttle.waitMs(key, 69000), 0, 'a quiet key starts afresh');
  throttle.fail(key, 70000);
  throttle.clear(key);
  assert.strictEqual(throttle.waitMs(key, 70000), 0);
});

test('the failure throttle checks tries a few at a time: beyond its free failures a try waits for one under way', async () => {
  const throttle = createThrottle({ free: 2, baseMs: 1000, maxMs: 3000, windowMs: 60000 });
  const now = () => 0;
  await throttle.begin('k', now);
  await throttle.begin('k', now);
  let third = false;
  const waiting = throttle.begin('k', now).then(() => { third = true; });
  await new Promise(setImmediate);
  assert.strictEqual(third, false, 'two under way fill the free tries');
  throttle.end('k');
  await waiting;
  assert.strictEqual(third, true);
  await throttle.begin('other', now);  // keys do not wait for each other
});

test('hashing and verifying run off the event loop: the loop turns before either is done', async () => {
  const stored = await hashPassword('secret1');
  const order = [];
  const work = [verifyPassword('secret1', stored), hashPassword('secret2')].map((p) => p.then(() => order.push('hash')));
  await new Promise((resolve) => setImmediate(resolve));
  order.push('loop turned');
  await Promise.all(work);
  assert.deepStrictEqual(order, ['loop turned', 'hash', 'hash']);
});
