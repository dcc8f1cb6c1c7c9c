'use strict';
// Events for the client's own socket tests, and what the test hooks do to the live relay;
// registered only with --test-hooks.
const { MACHINE } = require('../domain/rooms');

// Once per server run, after that many relayed moves the player of a room against the computer
// sent under its own name, it also gets a move no client can read (the client's failure handling).
// The computer's moves do not count, and the player's first card drag must have come: who starts
// is random, the player's clock moves come at the machine's pace, and the failure should come
// after the player has had a turn of its own.
function injectBadMove(context, after) {
  const seen = new WeakMap();  // room -> { moves, dragged }
  let injected = false;
  context.rooms.relayWatchers.push((room, wire) => {
    const [sender, type] = wire.split('/');
    if (injected || room.type !== 'ai' || sender === MACHINE) return;
    const counts = seen.get(room) ?? { moves: 0, dragged: false };
    seen.set(room, counts);
    counts.moves += 1;
    if (type === 'CommDrag') counts.dragged = true;
    if (counts.moves < after || !counts.dragged) return;
    injected = true;
    context.log(`injected a bad move into ${room.name}`);
    context.rooms.tell(room, 'Opponent sent action', `${MACHINE}/CommDragConsequence/not-a-card`);
  });
}

// The server-wide hooks, once per server.
function attach(context) {
  const after = context.options.injectBadMoveAfter;
  if (after > 0) injectBadMove(context, after);
}

function register(socket, context) {
  // The faults armed for an event's name (rest/testfaults.js): the next one dropped or held back.
  socket.use(([event], next) => context.testFaults.intercept(String(event), next, () => {}));
  // Echoes the arguments back through the ack when one is asked for, else as the same event.
  socket.on('test echo', (...args) => {
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    if (ack) ack(...args);
    else socket.emit('test echo', ...args);
  });
  // Frames a broken server could send: bad JSON in an event, an unknown packet type.
  socket.on('test malformed', () => {
    socket.conn.write('2["test echo",{"a":');
    socket.conn.transport.socket?.send('9garbage');
  });
  socket.on('test oversized', (size) => {
    const n = Math.min(Math.max(Number(size) || 0, 0), 8 * 1024 * 1024);
    socket.emit('test oversized', 'x'.repeat(n));
  });
  // Asks the client for an ack and reports what came back.
  socket.on('test ask', (value) => {
    socket.emit('test question', value, (...answer) => socket.emit('test answer', ...answer));
  });
  socket.on('test disconnect', () => socket.disconnect(true));
  // Acks once the client has answered this many more pings.
  socket.on('test heartbeats', (count, ack) => {
    if (typeof ack !== 'function') return;
    let left = Math.max(1, Math.min(Number(count) || 1, 100));
    const onPong = () => {
      if (--left > 0) return;
      socket.conn.off('heartbeat', onPong);
      ack(true);
    };
    socket.conn.on('heartbeat', onPong);
  });
}

module.exports = { attach, register };
