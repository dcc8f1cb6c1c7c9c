'use strict';
// The stand-in server's SQLite store: every table, created here when the file is opened.
const Database = require('better-sqlite3');

const schema = `
-- The match records the hosts uploaded (rest/gamesrecords.js).
CREATE TABLE IF NOT EXISTS game_records (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  record_name TEXT NOT NULL, first_player TEXT NOT NULL, second_player TEXT NOT NULL,
  faction_number_fp INTEGER NOT NULL, faction_number_sp INTEGER NOT NULL, winner INTEGER NOT NULL,
  points_fp INTEGER NOT NULL, points_sp INTEGER NOT NULL, game_number INTEGER NOT NULL,
  game_type_number INTEGER NOT NULL, game_time INTEGER NOT NULL, record_version INTEGER NOT NULL,
  game_movements TEXT NOT NULL, received_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS game_records_by_first ON game_records (first_player COLLATE NOCASE, id);
-- The rooms the relay saw end, what the server decided of each (JSON) and whether their record came
-- (domain/endedrooms.js): kept across restarts, so a record file sent again after one is still
-- taken once.
CREATE TABLE IF NOT EXISTS ended_rooms (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  room TEXT NOT NULL, host TEXT NOT NULL, guest TEXT NOT NULL,
  facts TEXT NOT NULL, recorded INTEGER NOT NULL DEFAULT 0, ended_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS ended_rooms_waiting ON ended_rooms (host, guest, recorded);
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  mail TEXT UNIQUE COLLATE NOCASE,
  password_hash TEXT,
  guest_id TEXT UNIQUE,
  defined_username INTEGER NOT NULL DEFAULT 1,
  selected_avatar INTEGER NOT NULL DEFAULT 0,
  mmr INTEGER NOT NULL DEFAULT 1000,
  level INTEGER NOT NULL DEFAULT 1,
  experience INTEGER NOT NULL DEFAULT 0,
  common_currency INTEGER NOT NULL DEFAULT 0,
  premium_currency INTEGER NOT NULL DEFAULT 0,
  banned INTEGER NOT NULL DEFAULT 0,
  banned_reason TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
-- One row per direction of a friendship.
CREATE TABLE IF NOT EXISTS friendships (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  friend_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  PRIMARY KEY (account_id, friend_id)
);
-- A friend request waiting for the other player's answer.
CREATE TABLE IF NOT EXISTS friend_requests (
  from_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  to_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (from_id, to_id)
);
CREATE TABLE IF NOT EXISTS syndicates (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE,
  tag TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS syndicate_members (
  syndicate_id INTEGER NOT NULL REFERENCES syndicates(id) ON DELETE CASCADE,
  account_id INTEGER NOT NULL UNIQUE REFERENCES accounts(id) ON DELETE CASCADE,
  PRIMARY KEY (syndicate_id, account_id)
);
-- Player reports (rest/reports.js).
CREATE TABLE IF NOT EXISTS reports (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  reporter_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  reported_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  reason TEXT NOT NULL,
  commentary TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS error_reports (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  text TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL
);
-- Lesson progress (rest/lessons.js).
CREATE TABLE IF NOT EXISTS lesson_progress (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  next_tutorial INTEGER NOT NULL DEFAULT 0,
  tutorial_completed INTEGER NOT NULL DEFAULT 0,
  basic_tutorial_completed INTEGER NOT NULL DEFAULT 0,
  advanced_tutorial_completed INTEGER NOT NULL DEFAULT 0,
  unlocked_decks TEXT NOT NULL DEFAULT '',
  first_deck TEXT NOT NULL DEFAULT ''
);
-- Decks, owned cards, statistics, skins, backgrounds and opened packs (rest/playerdata.js).
CREATE TABLE IF NOT EXISTS decks (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  deckname TEXT NOT NULL,
  faction TEXT NOT NULL,
  legendaries TEXT NOT NULL DEFAULT '',
  epics TEXT NOT NULL DEFAULT '',
  actions TEXT NOT NULL DEFAULT '',
  neutrals TEXT NOT NULL DEFAULT '',
  date TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS unlocked_cards (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  faction TEXT NOT NULL,
  legendaries TEXT NOT NULL DEFAULT '',
  epics TEXT NOT NULL DEFAULT '',
  actions TEXT NOT NULL DEFAULT '',
  neutrals TEXT NOT NULL DEFAULT '',
  last_update TEXT NOT NULL,
  PRIMARY KEY (account_id, faction)
);
CREATE TABLE IF NOT EXISTS match_stats (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  counter TEXT NOT NULL,
  value INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (account_id, counter)
);
CREATE TABLE IF NOT EXISTS skins (
  skin_code TEXT PRIMARY KEY,
  card_code TEXT NOT NULL,
  skin_default INTEGER NOT NULL DEFAULT 0,
  name TEXT NOT NULL DEFAULT '',
  lore TEXT NOT NULL DEFAULT '',
  type TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS user_skins (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  skin_code TEXT NOT NULL REFERENCES skins(skin_code),
  active INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (account_id, skin_code)
);
CREATE TABLE IF NOT EXISTS backgrounds (
  bg_number TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  bg_default INTEGER NOT NULL DEFAULT 0,
  rarity TEXT NOT NULL DEFAULT 'common',
  available INTEGER NOT NULL DEFAULT 1,
  price INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS user_backgrounds (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  bg_number TEXT NOT NULL REFERENCES backgrounds(bg_number),
  PRIMARY KEY (account_id, bg_number)
);
CREATE TABLE IF NOT EXISTS account_packs (
  account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,
  packages INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS pending_packs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  random_cards TEXT NOT NULL
);
`;

function open(file) {
  const db = new Database(file);
  db.pragma('journal_mode = WAL');
  db.pragma('foreign_keys = ON');
  db.exec(schema);
  return db;
}

module.exports = { open };
