'use strict';
// The socket connection: the token check at the handshake, then one module per event group.
const session = require('./session');
const testing = require('./testing');
const rooms = require('./rooms');
const matchStart = require('./matchstart');
const social = require('./social');
const shop = require('./shop');
const { guard } = require('./guard');

// Connections one account may hold at once: a client has one, and a reconnection's new socket
// may briefly overlap the old one.
const SOCKETS_PER_ACCOUNT = 16;

function attach(io, context) {
  if (context.options.testHooks) testing.attach(context);
  const limit = context.options.socketsPerAccount ?? SOCKETS_PER_ACCOUNT;
  const open = new Map();  // account id -> sockets connected
  const refusedAt = new Map();  // account id -> when a refusal was last logged
  io.use((socket, next) => {
    const account = context.auth.accountForToken(socket.handshake.auth?.token);
    if (!account) return next(new Error('unauthorized'));
    if ((open.get(account.id) ?? 0) >= limit) {
      const now = (context.options.clock?.now ?? Date.now)();
      if (!(now - (refusedAt.get(account.id) ?? -Infinity) < 10000)) {
        refusedAt.set(account.id, now);
        context.log(`refused connections of ${account.username}: more than ${limit} at once`);
      }
      return next(new Error('too many connections'));
    }
    // Counted here, not at the connection, so that handshakes under way see each other; the
    // transport's close ends the count even for a socket that never connected.
    open.set(account.id, (open.get(account.id) ?? 0) + 1);
    socket.conn.once('close', () => {
      const left = open.get(account.id) - 1;
      if (left > 0) open.set(account.id, left);
      else open.delete(account.id);
    });
    socket.data.account = account;
    next();
  });
  io.on('connection', (socket) => {
    guard(socket, context.log);
    session.register(socket, context);
    rooms.register(socket, context);
    matchStart.register(socket, context);
    social.register(socket, context);
    shop.register(socket, context);
    if (context.options.testHooks) testing.register(socket, context);
  });
}

module.exports = { attach };
