'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { startServer, postForm } = require('../test-support/server');

test('one password rule: registration and keeping a guest account both want six characters', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const register = (username, password) => postForm(s.base + 'register', { name: '', username, mail: '', password });
  assert.match((await register('Ann', 'pw123')).text, /password too short/);
  assert.doesNotMatch((await register('Ann', 'pw1234')).text, /error/);
  const guest = JSON.parse((await postForm(s.base + 'login_guest', { id_guest: 'device-0003' })).text)[0];
  const auth = { authorization: `Bearer ${guest.token}` };
  const keep = (password) => postForm(s.base + 'create_account_from_guest',
    { name: '', mail: 'gus@example.test', password, guest_id: 'device-0003' }, auth);
  assert.match((await keep('pw123')).text, /password too short/);
  assert.doesNotMatch((await keep('pw1234')).text, /error/);
});
