'use strict';
// The rooms of matches, shared by the socket events (socket/rooms.js, socket/matchstart.js,
// socket/social.js) and the routes that confirm what a match did (rest/missions.js): who waits,
// who is online, each room's members and the server's own view of its match, its end with the
// result the server accepts and the rewards it pays.
const { MatchView, MACHINE, TURNS_PER_MATCH } = require('./matchview');
const { createWindowCount } = require('./windowcount');

// The shortest time eight rounds against the computer take: every turn draws a community card,
// an animation of 80 ticks (1.6 s at 50 ticks a second), so sixteen turns take over 25 s, and over
// 17 s at the fastest speed the client plays (the test mode's 1.5). A computer room's result
// before this time after the room opened is refused. The clients of integration tests run on a
// virtual clock, faster than the server's: with the test hooks it is off unless given.
const SHORTEST_COMPUTER_MATCH_SECONDS = 15;
// The results whose credits and experience an account is paid in an hour; later ones in that hour
// end their room as usual but pay nothing. A match takes minutes: a player at a human pace
// stays well below it.
const PAID_RESULTS_PER_HOUR = 30;
const HOUR_MS = 3600 * 1000;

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
// the game's end (against the computer, no sooner than eight rounds can take), given up by a
// surrender, or out of time by the loser's own word or the server's clock (domain/matchview.js).
// Answers { at: 'now' or a time to wait for } or { refused: why }.
const SURRENDER_WORDS = new Set(['surrenderWin', 'surrenderDefeat']);
const TIME_WORDS = new Set(['timeWin', 'timeDefeat']);
const NOT_SEEN = { refused: 'the match was not seen to end that way' };

function resultAt(room, word, reporter, now, shortestComputerMatchMs) {
  if (SURRENDER_WORDS.has(word)) {
    if (!room.surrenderedBy) return NOT_SEEN;
    return (room.surrenderedBy === reporter) === (word === 'surrenderDefeat') ? { at: 'now' } : NOT_SEEN;
  }
  if (TIME_WORDS.has(word)) {
    if (!room.started || room.view.computer) return NOT_SEEN;
    const own = reporter.data.account.username;
    const at = room.view.timeResultAt(word === 'timeDefeat' ? own : room.view.otherThan(own), now);
    return at === undefined ? NOT_SEEN : { at };
  }
  if (!room.view.playedToEnd) return NOT_SEEN;
  // A lesson of fewer rounds may end as much sooner.
  const shortest = shortestComputerMatchMs * room.view.turnsPerMatch / TURNS_PER_MATCH;
  if (room.view.computer && now - room.openedAt < shortest) {
    return { refused: `it came ${Math.round((now - room.openedAt) / 1000)} s after the room opened, sooner than its rounds take` };
  }
  return { at: 'now' };
}

// The record fields of a result and a room type, as the client's record numbers them.
const RESULT_NUMBER = { normalWin: 0, normalDefeat: 1, tie: 2, timeWin: 3, timeDefeat: 4, surrenderWin: 5, surrenderDefeat: 6 };
const TYPE_NUMBER = { casual: 0, ranked: 1, friendMatch: 2, ai: 3 };
// A deck's faction as a record numbers it ("01-..." is 0), or undefined for no deck.
const factionNumber = (cards) => (/^0[1-4]-/.test(cards ?? '') ? Number(cards.slice(0, 2)) - 1 : undefined);

function outcomeOf(word) {
  if (word === 'tie') return 'tie';
  return word.endsWith('Win') ? 'win' : 'defeat';
}

// The profile's counters (match_stats, read by rest/playerdata.js and rest/profileinfo.js) hold
// the casual and ranked matches, by result, kind and the faction of the player's own deck.
const COUNTED_KINDS = new Set(['casual', 'ranked']);
const COUNTER_RESULT = { win: 'win', defeat: 'lose', tie: 'tie' };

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
    countResult: db.prepare(`INSERT INTO match_stats (account_id, counter, value) VALUES (?, ?, 1)
      ON CONFLICT (account_id, counter) DO UPDATE SET value = value + 1`),
    account: db.prepare(`SELECT a.username, a.mmr, a.level, a.selected_avatar,
        s.id AS syndicate_id, s.name AS syndicate_name, s.tag AS syndicate_tag
      FROM accounts a LEFT JOIN syndicate_members m ON m.account_id = a.id LEFT JOIN syndicates s ON s.id = m.syndicate_id
      WHERE a.id = ?`),
    friendsOf: db.prepare(
      'SELECT accounts.username FROM friendships JOIN accounts ON accounts.id = friendships.friend_id WHERE friendships.account_id = ?'),
  };
  const shortestSeconds = context.options.shortestComputerMatchSeconds ??
    (context.options.testHooks ? 0 : SHORTEST_COMPUTER_MATCH_SECONDS);
  const state = {
    waiting: new Map(), rooms: new Map(), online: new Map(), nextRoom: 1, clock, q, relayWatchers: [], finishWatchers: [],
    shortestComputerMatchMs: shortestSeconds * 1000,
  };
  const paidPerHour = context.options.paidResultsPerHour ?? PAID_RESULTS_PER_HOUR;
  // Whether the account may still be paid for a result this hour; counts the one it is paid for.
  const paid = createWindowCount({ limit: paidPerHour, windowMs: HOUR_MS, now: clock.now });
  const mayBePaid = (accountId) => paid.take(accountId);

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

  // A player whose syndicate changed at the server (accepted, removed, made leader, or a leader
  // with a new join request) hears the syndicate they belong to now, 0 for none, while online.
  state.tellSyndicate = (username, syndicateId) => {
    const member = state.online.get(username);
    if (member?.connected) member.emit('syndicate changed', syndicateId);
  };

  state.roomOf = (socket) => state.rooms.get(socket.data.room);
  // The host deals the decks ("send cards") and reports the result ("end game"): the player who
  // waited for a room, the challenger of a friend match, the only player of an "ai" room.
  state.hosts = (socket) => state.roomOf(socket)?.host === socket;
  // Whether the host's result word may end the room now (resultAt above).
  state.resultAt = (room, word, reporter) => resultAt(room, word, reporter, clock.now(), state.shortestComputerMatchMs);

  const closeClocks = (room) => {
    room.clock?.close();
    if (room.heldResult !== undefined) clock.clearTimeout(room.heldResult);
    room.heldResult = undefined;
  };

  // The result the server decided, in the member's counters (the deck of each member is the one
  // the deck rules checked for the room).
  const countResult = (room, member, word) => {
    if (!COUNTED_KINDS.has(room.type)) return;
    const deck = room.decks[room.members.indexOf(member)];
    const faction = context.deckRules.factionOf(context.deckRules.idsOf(deck ?? '', '/'));
    if (faction) q.countResult.run(member.data.account.id, `${COUNTER_RESULT[outcomeOf(word)]}_${room.type}_${faction}`);
  };

  // Ends the room: each member still there gets "End Game" from its own side, its rewards and its
  // counters, and is in no room after it (free for the next match or a friend's challenge).
  state.finish = (room, hostWord) => {
    room.ended = true;
    closeClocks(room);
    for (const member of room.members) {
      const word = member === room.host ? hostWord : MIRROR[hostWord];
      countResult(room, member, word);
      const gains = { ...REWARDS[outcomeOf(word)] };
      if (room.lessonCredits > 0 && outcomeOf(word) === 'win') gains.common_currency = room.lessonCredits;
      // A surrender (or a drop) before the first turn ended decides no rating.
      if (room.type !== 'ranked' || (SURRENDER_WORDS.has(hostWord) && room.view.turnEnds === 0)) gains.mmr = 0;
      if (!mayBePaid(member.data.account.id)) {
        log(`${member.data.account.username} is paid nothing for ${room.name}: ${paidPerHour} results paid in the last hour`);
        gains.common_currency = 0;
        gains.experience = 0;
      }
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
    if (guestName) {
      context.endedRooms?.noteEnded(room.name, room.host.data.account.username.toLowerCase(), guestName.toLowerCase(), {
        winner: outcomeOf(hostWord) === 'win' ? 1 : 0, game_number: RESULT_NUMBER[hostWord], game_type_number: TYPE_NUMBER[room.type],
        faction_number_fp: factionNumber(room.decks[0]), faction_number_sp: factionNumber(room.decks[1]),
        game_time: Math.max(0, Math.round((clock.now() - (room.startedAt ?? room.openedAt)) / 1000)),
      });
    }
    for (const member of room.members) if (member.data.room === room.name) member.data.room = undefined;
    state.rooms.delete(room.name);
    log(`room ${room.name} ended: ${hostWord}`);
    for (const watch of state.finishWatchers) watch(room);
  };

  // members: the host first; decks: the card list text the deck rules accepted of each member, in
  // the same order (none in an "ai" room), which the host's deal must hold.
  state.openRoom = (type, members, decks = []) => {
    const room = {
      name: `room-${state.nextRoom++}`, type, members, host: members[0], decks, dealt: false,
      started: false, ended: false, surrenderedBy: undefined, openedAt: clock.now(),
      view: new MatchView(members.map((m) => m.data.account.username), { computer: type === 'ai', bankSeconds: context.options.turnClock?.bank }),
      heldResult: undefined,
      lessonCredits: 0,  // a lesson's promised credits, paid instead of a win's (socket/rooms.js)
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

  // Whoever watches the relay (the test hooks, socket/testing.js) or the end of rooms with a
  // result (rest/missions.js) pushes a function (room, wire) or (room) to these.
  // A move both members get, then whoever watches the relay.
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

module.exports = { createRooms, MIRROR, MACHINE, SHORTEST_COMPUTER_MATCH_SECONDS, PAID_RESULTS_PER_HOUR };
