'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, postForm, postFormFrom } = require('../test-support/server');
const { manualClock } = require('../test-support/clock');

test('accounts: register, login, guest login and session tokens', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());

  await t.test('registration creates the account with a token and refuses duplicates', async () => {
    const ok = await postForm(s.base + 'register', { name: '', username: 'Ann', mail: 'ann@example.test', password: 'pw1234' });
    assert.strictEqual(ok.status, 200);
    const body = JSON.parse(ok.text);
    assert.match(body.token, /^[0-9a-f]{64}$/);
    assert.ok(!ok.text.includes('error'));
    const dupName = await postForm(s.base + 'register', { name: '', username: 'ann', mail: 'x@example.test', password: 'pw1234' });
    assert.match(dupName.text, /Duplicate entry .* for key 'username'/);
    const dupMail = await postForm(s.base + 'register', { name: '', username: 'Bob', mail: 'ann@example.test', password: 'pw1234' });
    assert.match(dupMail.text, /Duplicate entry .* for key 'email'/);
    for (const username of ['Machine', 'a/b', ' machine', 'MACHINE', '  ']) {
      const bad = await postForm(s.base + 'register', { name: '', username, mail: '', password: 'pw1234' });
      assert.match(bad.text, /^error:/, username);
    }
  });

  await t.test('login answers a one-element account array with a fresh token, or the wrong-credentials text', async () => {
    const wrong = await postForm(s.base + 'login', { username: 'Ann', password: 'nope' });
    assert.strictEqual(wrong.text, 'wrong email or password');
    const unknown = await postForm(s.base + 'login', { username: 'Nobody', password: 'pw1234' });
    assert.strictEqual(unknown.text, 'wrong email or password');
    const ok = await postForm(s.base + 'login', { username: 'Ann', password: 'pw1234' });
    const records = JSON.parse(ok.text);
    assert.strictEqual(records.length, 1);
    assert.strictEqual(records[0].username, 'Ann');
    assert.ok(!('password' in records[0]) && !('password_hash' in records[0]));
    assert.strictEqual(s.server.auth.accountForToken(records[0].token).username, 'Ann');
    assert.strictEqual(s.server.auth.accountForToken('f'.repeat(64)), undefined);
  });

  await t.test('guest login creates the guest once and keeps it for the device', async () => {
    const first = JSON.parse((await postForm(s.base + 'login_guest', { id_guest: 'device-0001' })).text)[0];
    const again = JSON.parse((await postForm(s.base + 'login_guest', { id_guest: 'device-0001' })).text)[0];
    assert.strictEqual(first.id, again.id);
    assert.strictEqual(first.defined_username, 0);
    assert.notStrictEqual(first.token, again.token);
    const bad = await postForm(s.base + 'login_guest', { id_guest: '../x' });
    assert.strictEqual(bad.status, 400);
    // The identifier is a credential: neither the public name nor the stored row holds it.
    const row = s.server.db.prepare('SELECT username, guest_id FROM accounts WHERE id = ?').get(first.id);
    assert.ok(!row.username.includes('device-0001'), row.username);
    assert.ok(!row.guest_id.includes('device-0001'));
    // A database of an earlier version kept it in the clear: the guest keeps its account.
    s.server.db.prepare("UPDATE accounts SET guest_id = 'device-0001' WHERE id = ?").run(first.id);
    const later = JSON.parse((await postForm(s.base + 'login_guest', { id_guest: 'device-0001' })).text)[0];
    assert.strictEqual(later.id, first.id);
    assert.notStrictEqual(s.server.db.prepare('SELECT guest_id FROM accounts WHERE id = ?').get(first.id).guest_id, 'device-0001');
  });

  await t.test('tokens expire after their lifetime, and logout revokes one', async () => {
    const token = JSON.parse((await postForm(s.base + 'login', { username: 'Ann', password: 'pw1234' })).text)[0].token;
    const other = JSON.parse((await postForm(s.base + 'login', { username: 'Ann', password: 'pw1234' })).text)[0].token;
    const out = await postForm(s.base + 'logout', {}, { authorization: `Bearer ${token}` });
    assert.strictEqual(out.status, 200);
    assert.strictEqual(s.server.auth.accountForToken(token), undefined);
    assert.strictEqual(s.server.auth.accountForToken(other).username, 'Ann');
    s.server.db.prepare('UPDATE sessions SET created_at = created_at - ?').run(8 * 24 * 3600 * 1000);
    assert.strictEqual(s.server.auth.accountForToken(other), undefined);
  });

  await t.test('failed logins are throttled per account: after five, even the right password waits', async () => {
    await postForm(s.base + 'register', { name: '', username: 'Cid', mail: '', password: 'pw1234' });
    for (let i = 0; i < 5; i++) {
      assert.strictEqual((await postForm(s.base + 'login', { username: 'Cid', password: `guess${i}` })).text, 'wrong email or password');
    }
    const refused = await postForm(s.base + 'login', { username: 'cid', password: 'pw1234' });
    assert.strictEqual(refused.status, 429);
    assert.match(refused.text, /^error:/);
  });
});

test('login throttle: counted before the hash, per account and address, an unknown name costs one hash', async (t) => {
  // The throttle's clock stands still: its waits do not run out while the test runs.
  const s = await startServer({ clock: manualClock() });
  t.after(() => s.stop());
  await postForm(s.base + 'register', { name: '', username: 'Dee', mail: '', password: 'pw1234' });
  const auth = s.server.auth;
  const verify = auth.verifyPassword;
  let hashes = 0;
  auth.verifyPassword = (...args) => { hashes += 1; return verify(...args); };
  const login = (password, from) => (from ? postFormFrom(from, s.base + 'login', { username: 'Dee', password })
    : postForm(s.base + 'login', { username: 'Dee', password }));

  // Forty wrong passwords at once: five are checked, the others wait without a hash.
  const answers = await Promise.all(Array.from({ length: 40 }, (_, i) => login(`guess${i}`)));
  assert.strictEqual(answers.filter((a) => a.text === 'wrong email or password').length, 5);
  assert.strictEqual(answers.filter((a) => a.status === 429).length, 35);
  assert.strictEqual(hashes, 5);
  // The right password waits too from that address, but not from another one.
  assert.strictEqual((await login('pw1234')).status, 429);
  assert.strictEqual(JSON.parse((await login('pw1234', '127.0.0.2')).text)[0].username, 'Dee');

  hashes = 0;
  const unknown = await postFormFrom('127.0.0.3', s.base + 'login', { username: 'Nobody', password: 'pw1234' });
  assert.strictEqual(unknown.text, 'wrong email or password');
  assert.strictEqual(hashes, 1, 'an unknown name is checked against a stand-in hash');
});

test('correct logins at once from one address all go through: the throttle counts failures, not tries', async () => {
  const s = await startServer({ clock: manualClock() });
  try {
    const names = Array.from({ length: 6 }, (_, i) => `Crowd${i}`);
    for (const username of names) await postForm(s.base + 'register', { name: '', username, mail: '', password: 'pw1234' });
    // Sixty at once: more than the address's and each account's free tries.
    const answers = await Promise.all(names.flatMap((username) =>
      Array.from({ length: 10 }, () => postForm(s.base + 'login', { username, password: 'pw1234' }))));
    assert.deepStrictEqual(answers.map((a) => a.status).filter((status) => status !== 200), []);
    assert.ok(answers.every((a) => JSON.parse(a.text)[0].token));
    // Wrong tries still count: five of one account, and the sixth waits.
    for (let i = 0; i < 5; i++) await postForm(s.base + 'login', { username: 'Crowd0', password: `guess${i}` });
    assert.strictEqual((await postForm(s.base + 'login', { username: 'Crowd0', password: 'pw1234' })).status, 429);
  } finally {
    await s.stop();
  }
});
