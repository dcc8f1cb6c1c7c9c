'use strict';
// The room events: pairing two room requests of one type (the waiting player hosts), "ai" rooms
// of one player, the relay of every move to both players in order, the turn clock, surrender, the
// end of a match with the result the server accepts, and a member's drop. A match has started
// once a member reports the "InMatch" status. The rooms themselves are domain/rooms.js.
const { quote, refusalLog } = require('../logline');
const { text } = require('../input');
const { TurnClock } = require('../domain/turnclock');
const { MIRROR, MACHINE } = require('../domain/rooms');
const { rateBound } = require('./guard');
const { relayedSkins } = require('./skins');
const { lessonRules } = require('../domain/catalogue');

const ROOM_TYPES = new Set(['casual', 'ranked', 'ai']);
const MAX_STATUS = 32;
// Moves one socket may send in a second: a whole match is a few hundred, and the computer's
// moves come through the player's socket as well.
const MOVES_PER_SECOND = 1000;

// The player as the other member of the room sees it. Who the player is (rating, level, avatar,
// syndicate) comes from the server's own records, never from what the client claims; the client
// names only what it brings to this match (its deck, whose faction the deck rules read), and of
// its skins only those the account has equipped.
function profileOf(account, data, communitySkins, faction) {
  return {
    name: account.username,
    avatar: String(account.selected_avatar),
    mmr: account.mmr,
    level: String(account.level),
    cards: text(data.cards),
    faction,
    communitySkins,
    syndicateChat: account.syndicate_name ?? '',
    syndicateID: account.syndicate_id ?? 0,
    syndicateTag: account.syndicate_tag ?? '',
  };
}

function register(socket, context) {
  const { log } = context;
  const state = context.rooms;
  const { clock, finish, openRoom, leaveRoom, setStatus } = state;
  const name = socket.data.account.username;
  state.online.set(name, socket);
  // Read at each room request: the rewards of earlier matches change it.
  const accountNow = () => state.q.account.get(socket.data.account.id);
  const leaveQueue = () => state.leaveQueue(socket);
  const roomOf = () => state.roomOf(socket);

  // A lesson is a computer match with the lesson's own deck (no player can build one so short): it
  // ends after the lesson's rounds, and a won lesson pays the credits its card promises.
  const openAIRoom = (cards = '') => {
    leaveQueue();
    const room = openRoom('ai', [socket]);
    const lesson = lessonRules().find((l) => l.deck === cards);
    if (lesson) {
      room.view.turnsPerMatch = lesson.turns;
      room.lessonCredits = lesson.credits;
    }
    socket.emit('joined ai room');
  };

  socket.on('player requestRoom', (data) => {
    // Each request counts as the client counts it, refused or not ("Search Match").
    context.matchLedger?.noteRequest(socket.data.account.id);
    if (!data || typeof data !== 'object' || data.name !== name) {
      log(`refused "player requestRoom" for another player from ${name}`);
      return;
    }
    const type = data.roomType;
    if (!ROOM_TYPES.has(type)) {
      log(`refused "player requestRoom" with room type ${quote(type)}`);
      return;
    }
    if (type === 'ai') return openAIRoom(text(data.cards));
    // A match between two people takes only a deck the account may play; a lesson's deck against
    // the computer holds cards no player owns.
    const deck = context.deckRules.idsOf(text(data.cards), '/');
    const verdict = context.deckRules.check(socket.data.account.id, deck, { complete: true });
    if (!verdict.valid) {
      log(`refused "player requestRoom" from ${name}: ${verdict.reason}`);
      return;
    }
    leaveQueue();
    const skins = relayedSkins(context, socket.data.account, 'player requestRoom', data.communitySkins);
    const profile = profileOf(accountNow(), data, skins, context.deckRules.factionOf(deck));
    const waiting = state.waiting.get(type);
    if (!waiting || !waiting.socket.connected || waiting.socket.data.account.id === socket.data.account.id) {
      state.waiting.set(type, { socket, profile });
      return;
    }
    state.waiting.delete(type);
    const room = openRoom(type, [waiting.socket, socket], [waiting.profile.cards, profile.cards]);
    socket.emit('joined room', waiting.profile, room.name);
    waiting.socket.emit('other joined room', profile, room.name);
  });

  socket.on('request ai room', () => openAIRoom());

  socket.on('cancel queue', () => {
    leaveQueue();
    socket.emit('matchmaking canceled');
  });

  socket.on('set player status', (data) => {
    if (!data || typeof data !== 'object' || typeof data.status !== 'string') return;
    if (data.status.length > MAX_STATUS) {
      log(`refused "set player status" with ${quote(data.status)} from ${name}`);
      return;
    }
    setStatus(socket, data.status);
    const room = roomOf();
    if (room && data.status === 'InMatch' && !room.started) {
      room.started = true;
      room.startedAt = clock.now();
    }
  });

  const movesPerSecond = context.options.movesPerSecond ?? MOVES_PER_SECOND;
  const moveBound = rateBound(movesPerSecond, () => log(`dropped moves from ${name}: more than ${movesPerSecond} in a second`), clock.now);
  const refusedMoves = refusalLog(log, clock);
  socket.on('send action', (wire) => {
    if (!moveBound()) return;
    const room = roomOf();
    if (typeof wire !== 'string' || !room || room.ended) return;
    const sender = wire.split('/', 1)[0];
    if (sender !== name && !(sender === MACHINE && room.type === 'ai')) {
      refusedMoves('another sender', `refused a move of ${quote(sender)} from ${name}`);
      return;
    }
    const refused = room.view.noteMove(wire, sender, clock.now());
    if (refused) {
      refusedMoves(refused, `refused ${refused} from ${name}`);
      return;
    }
    state.relay(room, wire);
  });

  socket.on('received action', () => {});

  // The server's turn clock, for the two players of a running room only.
  const clockOf = () => {
    const room = roomOf();
    if (!room || room.ended || room.members.length !== 2) return undefined;
    if (!room.clock) {
      const players = room.members.map((m) => m.data.account.username);
      const emit = (event, ...args) => {
        if (event === 'timeBankOut') room.view.timeLoser = args[0];
        state.tell(room, event, ...args);
      };
      room.clock = new TurnClock(players, emit, clock, context.options.turnClock);
    }
    return room.clock;
  };
  const clockEvent = (event, run) => socket.on(event, () => {
    const clock = clockOf();
    if (!clock) return log(`refused "${event}" from ${name}, who is in no two-player match`);
    run(clock);
  });
  clockEvent('start timer', (clock) => clock.start(name));
  clockEvent('pause timer', (clock) => clock.pause());
  clockEvent('resume timer', (clock) => clock.resume());
  clockEvent('start timer bank', (clock) => clock.startBank(name));
  clockEvent('force timer bank', (clock) => clock.forceBank(name));

  socket.on('surrender', () => {
    const room = roomOf();
    if (!room || room.ended) return;
    room.surrenderedBy = socket;
    state.tell(room, 'Surrender', name);
  });

  socket.on('end game', (word) => {
    const room = roomOf();
    if (!room || room.ended) return;
    if (!state.hosts(socket)) {
      log(`refused "end game" from ${name}, who does not host ${room.name}`);
      return;
    }
    if (typeof word !== 'string' || !Object.hasOwn(MIRROR, word)) {
      log(`refused "end game" with ${quote(word)}`);
      return;
    }
    const { at, refused } = state.resultAt(room, word, socket);
    if (refused) {
      log(`refused "end game" ${quote(word)} from ${name} in ${room.name}: ${refused}`);
      return;
    }
    if (at === 'now') return finish(room, word);
    // The other player's bank is said to be out before the server's clock sees it run out: the
    // result waits for that clock.
    if (room.heldResult) return;
    log(`"end game" ${quote(word)} of ${room.name} waits for the server's clock`);
    room.heldResult = clock.setTimeout(() => {
      room.heldResult = undefined;
      if (!room.ended) finish(room, word);
    }, at - clock.now());
  });

  // A reconnection is a new socket: the room its "resync" names was left at the drop, or lost
  // with a restart of the server. That match cannot go on, so it ends like a lost connection.
  socket.on('resync', (data) => {
    const named = data && typeof data === 'object' && typeof data.room === 'string' ? data.room : '';
    if (!named) return;
    log(`resync of ${name} names ${quote(named)}, which this server no longer holds: the match ends`);
    socket.emit('real disconnect');
  });

  socket.on('disconnect', () => {
    leaveQueue();
    if (socket.data.room) leaveRoom(socket);
    if (state.online.get(name) === socket) state.online.delete(name);
  });
}

module.exports = { register };
