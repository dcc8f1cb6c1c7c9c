'use strict';
// The socket connection: the token check at the handshake, then one module per event group.
const session = require('./session');
const testing = require('./testing');
const rooms = require('./rooms');
const matchStart = require('./matchstart');
const social = require('./social');
const { guard } = require('./guard');

function attach(io, context) {
  io.use((socket, next) => {
    const account = context.auth.accountForToken(socket.handshake.auth?.token);
    if (!account) return next(new Error('unauthorized'));
    socket.data.account = account;
    next();
  });
  io.on('connection', (socket) => {
    guard(socket, context.log);
    session.register(socket, context);
    rooms.register(socket, context);
    matchStart.register(socket, context);
    social.register(socket, context);
    if (context.options.testHooks) testing.register(socket, context);
  });
}

module.exports = { attach };
