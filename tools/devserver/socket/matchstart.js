'use strict';
// The start of a match between the two members of a room: the host's decks ("send cards"), the
// loaded and ready signals, and the friends a player asked to watch ("load friends").
const { quote } = require('../logline');
const { stateFor } = require('./rooms');

function register(socket, context) {
  const { log } = context;
  const rooms = stateFor(context);
  const name = socket.data.account.username;

  const others = () => {
    const room = socket.data.room;
    if (!room) return [];
    return [...socket.nsp.sockets.values()].filter((s) => s !== socket && s.data.room === room);
  };

  socket.on('send cards', (data) => {
    if (!rooms.hosts(socket)) {
      log(`refused "send cards" from ${name}, who does not host a room`);
      return;
    }
    const ok = data && typeof data === 'object' &&
      ['localCards', 'opponentCards', 'community'].every((k) => typeof data[k] === 'string');
    if (!ok) {
      log(`refused "send cards" without its three lists from ${name}`);
      return;
    }
    const cards = { localCards: data.localCards, opponentCards: data.opponentCards, community: data.community };
    for (const other of others()) other.emit('received cards', cards);
  });

  socket.on('send hasLoaded', () => {
    for (const other of others()) other.emit('Opponent has loaded');
  });

  socket.on('send ready', (positions) => {
    if (typeof positions !== 'string' || !/^\d{1,3}-\d{1,3}-\d{1,3}$/.test(positions)) {
      log(`refused "send ready" with ${quote(positions)} from ${name}`);
      return;
    }
    for (const other of others()) other.emit('Opponent is ready', positions);
  });

  socket.on('load friends', (data) => {
    const friends = data && Array.isArray(data.friends) ? data.friends.filter((f) => typeof f === 'string') : [];
    socket.data.watchedFriends = friends;
  });
}

module.exports = { register };
