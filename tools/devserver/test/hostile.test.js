'use strict';
// Hostile clients: deep and oversized frames, floods, forged results, login storms.
const test = require('node:test');
const assert = require('node:assert');
const { io: connect } = require('socket.io-client');
const { startServer } = require('../test-support/server');
const { withinDepth } = require('../socket/guard');
const { quote, safeLog } = require('../logline');
const players = require('../test-support/players');
const { manualClock } = require('../test-support/clock');
const { once, settle, guest, befriend } = players;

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

test('floods: moves beyond the bound a second are dropped and logged, sockets beyond the bound per account refused', async (t) => {
  const lines = [];
  // On a still clock the whole flood falls into one second.
  const clock = manualClock();
  const s = await startServer({ log: (line) => lines.push(line), movesPerSecond: 100, clock });
  t.after(() => s.stop());
  const solo = await players.player(t, s, 'Flo');
  const seen = players.collect(solo);
  const joined = players.once(solo, 'joined ai room');
  solo.emit('player requestRoom', players.request('Flo', 'ai'));
  await joined;
  for (let i = 0; i < 2000; i++) solo.emit('send action', `Flo/Message/${i}`);
  await players.settle(solo);
  const relayed = players.named(seen, 'Opponent sent action').length;
  assert.strictEqual(relayed, 100);
  assert.deepStrictEqual(lines.filter((l) => l.startsWith('dropped moves')), ['dropped moves from Flo: more than 100 in a second']);
  // The next second takes its own hundred.
  clock.advance(1);
  for (let i = 0; i < 150; i++) solo.emit('send action', `Flo/Message/${i}`);
  await players.settle(solo);
  assert.strictEqual(players.named(seen, 'Opponent sent action').length, 200);

  // Twenty connections of one account at once: sixteen are taken.
  const token = solo.token;
  const url = `http://127.0.0.1:${s.port}`;
  const outcomes = await Promise.all(Array.from({ length: 20 }, () => new Promise((resolve) => {
    const socket = connect(url, { transports: ['websocket'], reconnection: false, forceNew: true, auth: { token } });
    t.after(() => socket.close());
    socket.once('connect', () => resolve('connected'));
    socket.once('connect_error', (err) => resolve(err.message));
  })));
  assert.deepStrictEqual(outcomes.filter((o) => o === 'connected').length, 15, 'the player\'s own socket is the sixteenth');
  assert.deepStrictEqual(outcomes.filter((o) => o === 'too many connections').length, 5);
  assert.strictEqual(lines.filter((l) => /^refused connections of Flo/.test(l)).length, 1, 'one line for the burst');
  await players.settle(solo);
});
