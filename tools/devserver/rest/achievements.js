'use strict';
// Achievement progress: the counter of each unlocked achievement, kept by the server. A save names
// an achievement of the client's table (assets/data/achievements.json) and is kept at most at that
// achievement's target; the highest saved counter stays. A counter moves only as far as what the
// server saw supports: "Search Match" by one for each room request it took, every other trigger by
// at most what one match can bring for each match of the account that ended since (of the right
// outcome where the trigger names one), each match counted once per achievement. A "Search Match"
// save ahead of its requests (they come over the socket, the save over REST) waits for them; a save
// made as a match ends, ahead of the server's end of that room, waits for that end.
const fs = require('node:fs');
const express = require('express');
const { quote } = require('../logline');
const { dataFile } = require('../domain/catalogue');

const TABLE = dataFile('achievements.json');

const schema = `
CREATE TABLE IF NOT EXISTS achievement_progress (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  achievement_code TEXT NOT NULL,
  progress_counter INTEGER NOT NULL,
  PRIMARY KEY (account_id, achievement_code)
);
`;

// What one match can bring a trigger at most (more than a match of eight rounds plays), and the
// outcome a match must have had; a trigger not named here reaches its target in one match.
const PER_MATCH = {
  'Use any afterlife card': { most: 16 },
  'Played Veravudare Card': { most: 16 },
  'Played Razorcorp Card': { most: 16 },
  'Played Shadowcell Card': { most: 16 },
  'Played Dawnlight Card': { most: 16 },
  'Win By': { outcome: 'win' },
  'Win by two times the score': { outcome: 'win' },
  'Win by three times the score': { outcome: 'win' },
  'Win by four times the score': { outcome: 'win' },
  'Win by 1 point': { outcome: 'win' },
  'Lose by 1 point': { outcome: 'defeat' },
  'Tie game': { outcome: 'tie' },
};
const ROOM_REQUESTS = 'Search Match';
// The counted matches each achievement keeps, newest last.
const KEPT_COUNTED = 50;

// ID -> { target, trigger, family }: the achievements the client counts.
function loadTable(file = TABLE) {
  const table = JSON.parse(fs.readFileSync(file, 'utf8'));
  return new Map(table.achievements.map((a) => [a.ID, { target: a.targetCounter, trigger: a.trigger, family: a.family }]));
}

function router({ db, auth, log, matchLedger, rooms }) {
  db.exec(schema);
  // A database of an earlier version has no list of counted matches.
  if (!db.prepare('PRAGMA table_info(achievement_progress)').all().some((c) => c.name === 'counted_rooms')) {
    db.exec("ALTER TABLE achievement_progress ADD COLUMN counted_rooms TEXT NOT NULL DEFAULT '[]'");
  }
  const table = loadTable();
  const q = {
    progress: db.prepare(`SELECT a.username, p.achievement_code, p.progress_counter FROM achievement_progress p
      JOIN accounts a ON a.id = p.account_id WHERE p.account_id = ? ORDER BY p.achievement_code`),
    stored: db.prepare('SELECT progress_counter, counted_rooms FROM achievement_progress WHERE account_id = ? AND achievement_code = ?'),
    save: db.prepare(`INSERT INTO achievement_progress (account_id, achievement_code, progress_counter, counted_rooms) VALUES (?, ?, ?, ?)
      ON CONFLICT (account_id, achievement_code) DO UPDATE SET progress_counter = excluded.progress_counter,
        counted_rooms = excluded.counted_rooms`),
  };
  // Room requests already spent on "Search Match" achievements in this run, per account and code.
  const spentRequests = new Map();

  // How far the save may move the stored counter toward `wanted`: { counter, counted }.
  const supported = (account, code, achievement, stored, wanted) => {
    const counted = JSON.parse(stored?.counted_rooms ?? '[]');
    const from = stored?.progress_counter ?? 0;
    if (achievement.trigger === ROOM_REQUESTS) {
      const key = `${account.id}\n${code}`;
      const fresh = (matchLedger?.requestsOf(account.id) ?? 0) - (spentRequests.get(key) ?? 0);
      const counter = Math.min(wanted, from + Math.max(0, fresh));
      spentRequests.set(key, (spentRequests.get(key) ?? 0) + (counter - from));
      return { counter, counted };
    }
    const rule = PER_MATCH[achievement.trigger] ?? {};
    const most = rule.most ?? achievement.target;
    const matches = (matchLedger?.endedOf(account.id) ?? [])
      .filter((e) => !counted.includes(e.key) && (!rule.outcome || e.outcome === rule.outcome));
    let counter = from;
    for (const match of matches) {
      if (counter >= wanted) break;
      counter = Math.min(wanted, counter + most);
      counted.push(match.key);
    }
    return { counter, counted: counted.slice(-KEPT_COUNTED) };
  };
  const save = db.transaction((account, code, achievement, wanted) => {
    const stored = q.stored.get(account.id, code);
    if (stored && stored.progress_counter >= wanted) return { counter: stored.progress_counter, moved: true };
    const { counter, counted } = supported(account, code, achievement, stored, wanted);
    if (counter === (stored?.progress_counter ?? 0)) return { counter, moved: false };
    q.save.run(account.id, code, counter, JSON.stringify(counted));
    return { counter, moved: true };
  });
  // A client's save may come over REST before its room requests come over the socket: a
  // "Search Match" save the requests do not support yet waits for them.
  const waitingSaves = new Map();  // account id -> Map(code -> { account, achievement, wanted })
  matchLedger?.requestWatchers.push((accountId) => {
    for (const [code, w] of waitingSaves.get(accountId) ?? []) {
      if (save(w.account, code, w.achievement, w.wanted).counter >= w.wanted) waitingSaves.get(accountId).delete(code);
    }
  });
  const waitForRequests = (account, code, achievement, wanted) => {
    if (!waitingSaves.has(account.id)) waitingSaves.set(account.id, new Map());
    waitingSaves.get(account.id).set(code, { account, achievement, wanted });
  };
  // A client saves what its match's end brought as it sees the end; the room's end, the result the
  // server decides, may come after: such a save of an account in a match waits for its end, once.
  const waitingForEnd = new Map();  // account id -> Map(code -> { account, achievement, wanted })
  matchLedger?.endWatchers.push((accountId) => {
    const waiting = waitingForEnd.get(accountId);
    if (!waiting) return;
    waitingForEnd.delete(accountId);
    for (const [code, w] of waiting) {
      const { counter, moved } = save(w.account, code, w.achievement, w.wanted);
      log(moved ? `${w.account.username} saved achievement ${quote(code)} at ${counter} once the match ended`
        : `refused achievement ${quote(code)} at ${w.wanted} of ${w.account.username}: the match that ended does not count it`);
    }
  });
  const waitForEnd = (account, code, achievement, wanted) => {
    if (!waitingForEnd.has(account.id)) waitingForEnd.set(account.id, new Map());
    waitingForEnd.get(account.id).set(code, { account, achievement, wanted });
  };
  const r = express.Router();
  const refuse = (res, status, text) => res.status(status).type('text').send(`error: ${text}`);

  r.get('/achievements_progress/:username', auth.requireSelf, (req, res) => {
    const rows = q.progress.all(req.account.id).map((p) => ({
      username: p.username, achievement_code: p.achievement_code, progress_counter: String(p.progress_counter), name: p.achievement_code,
    }));
    res.type('application/json').send(JSON.stringify(rows));
  });

  r.post('/achievement_progress/:username/:code/:counter', auth.requireSelf, (req, res) => {
    const achievement = table.get(req.params.code);
    if (!achievement) return refuse(res, 404, 'not found: no such achievement.');
    if (!/^-?\d{1,9}$/.test(req.params.counter)) return refuse(res, 400, 'invalid: counter.');
    const wanted = Math.min(Number(req.params.counter), achievement.target);
    if (wanted < 1) return refuse(res, 400, 'invalid: counter.');
    const { counter, moved } = save(req.account, req.params.code, achievement, wanted);
    if (counter < wanted && achievement.trigger === ROOM_REQUESTS) {
      waitForRequests(req.account, req.params.code, achievement, wanted);
      log(`achievement ${quote(req.params.code)} of ${req.account.username} at ${counter}, ${wanted} once its room requests come`);
      return res.status(202).type('text').send('saved once the room requests come');
    }
    const playing = moved ? undefined : rooms?.playing(req.account.id);
    if (playing) {
      waitForEnd(req.account, req.params.code, achievement, wanted);
      log(`achievement ${quote(req.params.code)} of ${req.account.username} at ${wanted} waits for the end of ${playing.name}`);
      return res.status(202).type('text').send('saved once the match ends');
    }
    if (!moved) {
      log(`refused achievement ${quote(req.params.code)} at ${wanted} of ${req.account.username}: nothing the server saw counts it`);
      return refuse(res, 409, 'conflict: no match or room request the server saw counts it.');
    }
    log(`${req.account.username} saved achievement ${quote(req.params.code)} at ${counter} (asked ${wanted})`);
    res.type('text').send('saved');
  });

  return r;
}

module.exports = { router, loadTable };
