'use strict';
// Rooms of a match: pairing two room requests of one type (the waiting player hosts), "ai" rooms
// of one player, the relay of every move to both players in order, surrender, the end of a match
// with the result the server computes, and a member's drop. A match has started once a member
// reports the "InMatch" status.
const { quote } = require('../logline');
const { TurnClock } = require('./turnclock');
const { MatchView } = require('./matchview');
const { rateBound } = require('./guard');
const { relayedSkins } = require('./skins');

const ROOM_TYPES = new Set(['casual', 'ranked', 'ai']);
const MACHINE = 'Machine';
const MAX_STATUS = 32;
// Moves one socket may send in a second: a whole match is a few hundred, and the computer's
// moves come through the player's socket as well.
const MOVES_PER_SECOND = 1000;

// Result words from the host's side, with the other player's word.
const MIRROR = {
  normalWin: 'normalDefeat', normalDefeat: 'normalWin', tie: 'tie', timeWin: 'timeDefeat', timeDefeat: 'timeWin',
  surrenderWin: 'surrenderDefeat', surrenderDefeat: 'surrenderWin',
};

// What a match is worth by its outcome; only ranked matches move the rating.
const REWARDS = {
  win: { mmr: 20, common_currency: 30, experience: 120 },
  tie: { mmr: 0, common_currency: 15, experience: 80 },
  defeat: { mmr: -20, common_currency: 10, experience: 50 },
};

// The experience total at which a player of a level reaches the next one: the client's level curve,
// five bands of quadratic growth.
function experienceToNextLevel(level) {
  if (level < 0 || level > 100) return 0;
  if (level <= 19) return 50 * (level + 1) * (level + 2);
  const band = (start, base, step, growth) => {
    const m = level - start;
    return base + step * m + growth * m * (m + 1);
  };
  if (level <= 39) return band(19, 21000, 2000, 75);
  if (level <= 59) return band(39, 92500, 5000, 125);
  if (level <= 79) return band(59, 245000, 10000, 200);
  return band(79, 529000, 18000, 250);
}

function levelAfter(level, experience) {
  let next = level;
  while (next < 100 && experience >= experienceToNextLevel(next)) next += 1;
  return next;
}

// A result is accepted only for a match the server saw end that way: played through its turns to
// the game's end, given up by a surrender, or out of time by the loser's own word or the server's
// clock (socket/matchview.js). Answers 'now', a time to wait for, or undefined.
const SURRENDER_WORDS = new Set(['surrenderWin', 'surrenderDefeat']);
const TIME_WORDS = new Set(['timeWin', 'timeDefeat']);

function resultAt(room, word, reporter, now) {
  if (SURRENDER_WORDS.has(word)) {
    if (!room.surrenderedBy) return undefined;
    return (room.surrenderedBy === reporter) === (word === 'surrenderDefeat') ? 'now' : undefined;
  }
  if (TIME_WORDS.has(word)) {
    if (!room.started) return undefined;
    const own = reporter.data.account.username;
    return room.view.timeResultAt(word === 'timeDefeat' ? own : room.view.otherThan(own), now);
  }
  return room.view.playedToEnd ? 'now' : undefined;
}

function outcomeOf(word) {
  if (word === 'tie') return 'tie';
  return word.endsWith('Win') ? 'win' : 'defeat';
}

// One state per server: the waiting requests per room type, the rooms, the players online, the
// statements, and what ends, opens and leaves a room (a friend challenge opens its room here too,
// socket/social.js).
const states = new WeakMap();
function stateFor(context) {
  let state = states.get(context);
  if (state) return state;
  const { db, log } = context;
  // Tests run the rooms' time on a clock of their own.
  const clock = context.options.clock ?? { now: Date.now, setTimeout, clearTimeout };
  const q = {
    addRewards: db.prepare(
      'UPDATE accounts SET mmr = mmr + ?, common_currency = common_currency + ?, experience = experience + ? WHERE id = ?'),
    progress: db.prepare('SELECT level, experience FROM accounts WHERE id = ?'),
    setLevel: db.prepare('UPDATE accounts SET level = ? WHERE id = ?'),
    account: db.prepare(`SELECT a.username, a.mmr, a.level, a.selected_avatar,
        s.id AS syndicate_id, s.name AS syndicate_name, s.tag AS syndicate_tag
      FROM accounts a LEFT JOIN syndicate_members m ON m.account_id = a.id LEFT JOIN syndicates s ON s.id = m.syndicate_id
      WHERE a.id = ?`),
    friendsOf: db.prepare(
      'SELECT accounts.username FROM friendships JOIN accounts ON accounts.id = friendships.friend_id WHERE friendships.account_id = ?'),
  };
  state = { waiting: new Map(), rooms: new Map(), online: new Map(), nextRoom: 1, clock, q };

  const reward = (account, gains) => {
    q.addRewards.run(gains.mmr, gains.common_currency, gains.experience, account.id);
    const now = q.progress.get(account.id);
    if (now) q.setLevel.run(levelAfter(now.level, now.experience), account.id);
  };

  // A status reaches the member's friends by the server's own records, each once; the friend
  // list the client sends along is not trusted.
  state.setStatus = (member, status) => {
    member.data.status = status;
    for (const { username } of q.friendsOf.all(member.data.account.id)) {
      const other = state.online.get(username);
      if (other && other !== member) other.emit('set other player status', member.data.account.username, status);
    }
  };

  state.roomOf = (socket) => state.rooms.get(socket.data.room);
  // The host deals the decks ("send cards") and reports the result ("end game"): the player who
  // waited for a room, the challenger of a friend match, the only player of an "ai" room.
  state.hosts = (socket) => state.roomOf(socket)?.host === socket;

  const closeClocks = (room) => {
    room.clock?.close();
    if (room.heldResult !== undefined) clock.clearTimeout(room.heldResult);
    room.heldResult = undefined;
  };

  // Ends the room: each member still there gets "End Game" from its own side, and its rewards.
  state.finish = (room, hostWord) => {
    room.ended = true;
    closeClocks(room);
    for (const member of room.members) {
      const word = member === room.host ? hostWord : MIRROR[hostWord];
      const gains = { ...REWARDS[outcomeOf(word)] };
      if (room.type !== 'ranked') gains.mmr = 0;
      reward(member.data.account, gains);
      context.matchLedger?.noteEnded(room.name, room.type, member.data.account.id, outcomeOf(word));
      if (member.connected) {
        member.emit('End Game', JSON.stringify({ result: word, matchType: room.type, ...gains }));
        state.setStatus(member, 'MatchEnded');
      }
    }
    // The host may now upload this match's record, once.
    const guest = room.members.find((member) => member !== room.host);
    const guestName = guest ? guest.data.account.username : room.type === 'ai' ? MACHINE : undefined;
    if (guestName)
      context.endedRooms?.noteEnded(room.name, room.host.data.account.username.toLowerCase(), guestName.toLowerCase());
    log(`room ${room.name} ended: ${hostWord}`);
  };

  // members: the host first; decks: the card list text the deck rules accepted of each member, in
  // the same order (none in an "ai" room), which the host's deal must hold.
  state.openRoom = (type, members, decks = []) => {
    const room = {
      name: `room-${state.nextRoom++}`, type, members, host: members[0], decks, dealt: false,
      started: false, ended: false, surrenderedBy: undefined,
      view: new MatchView(members.map((m) => m.data.account.username), { computer: type === 'ai', bankSeconds: context.options.turnClock?.bank }),
      heldResult: undefined,
    };
    state.rooms.set(room.name, room);
    for (const member of members) {
      if (member.data.room) state.leaveRoom(member);
      member.data.room = room.name;
    }
    return room;
  };

  // A member leaves: a running match ends for the one who stays, as a win by surrender.
  state.leaveRoom = (member) => {
    const room = state.roomOf(member);
    member.data.room = undefined;
    if (!room) return;
    const stayer = room.members.find((m) => m !== member && m.connected && m.data.room === room.name);
    // A server shutting down cuts its matches without results: nobody left them.
    if (!room.ended && stayer && !context.shuttingDown) {
      stayer.emit('other player disconnected');
      // Once the match has started, the one who stays wins it by surrender.
      if (room.started) state.finish(room, room.host === stayer ? 'surrenderWin' : 'surrenderDefeat');
    }
    room.ended = true;
    closeClocks(room);
    if (!room.members.some((m) => m.data.room === room.name)) state.rooms.delete(room.name);
  };

  // A match that cannot start ends without a result: no rewards, no record. Each member's start
  // ends as when the other player leaves before the match (the only such word the client has).
  state.abandon = (room) => {
    room.ended = true;
    closeClocks(room);
    for (const member of room.members) {
      if (member.data.room !== room.name) continue;
      member.data.room = undefined;
      if (member.connected) member.emit('other player disconnected');
    }
    state.rooms.delete(room.name);
    log(`room ${room.name} ended without a match`);
  };

  // A player leaves the queue of every room type.
  state.leaveQueue = (player) => {
    for (const [type, waiting] of state.waiting) if (waiting.socket === player) state.waiting.delete(type);
  };

  states.set(context, state);
  return state;
}

function text(value) {
  return typeof value === 'string' ? value : (typeof value === 'number' && Number.isFinite(value) ? String(value) : '');
}

// The player as the other member of the room sees it. Who the player is (rating, level, avatar,
// syndicate) comes from the server's own records, never from what the client claims; the client
// names only what it brings to this match, and of its skins only those the account has equipped.
function profileOf(account, data, communitySkins) {
  return {
    name: account.username,
    avatar: String(account.selected_avatar),
    mmr: account.mmr,
    level: String(account.level),
    cards: text(data.cards),
    faction: text(data.faction),
    communitySkins,
    syndicateChat: account.syndicate_name ?? '',
    syndicateID: account.syndicate_id ?? 0,
    syndicateTag: account.syndicate_tag ?? '',
  };
}

function register(socket, context) {
  // Test hooks: once per server run, after that many relayed moves the player of a room against the
  // computer sent under its own name, it also gets a move no client can read (the client's failure
  // handling). The computer's moves do not count, and the player's first card drag must have come:
  // who starts is random, the player's clock moves come at the machine's pace, and the failure
  // should come after the player has had a turn of its own.
  const injectBadMove = (room, sender, wire) => {
    const after = context.options.testHooks ? context.options.injectBadMoveAfter : 0;
    if (!(after > 0) || context.badMoveInjected || room.type !== 'ai' || sender === MACHINE) return;
    room.relayedMoves = (room.relayedMoves || 0) + 1;
    if (wire.split('/')[1] === 'CommDrag') room.playerDragged = true;
    if (room.relayedMoves < after || !room.playerDragged) return;
    context.badMoveInjected = true;
    context.log(`injected a bad move into ${room.name}`);
    for (const member of room.members) if (member.data.room === room.name) member.emit('Opponent sent action', `${MACHINE}/CommDragConsequence/not-a-card`);
  };
  const { log } = context;
  const state = stateFor(context);
  const { clock, finish, openRoom, leaveRoom, setStatus } = state;
  const name = socket.data.account.username;
  state.online.set(name, socket);
  // Read at each room request: the rewards of earlier matches change it.
  const accountNow = () => state.q.account.get(socket.data.account.id);
  const leaveQueue = () => state.leaveQueue(socket);
  const roomOf = () => state.roomOf(socket);

  const openAIRoom = () => {
    leaveQueue();
    openRoom('ai', [socket]);
    socket.emit('joined ai room');
  };

  socket.on('player requestRoom', (data) => {
    if (!data || typeof data !== 'object' || data.name !== name) {
      log(`refused "player requestRoom" for another player from ${name}`);
      return;
    }
    const type = data.roomType;
    if (!ROOM_TYPES.has(type)) {
      log(`refused "player requestRoom" with room type ${quote(type)}`);
      return;
    }
    if (type === 'ai') return openAIRoom();
    // A match between two people takes only a deck the account may play; a lesson's deck against
    // the computer holds cards no player owns.
    const verdict = context.deckRules.check(socket.data.account.id, context.deckRules.idsOf(text(data.cards), '/'), { complete: true });
    if (!verdict.valid) {
      log(`refused "player requestRoom" from ${name}: ${verdict.reason}`);
      return;
    }
    leaveQueue();
    const profile = profileOf(accountNow(), data, relayedSkins(context, socket.data.account, 'player requestRoom', data.communitySkins));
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

  socket.on('request ai room', openAIRoom);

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
    if (room && data.status === 'InMatch') room.started = true;
  });

  const movesPerSecond = context.options.movesPerSecond ?? MOVES_PER_SECOND;
  const moveBound = rateBound(movesPerSecond, () => log(`dropped moves from ${name}: more than ${movesPerSecond} in a second`), clock.now);
  socket.on('send action', (wire) => {
    if (!moveBound()) return;
    const room = roomOf();
    if (typeof wire !== 'string' || !room || room.ended) return;
    const sender = wire.split('/', 1)[0];
    if (sender !== name && !(sender === MACHINE && room.type === 'ai')) {
      log(`refused a move of ${quote(sender)} from ${name}`);
      return;
    }
    const refused = room.view.noteMove(wire, sender, clock.now());
    if (refused) {
      log(`refused ${refused} from ${name}`);
      return;
    }
    for (const member of room.members) if (member.data.room === room.name) member.emit('Opponent sent action', wire);
    injectBadMove(room, sender, wire);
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
        for (const member of room.members) if (member.data.room === room.name) member.emit(event, ...args);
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
    for (const member of room.members) if (member.data.room === room.name) member.emit('Surrender', name);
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
    const at = resultAt(room, word, socket, clock.now());
    if (at === undefined) {
      log(`refused "end game" ${quote(word)} from ${name}: ${room.name} was not seen to end that way`);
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

module.exports = { register, stateFor };
