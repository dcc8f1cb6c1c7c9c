'use strict';
// The start of a match between the two members of a room: the host's deal ("send cards"), checked
// against the decks of the room, the loaded and ready signals, and the friends a player asked to watch
// ("load friends").
const { quote } = require('../logline');
const { communityDeck } = require('../domain/catalogue');

// The host only shuffles: a deal holds the same cards, each as often, as the list it was dealt from.
function sameCards(a, b) {
  if (a.length !== b.length) return false;
  const x = [...a].sort();
  const y = [...b].sort();
  return x.every((id, i) => id === y[i]);
}

function register(socket, context) {
  const { log, deckRules } = context;

  // Why the host's deal is not this room's, or '' when it is: each player's deck must be the one
  // the deck rules accepted for this room, and the community deck the catalogue's.
  const dealRefusal = (room, data) => {
    if (room.decks.length !== 2) return `${room.type} rooms have no decks to deal`;
    const ids = (list) => deckRules.idsOf(list, '/');
    if (!sameCards(ids(data.localCards), ids(room.decks[0]))) return 'its own deck is not the one checked for the room';
    if (!sameCards(ids(data.opponentCards), ids(room.decks[1]))) return "the other player's deck is not the one checked for the room";
    // Empty when the stand-in runs without the client's data.
    const catalogue = communityDeck();
    if (catalogue.length > 0 && !sameCards(ids(data.community), catalogue)) return 'the community deck is not the catalogue\'s';
    return '';
  };
  const { rooms } = context;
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
    const room = rooms.roomOf(socket);
    // Once per match: a second deal would swap the decks under a running match.
    if (room.dealt || room.ended) {
      log(`refused "send cards" from ${name}: ${room.name} has had its deal`);
      return;
    }
    const refusal = dealRefusal(room, data);
    if (refusal) {
      log(`refused "send cards" from ${name}: ${refusal}; ${room.name} does not start`);
      rooms.abandon(room);
      return;
    }
    room.dealt = true;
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
