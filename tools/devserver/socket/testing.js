'use strict';
// Events for the client's own socket tests; registered only with --test-hooks.

function register(socket) {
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

module.exports = { register };
