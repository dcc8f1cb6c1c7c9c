'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer } = require('../test-support/server');

test('error reports: stored as sent, without an account, bounded', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const stored = () => s.server.db.prepare('SELECT text FROM error_reports ORDER BY id').all().map((r) => r.text);
  const post = (segment, body = segment) => fetch(s.base + 'errorlog/' + segment, {
    method: 'POST', headers: { 'content-type': 'application/x-www-form-urlencoded' }, body,
  });

  await t.test('the path segment is decoded and stored as plain text', async () => {
    const text = "[TEST MODE] ERROR: Bad move dropped (row 9): a/b c?d#e'); DROP TABLE accounts; -- | ";
    const res = await post(encodeURIComponent(text));
    assert.strictEqual(res.status, 200);
    assert.deepStrictEqual(stored(), [text]);
    assert.ok(s.server.db.prepare('SELECT COUNT(*) AS n FROM accounts').get().n >= 0, 'the accounts table is still there');
  });

  await t.test('a report without text or with a broken encoding is refused and nothing is stored', async () => {
    assert.strictEqual((await post('')).status, 400);
    assert.strictEqual((await post('%E0%A4%A')).status, 400);
    assert.strictEqual(stored().length, 1);
  });

  await t.test('a long text is kept to its first 4096 characters', async () => {
    await post('x'.repeat(5000));
    assert.strictEqual(stored().at(-1).length, 4096);
  });
});
