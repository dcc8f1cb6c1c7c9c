'use strict';
// Hostile clients: deep and oversized frames, floods, forged results, login storms.
const test = require('node:test');
const assert = require('node:assert');
const { io: connect } = require('socket.io-client');
const { startServer, postForm } = require('../test-support/server');
const { withinDepth } = require('../socket/guard');
const { quote, safeLog } = require('../logline');

function once(socket, event) {
  return new Promise((resolve) => socket.once(event, (...args) => resolve(args)));
}
const settle = (socket) => socket.emitWithAck('test echo', 'sync');

async function guest(t, s, id) {
  const answer = JSON.parse((await postForm(s.base + 'login_guest', { id_guest: id })).text)[0];
  const socket = connect(`http://127.0.0.1:${s.port}`, {
    transports: ['websocket'], reconnection: false, forceNew: true, auth: { token: answer.token },
  });
  t.after(() => socket.close());
  await once(socket, 'connect');
  return { socket, name: answer.username };
}

const nestedText = (depth) => '['.repeat(depth) + ']'.repeat(depth);
const nested = (depth) => JSON.parse(nestedText(depth));
// A raw socket.io event frame: the client's own encoder cannot write such a payload.
const sendRaw = (socket, event, payloadText) => socket.io.engine.send(`2[${JSON.stringify(event)},${payloadText}]`);

test('socket frames: depth and size are bounded, a failing handler is a logged refusal', async (t) => {
  const lines = [];
  const s = await startServer({ log: (line) => lines.push(line) });
  t.after(() => s.stop());
  const { socket } = await guest(t, s, 'deep-frames-1');

  for (const event of ['send ready', 'player requestRoom', 'end game', 'set player status', 'send action']) {
    sendRaw(socket, event, nestedText(4500));
  }
  await settle(socket);
  assert.strictEqual(lines.filter((l) => /nested too deep/.test(l)).length, 5, lines.join('\n'));

  // A frame beyond the size cap closes that connection only.
  const other = await guest(t, s, 'deep-frames-2');
  const closed = once(other.socket, 'disconnect');
  other.socket.emit('send ready', 'x'.repeat(200 * 1024));
  await closed;
  await settle(socket);
});

test('depth check and log quoting never recurse or throw', () => {
  assert.ok(withinDepth({ a: [1, { b: 'x' }] }));
  assert.ok(!withinDepth(nested(17)));
  assert.ok(!withinDepth(nested(100000)));
  assert.strictEqual(quote('a\u0000b\nc'), '"a\\u0000b\\u000ac"');
  assert.match(quote('y'.repeat(5000)), /\.\.\. \(5000 characters\)"$/);
  assert.strictEqual(quote(nested(100000)), 'an array of 1');
  const written = [];
  const log = safeLog((line) => written.push(line));
  log('z'.repeat(1e6));
  assert.ok(written[0].length < 1100);
  safeLog(() => { throw new Error('disk full'); })('still fine');
});

function befriend(s, a, b) {
  s.server.db.prepare(`INSERT INTO friendships (account_id, friend_id)
    SELECT x.id, y.id FROM accounts x, accounts y WHERE (x.username, y.username) IN ((?, ?), (?, ?))`).run(a, b, b, a);
}

test('a status reaches only the sender\'s real friends, once each, within a size cap', async (t) => {
  const lines = [];
  const s = await startServer({ log: (line) => lines.push(line) });
  t.after(() => s.stop());
  const ann = await guest(t, s, 'status-ann-1');
  const friend = await guest(t, s, 'status-friend-1');
  const stranger = await guest(t, s, 'status-stranger-1');
  befriend(s, ann.name, friend.name);
  const heard = { friend: [], stranger: [] };
  friend.socket.on('set other player status', (...args) => heard.friend.push(args));
  stranger.socket.on('set other player status', (...args) => heard.stranger.push(args));

  // The claimed list repeats the friend and names a stranger: neither counts.
  const claimed = [...Array(1000).fill(friend.name), stranger.name];
  ann.socket.emit('set player status', { friends: claimed, status: 'InMenu' });
  ann.socket.emit('set player status', { friends: [friend.name], status: 'S'.repeat(40000) });
  await settle(ann.socket);
  await Promise.all([settle(friend.socket), settle(stranger.socket)]);
  assert.deepStrictEqual(heard.friend, [[ann.name, 'InMenu']]);
  assert.deepStrictEqual(heard.stranger, []);
  assert.ok(lines.some((l) => /refused "set player status"/.test(l)), lines.join('\n'));
});
