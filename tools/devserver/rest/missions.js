'use strict';
// Missions: each account's assigned missions and their progress, counted by the server. A progress
// post is confirmed against what the server saw: a play by a started room of the mission's kind, a
// win by an ended room the player won, an in-match event by a live room on the player's turn; each
// room counts once per play or win mission. In a room against the computer, whose moves all come
// from the player's client, plays and events count only once the room ends with a result the
// server accepted (they are held until then, and dropped with a room that ends without one). The
// server pays a mission's reward when it completes.
const express = require('express');
const { quote } = require('../logline');
const { text, int } = require('../input');

const schema = `
CREATE TABLE IF NOT EXISTS missions_assigned (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  mision_code TEXT NOT NULL,
  rule TEXT NOT NULL,
  trigger TEXT NOT NULL,
  reward_type TEXT NOT NULL,
  reward INTEGER NOT NULL,
  target INTEGER NOT NULL,
  term TEXT NOT NULL,
  in_one_match INTEGER NOT NULL DEFAULT 0,
  progress_counter INTEGER NOT NULL DEFAULT 0,
  match_room TEXT,
  counted_rooms TEXT NOT NULL DEFAULT '[]',
  UNIQUE (account_id, mision_code)
);
`;

// What a new account is assigned: its code names its localised text.
const CATALOGUE = [
  { code: 'M_WIN1', rule: 'Win 1 match', trigger: 'win_match', reward_type: 'Credits', reward: 50, target: 1, term: 'D' },
  { code: 'M_PLAY5', rule: 'Play 5 PVP Matches', trigger: 'play_pvp', reward_type: 'Credits', reward: 100, target: 5, term: 'D' },
  { code: 'M_KILL10', rule: 'Kill 10 cards', trigger: 'kill', reward_type: 'DNA', reward: 5, target: 10, term: 'D' },
  { code: 'M_MOVE20', rule: 'Move 20 different cards', trigger: 'move', reward_type: 'Credits', reward: 80, target: 20, term: 'D' },
  { code: 'M_REVIVE3', rule: 'Restore 3 cards', trigger: 'restore', reward_type: 'Carbon', reward: 1, target: 3, term: 'W' },
  { code: 'M_FREEZE5', rule: 'Freeze 5 cards', trigger: 'freeze', reward_type: 'Credits', reward: 60, target: 5, term: 'W' },
  { code: 'M_SWAP5', rule: 'Swap 5 cards', trigger: 'swap', reward_type: 'Credits', reward: 60, target: 5, term: 'W' },
  { code: 'M_WIN3', rule: 'Win 3 PVP Matches', trigger: 'win_pvp', reward_type: 'DNA', reward: 10, target: 3, term: 'W' },
];

const PVP = new Set(['casual', 'ranked']);
const PLAYS = { play_pvp: (type) => PVP.has(type), play_ai: (type) => type === 'ai' };
const WINS = { win_pvp: (type) => PVP.has(type), win_ai: (type) => type === 'ai', win_match: () => true };
const EVENTS = new Set(['restore', 'kill', 'change', 'swap', 'freeze', 'protect', 'remove', 'move',
  'place_roundEffect', 'place_lastingEffect']);
const REWARD_TYPES = new Set(['DNA', 'Credits', 'Carbon']);

// The answer codes: the client counts 5 and 10.
const CODE = { counted: 5, completed: 10, notConfirmed: 3, closed: 4 };

function seeding(db) {
  db.exec(schema);
  const accountId = db.prepare('SELECT id FROM accounts WHERE username = ?');
  const clear = db.prepare('DELETE FROM missions_assigned WHERE account_id = ?');
  const insert = db.prepare(`INSERT INTO missions_assigned (account_id, mision_code, rule, trigger, reward_type, reward, target, term,
    in_one_match, progress_counter) VALUES (@account, @code, @rule, @trigger, @reward_type, @reward, @target, @term, @in_one_match, @progress)`);
  // Replaces a user's missions with these ({code, rule, trigger, reward_type, reward, target, term, in_one_match, progress}).
  return db.transaction((username, missions) => {
    const account = accountId.get(username);
    if (!account) return false;
    clear.run(account.id);
    for (const m of missions) {
      insert.run({
        account: account.id, code: text(m.code), rule: text(m.rule), trigger: text(m.trigger), reward_type: text(m.reward_type, 'Credits'),
        reward: int(m.reward, 0), target: Math.max(1, int(m.target, 1)), term: text(m.term, 'D'), in_one_match: m.in_one_match ? 1 : 0,
        progress: int(m.progress, 0),
      });
    }
    return true;
  });
}

function router(context) {
  const { db, auth, log } = context;
  db.exec(schema);
  const q = {
    assigned: db.prepare('SELECT * FROM missions_assigned WHERE account_id = ? ORDER BY id'),
    mission: db.prepare('SELECT * FROM missions_assigned WHERE account_id = ? AND mision_code = ?'),
    assign: db.prepare(`INSERT OR IGNORE INTO missions_assigned (account_id, mision_code, rule, trigger, reward_type, reward, target, term)
      VALUES (?, ?, ?, ?, ?, ?, ?, ?)`),
    count: db.prepare('UPDATE missions_assigned SET progress_counter = ?, match_room = ?, counted_rooms = ? WHERE id = ?'),
    credits: db.prepare('UPDATE accounts SET common_currency = common_currency + ? WHERE id = ?'),
    dna: db.prepare('UPDATE accounts SET premium_currency = premium_currency + ? WHERE id = ?'),
    packs: db.prepare(`INSERT INTO account_packs (packages, account_id) VALUES (?, ?)
      ON CONFLICT (account_id) DO UPDATE SET packages = packages + excluded.packages`),
  };
  const assignCatalogue = db.transaction((accountId) => {
    for (const m of CATALOGUE) q.assign.run(accountId, m.code, m.rule, m.trigger, m.reward_type, m.reward, m.target, m.term);
  });
  const pay = { Credits: q.credits, DNA: q.dna, Carbon: q.packs };

  const serverTime = () => new Date((context.options.clock?.now ?? Date.now)()).toISOString().replace('T', ' ').slice(0, 19);
  const record = (m, now) => ({
    name: m.mision_code, id: m.id, mision_code: m.mision_code, rule: m.rule, reward_type: m.reward_type, reward: m.reward,
    progress_counter: m.progress_counter, target: m.target, term: m.term, day: now.slice(0, 10), trigger: m.trigger,
    server_time: now, in_one_match: m.in_one_match, completed: m.progress_counter >= m.target,
  });

  const liveRoomOf = (account) => context.rooms.playing(account.id);
  // What the post counts for, or why not: { room, once, held } or { refusal }; held: the live
  // computer room whose accepted end it waits for.
  const confirm = (account, mission, value, counted) => {
    const trigger = mission.trigger;
    if (value !== 1) return { refusal: 'only one at a time counts' };
    if (PLAYS[trigger]) {
      const room = liveRoomOf(account);
      if (!room || !PLAYS[trigger](room.type)) return { refusal: 'no match of that kind is being played' };
      if (counted.includes(room.name)) return { refusal: 'that match counted already' };
      return { room: room.name, once: true, held: room.view.computer ? room : undefined };
    }
    if (WINS[trigger]) {
      const win = context.matchLedger?.winsOf(account.id).find((e) => WINS[trigger](e.type) && !counted.includes(e.room));
      if (!win) return { refusal: 'no won match to count' };
      return { room: win.room, once: true };
    }
    if (EVENTS.has(trigger)) {
      const room = liveRoomOf(account);
      if (!room) return { refusal: 'not in a match' };
      if (room.view.computer) return { room: room.name, once: false, held: room };
      if (room.view.turnOwner !== account.username) return { refusal: 'not the player\'s turn' };
      return { room: room.name, once: false };
    }
    return { refusal: 'the server cannot confirm this mission' };
  };

  // One step of the mission for the room found: [answer code, message].
  const count = (account, mission, found) => {
    const counted = JSON.parse(mission.counted_rooms);
    if (mission.progress_counter >= mission.target) return [CODE.closed, 'mission already completed'];
    if (found.once && counted.includes(found.room)) return [CODE.notConfirmed, 'that match counted already'];
    // A one-match mission starts again in every match.
    const start = mission.in_one_match && mission.match_room !== found.room ? 0 : mission.progress_counter;
    const now = Math.min(start + 1, mission.target);
    if (found.once) counted.push(found.room);
    q.count.run(now, found.room, JSON.stringify(counted.slice(-50)), mission.id);
    if (now < mission.target) return [CODE.counted, 'progress saved'];
    if (REWARD_TYPES.has(mission.reward_type)) pay[mission.reward_type].run(mission.reward, account.id);
    return [CODE.completed, 'mission completed'];
  };

  // Posts of live computer rooms, by room: [{ account, code, found }].
  const held = new WeakMap();
  const progress = db.transaction((account, mission, value) => {
    // A completed one-match mission's own total is accepted at the match's end and changes nothing.
    if (mission.progress_counter >= mission.target) {
      return value === mission.target && mission.in_one_match ? [CODE.completed, 'completed'] : [CODE.closed, 'mission already completed'];
    }
    const found = confirm(account, mission, value, JSON.parse(mission.counted_rooms));
    if (found.refusal) return [CODE.notConfirmed, found.refusal];
    if (!found.held) return count(account, mission, found);
    if (!held.has(found.held)) held.set(found.held, []);
    held.get(found.held).push({ account, code: mission.mision_code, found: { room: found.room, once: found.once } });
    return [CODE.counted, 'counted once the match ends'];
  });

  // A computer room ended with a result: its held posts count now, in the order they came.
  context.rooms.finishWatchers.push(db.transaction((room) => {
    for (const post of held.get(room) ?? []) {
      const mission = q.mission.get(post.account.id, post.code);
      if (!mission) continue;
      const [, message] = count(post.account, mission, post.found);
      log(`${post.account.username} mission ${quote(post.code)} of ${room.name}, counted at its end: ${message}`);
    }
    held.delete(room);
  }));

  const r = express.Router();
  const answer = (res, code, message) => res.type('application/json').send(JSON.stringify({ response: { code, message } }));

  r.get('/misions/assigned/:username', auth.requireSelf, (req, res) => {
    if (q.assigned.all(req.account.id).length === 0) assignCatalogue(req.account.id);
    const now = serverTime();
    res.type('application/json').send(JSON.stringify(q.assigned.all(req.account.id).map((m) => record(m, now))));
  });

  r.post('/misions/:username/:code/:value', auth.requireSelf, (req, res) => {
    const mission = q.mission.get(req.account.id, req.params.code);
    if (!mission) return answer(res, CODE.closed, 'no such mission');
    const value = /^\d{1,6}$/.test(req.params.value) ? Number(req.params.value) : -1;
    const [code, message] = progress(req.account, mission, value);
    log(`${req.account.username} mission ${quote(mission.mision_code)} +${value}: ${message}`);
    answer(res, code, message);
  });

  return r;
}

module.exports = { router, seeding, CATALOGUE };
