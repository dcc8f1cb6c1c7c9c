'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { io: connect } = require('socket.io-client');
const { startServer } = require('../test-support/server');
const { once, register } = require('../test-support/players');

test('socket: the handshake checks the token and "play" names the expected version', async (t) => {
  const s = await startServer({ clientVersion: '61' });
  t.after(() => s.stop());
  const reg = await register(s, 'Cleo');
  const url = `http://127.0.0.1:${s.port}`;
  const options = { transports: ['websocket'], reconnection: false, forceNew: true };

  await t.test('a missing or unknown token is refused at the connect', async () => {
    for (const auth of [{}, { token: 'f'.repeat(64) }]) {
      const socket = connect(url, { ...options, auth });
      const [err] = await once(socket, 'connect_error');
      assert.strictEqual(err.message, 'unauthorized');
      socket.close();
    }
  });

  await t.test('"play" for the token\'s own player answers the client version', async () => {
    const socket = connect(url, { ...options, auth: { token: reg.token } });
    t.after(() => socket.close());
    await once(socket, 'connect');
    const answers = [];
    socket.on('play', (...args) => answers.push(args));
    // Another player's name is ignored; the own one is answered.
    socket.emit('play', { name: 'Someone', avatar: '1', mmr: 0, level: 1, experience: 0 });
    socket.emit('play', { name: 'Cleo', avatar: '1', mmr: 0, level: 1, experience: 0 });
    await socket.emitWithAck('test echo', 'sync');
    assert.deepStrictEqual(answers, [['Cleo', '61']]);
  });
});
