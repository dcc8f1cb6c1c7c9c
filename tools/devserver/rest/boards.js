'use strict';
// News, announcements, the two leaderboards, the avatar and profile-background choices and the
// pending rewards. The server owns prices and credits: a background costs what its row says and
// is paid from the account's credits here; a reward is credited when its owner marks it awarded.
// Links and picture addresses leave the server only when they are http or https.
const express = require('express');
const { text, int } = require('../input');

// The backgrounds the picker offers beyond the default one, priced by the server.
const EXTRA_BACKGROUNDS = [
  { bg_number: '2', name: 'Dunes', bg_default: 0, rarity: 'common', available: 1, price: 0 },
  { bg_number: '3', name: 'Reactor', bg_default: 0, rarity: 'epic', available: 1, price: 600 },
  { bg_number: '4', name: 'Orbit', bg_default: 0, rarity: 'legendary', available: 1, price: 1200 },
];

const MAX_AVATAR = 999;
const MAX_BOARD_ROWS = 100;

const schema = `
CREATE TABLE IF NOT EXISTS news (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  title TEXT NOT NULL, description TEXT NOT NULL DEFAULT '', image_url TEXT NOT NULL DEFAULT '',
  link TEXT NOT NULL DEFAULT '', featured INTEGER NOT NULL DEFAULT 0, main_color TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS announcements (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  date TEXT NOT NULL, title TEXT NOT NULL, text TEXT NOT NULL, active INTEGER NOT NULL DEFAULT 1,
  importance INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS rewards (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  title TEXT NOT NULL, description TEXT NOT NULL DEFAULT '', type TEXT NOT NULL, code TEXT NOT NULL,
  awarded INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS rewards_pending ON rewards (account_id, awarded, id);
CREATE TABLE IF NOT EXISTS selected_backgrounds (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  bg_number TEXT NOT NULL
);
-- The leaderboards sort by these.
CREATE INDEX IF NOT EXISTS accounts_by_mmr ON accounts (mmr DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_level ON accounts (level DESC, experience DESC, id);
`;

// A web address the client may open or load: http or https with a host, nothing else.
function webAddress(text) {
  if (typeof text !== 'string' || text.length > 2048) return false;
  try {
    const url = new URL(text);
    return (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname.length > 0;
  } catch {
    return false;
  }
}
const webOrEmpty = (text) => (webAddress(text) ? text : '');

function router({ db, auth, log, store }) {
  db.exec(schema);
  const insertBg = db.prepare('INSERT OR IGNORE INTO backgrounds (bg_number, name, bg_default, rarity, available, price) VALUES (@bg_number, @name, @bg_default, @rarity, @available, @price)');
  for (const bg of EXTRA_BACKGROUNDS) insertBg.run(bg);

  const q = {
    news: db.prepare('SELECT * FROM news ORDER BY id'),
    announcements: db.prepare('SELECT * FROM announcements WHERE active = 1 ORDER BY id'),
    // "ranked_leaderboard/ROWS/LEVEL": the ROWS best ratings among accounts of at least LEVEL.
    ranked: db.prepare(`SELECT username, mmr, selected_avatar, level FROM accounts INDEXED BY accounts_by_mmr
      WHERE banned = 0 AND level >= ? ORDER BY mmr DESC, id LIMIT ?`),
    level: db.prepare(`SELECT username, mmr, selected_avatar, level FROM accounts INDEXED BY accounts_by_level
      WHERE banned = 0 ORDER BY level DESC, experience DESC, id LIMIT ?`),
    setAvatar: db.prepare('UPDATE accounts SET selected_avatar = ? WHERE id = ?'),
    background: db.prepare('SELECT * FROM backgrounds WHERE bg_number = ? AND available = 1'),
    owns: db.prepare('SELECT 1 FROM user_backgrounds WHERE account_id = ? AND bg_number = ?'),
    own: db.prepare('INSERT OR IGNORE INTO user_backgrounds (account_id, bg_number) VALUES (?, ?)'),
    pay: db.prepare('UPDATE accounts SET common_currency = common_currency - ? WHERE id = ? AND common_currency >= ?'),
    selectBg: db.prepare('INSERT INTO selected_backgrounds (account_id, bg_number) VALUES (?, ?) ON CONFLICT (account_id) DO UPDATE SET bg_number = excluded.bg_number'),
    pending: db.prepare('SELECT id, title, description, type, code FROM rewards WHERE account_id = ? AND awarded = 0 ORDER BY id'),
    reward: db.prepare('SELECT * FROM rewards WHERE id = ?'),
    markAwarded: db.prepare('UPDATE rewards SET awarded = 1 WHERE id = ? AND awarded = 0'),
    addCredits: db.prepare('UPDATE accounts SET common_currency = common_currency + ? WHERE id = ?'),
    addDna: db.prepare('UPDATE accounts SET premium_currency = premium_currency + ? WHERE id = ?'),
    addPacks: db.prepare(`INSERT INTO account_packs (account_id, packages) VALUES (?, ?)
      ON CONFLICT (account_id) DO UPDATE SET packages = packages + excluded.packages`),
    skin: db.prepare('SELECT 1 FROM skins WHERE skin_code = ?'),
    addSkin: db.prepare('INSERT OR IGNORE INTO user_skins (account_id, skin_code, active) VALUES (?, ?, 0)'),
  };

  const r = express.Router();
  const json = (res, rows) => res.type('application/json').send(JSON.stringify(rows));
  const refuse = (res, status, text) => res.status(status).type('text').send(`error: ${text}`);
  const count = (text, max) => (/^\d{1,6}$/.test(text) && Number(text) <= max ? Number(text) : undefined);

  r.get('/news', auth.requireAccount, (req, res) => json(res, q.news.all().map((n) => ({
    title: n.title, description: n.description, image_url: webOrEmpty(n.image_url), link: webOrEmpty(n.link),
    featured: n.featured === 1, main_color: n.main_color,
  }))));

  r.get('/announcement', auth.requireAccount, (req, res) => json(res, q.announcements.all()));

  r.get('/ranked_leaderboard/:rows/:level', auth.requireAccount, (req, res) => {
    const rows = count(req.params.rows, MAX_BOARD_ROWS);
    const level = count(req.params.level, 1e6);
    if (rows === undefined || level === undefined) return refuse(res, 400, 'invalid: leaderboard size.');
    json(res, q.ranked.all(level, rows));
  });

  r.get('/level_leaderboard', auth.requireAccount, (req, res) => json(res, q.level.all(MAX_BOARD_ROWS)));

  r.post('/users/:username/selected_avatar/:number', auth.requireSelf, (req, res) => {
    const avatar = count(req.params.number, MAX_AVATAR);
    if (avatar === undefined) return refuse(res, 400, 'invalid: avatar number.');
    q.setAvatar.run(avatar, req.account.id);
    res.type('text').send('avatar saved');
  });

  // The price is the server's: the client's claim of funds counts for nothing.
  const unlock = db.transaction((account, bg) => {
    if (bg.price === 0 || q.owns.get(account.id, bg.bg_number)) return 'owned';
    if (q.pay.run(bg.price, account.id, bg.price).changes === 0) return 'funds';
    q.own.run(account.id, bg.bg_number);
    return 'bought';
  });
  r.post('/bg/unlock_bg/:username/:bg', auth.requireSelf, (req, res) => {
    const bg = q.background.get(req.params.bg);
    if (!bg) return refuse(res, 404, 'not found: no such background.');
    const outcome = unlock(req.account, bg);
    if (outcome === 'funds') return refuse(res, 402, 'insufficient funds.');
    log(`${req.account.username} unlocked background ${bg.bg_number} (${outcome})`);
    res.type('application/json').send(JSON.stringify({ outcome, ...store.balanceOf(req.account.id) }));
  });

  r.post('/bg/set_user_bg/:username/:bg', auth.requireSelf, (req, res) => {
    const number = req.params.bg;
    if (number !== '-1') {
      const bg = q.background.get(number);
      if (!bg) return refuse(res, 404, 'not found: no such background.');
      if (bg.price > 0 && !q.owns.get(req.account.id, number)) return refuse(res, 403, 'forbidden: background not owned.');
    }
    q.selectBg.run(req.account.id, number);
    res.type('text').send('background saved');
  });

  r.get('/pending_rewards/:username', auth.requireSelf, (req, res) => json(res, q.pending.all(req.account.id)));

  // Credited once, to its owner, by what the server stored; a second mark changes nothing.
  const award = db.transaction((reward) => {
    if (q.markAwarded.run(reward.id).changes === 0) return false;
    const amount = /^\d{1,7}$/.test(reward.code) ? Number(reward.code) : 0;
    if (reward.type === 'CREDIT') q.addCredits.run(amount, reward.account_id);
    else if (reward.type === 'DNA') q.addDna.run(amount, reward.account_id);
    else if (reward.type === 'CARBON') q.addPacks.run(reward.account_id, amount);
    else if (reward.type === 'SKIN' && q.skin.get(reward.code)) q.addSkin.run(reward.account_id, reward.code);
    return true;
  });
  r.post('/set_reward_awarded/:id', auth.requireAccount, (req, res) => {
    const id = count(req.params.id, 1e9);
    const reward = id === undefined ? undefined : q.reward.get(id);
    if (!reward) return refuse(res, 404, 'not found: no such reward.');
    if (reward.account_id !== req.account.id) return refuse(res, 403, 'forbidden: not your reward.');
    res.type('text').send(award(reward) ? 'awarded' : 'already awarded');
  });

  return r;
}

// The test hooks' seeding: N accounts rated from topMmr down by mmrStep, friendships, news,
// announcements and rewards, straight into the database.
function seeding(db) {
  db.exec(schema);
  const insertAccount = db.prepare(`INSERT INTO accounts (username, mmr, level, experience, selected_avatar, created_at)
    VALUES (?, ?, ?, ?, ?, ?)`);
  const accountId = db.prepare('SELECT id FROM accounts WHERE username = ?');
  const insertNews = db.prepare('INSERT INTO news (title, description, image_url, link, featured, main_color) VALUES (?, ?, ?, ?, ?, ?)');
  const insertAnnouncement = db.prepare('INSERT INTO announcements (date, title, text, active, importance) VALUES (?, ?, ?, ?, ?)');
  const insertReward = db.prepare('INSERT INTO rewards (account_id, title, description, type, code) VALUES (?, ?, ?, ?, ?)');
  const insertFriendship = db.prepare('INSERT OR IGNORE INTO friendships (account_id, friend_id) VALUES (?, ?), (?, ?)');
  return {
    accounts: db.transaction(({ count, prefix = 'Seeded', topMmr = 4000, mmrStep = 1 }) => {
      const now = Date.now();
      for (let i = 0; i < count; i++) {
        insertAccount.run(`${prefix}${i}`, topMmr - i * mmrStep, 1 + ((i * 7919) % 60), i % 1000, i % 8, now);
      }
    }),
    news: db.transaction((items) => {
      for (const n of items) {
        insertNews.run(text(n.title), text(n.description), text(n.image_url), text(n.link), n.featured ? 1 : 0, text(n.main_color));
      }
    }),
    announcements: db.transaction((items) => {
      for (const a of items) insertAnnouncement.run(text(a.date), text(a.title), text(a.text), int(a.active, 1), int(a.importance, 0));
    }),
    friends: db.transaction((a, others) => {
      const first = accountId.get(a);
      const seconds = others.map((b) => accountId.get(b));
      if (!first || seconds.some((second) => !second || second.id === first.id)) return false;
      for (const second of seconds) insertFriendship.run(first.id, second.id, second.id, first.id);
      return true;
    }),
    // Rewards of unknown types are stored too, so that the client's handling of them can be shown.
    rewards: db.transaction((username, items) => {
      const owner = accountId.get(username);
      if (!owner) return false;
      for (const w of items) insertReward.run(owner.id, text(w.title), text(w.description), text(w.type), text(w.code));
      return true;
    }),
  };
}

module.exports = { router, seeding, webAddress, EXTRA_BACKGROUNDS };
