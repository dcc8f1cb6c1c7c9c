'use strict';
// The rooms of matches, shared by the socket events (socket/rooms.js, socket/matchstart.js,
// socket/social.js) and the routes that confirm what a match did (rest/missions.js): who waits,
// who is online, each room's members and the server's own view of its match, its end with the
// result the server accepts and the rewards it pays.
const { MatchView } = require('./matchview');

const MACHINE = 'Machine';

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
// clock (domain/matchview.js). Answers 'now', a time to wait for, or undefined.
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

// One per server (context.rooms): the waiting requests per room type, the rooms, the players
// online, and what opens, relays to, ends and leaves a room (a friend challenge opens its room
// here too, socket/social.js).
function createRooms(context) {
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
  const state = { waiting: new Map(), rooms: new Map(), online: new Map(), nextRoom: 1, clock, q, relayWatchers: [] };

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

  // Each member still in the room gets the event.
  state.tell = (room, event, ...args) => {
    for (const member of room.members) if (member.data.room === room.name) member.emit(event, ...args);
  };

  // A move both members get, then whoever watches the relay (the test hooks, socket/testing.js).
  state.relay = (room, wire) => {
    state.tell(room, 'Opponent sent action', wire);
    for (const watch of state.relayWatchers) watch(room, wire);
  };

  // The started room the account plays in now, not ended.
  state.playing = (accountId) => {
    for (const room of state.rooms.values()) {
      if (room.started && !room.ended && room.members.some((m) => m.data.account.id === accountId)) return room;
    }
    return undefined;
  };

  return state;
}

module.exports = { createRooms, MIRROR, MACHINE, resultAt };
