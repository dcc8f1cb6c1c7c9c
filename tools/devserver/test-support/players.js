'use strict';
// Signed-in players of the socket tests and the pairing of two into a room.
const { io: connect } = require('socket.io-client');
const { postForm } = require('./server');

function once(socket, event) {
  return new Promise((resolve) => socket.once(event, (...args) => resolve(args)));
}

// Collects every event a socket receives, in arrival order.
function collect(socket) {
  const seen = [];
  socket.onAny((event, ...args) => seen.push([event, ...args]));
  return seen;
}

// The server has handled everything this socket sent before.
const settle = (socket) => socket.emitWithAck('test echo', 'sync');

async function player(t, s, username) {
  const reg = JSON.parse((await postForm(s.base + 'register', { name: '', username, mail: '', password: 'pw1234' })).text);
  const socket = connect(`http://127.0.0.1:${s.port}`, {
    transports: ['websocket'], reconnection: false, forceNew: true, auth: { token: reg.token },
  });
  t.after(() => socket.close());
  await once(socket, 'connect');
  return socket;
}

function request(name, roomType, extra = {}) {
  return {
    name, roomType, avatar: '3', mmr: 1000, cards: '01-1-001/01-1-002', faction: 'veravudare', communitySkins: '',
    syndicateChat: '', syndicateID: 0, syndicateTag: 'TG', ...extra,
  };
}

// Two players in one room: the first to ask waits and hosts.
async function pair(t, s, type = 'casual', names = ['Host', 'Guest']) {
  const host = await player(t, s, names[0]);
  const guest = await player(t, s, names[1]);
  const hostSeen = collect(host);
  const guestSeen = collect(guest);
  host.emit('player requestRoom', request(names[0], type));
  await settle(host);
  const joined = once(guest, 'joined room');
  const other = once(host, 'other joined room');
  guest.emit('player requestRoom', request(names[1], type));
  return { host, guest, hostSeen, guestSeen, joined: await joined, other: await other };
}

module.exports = { once, collect, settle, player, request, pair };
