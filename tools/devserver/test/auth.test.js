'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { hashPassword, verifyPassword, validPlayerName } = require('../auth');

test('passwords are stored as salted scrypt hashes and verified', () => {
  const a = hashPassword('secret1');
  const b = hashPassword('secret1');
  assert.match(a, /^scrypt\$/);
  assert.ok(!a.includes('secret1'));
  assert.notStrictEqual(a, b, 'each hash has its own salt');
  assert.ok(verifyPassword('secret1', a));
  assert.ok(!verifyPassword('secret2', a));
  assert.ok(!verifyPassword('secret1', 'not-a-hash'));
  assert.ok(!verifyPassword('secret1', null));
});

test('player names refuse separators, control characters and the computer name', () => {
  for (const name of ['Ann', 'ann_99', 'Ñandú']) assert.ok(validPlayerName(name), name);
  for (const name of ['', 'a/b', 'tab\there', 'nul\u0000', 'Machine', 'x'.repeat(33), 42]) {
    assert.ok(!validPlayerName(name), JSON.stringify(name));
  }
});
