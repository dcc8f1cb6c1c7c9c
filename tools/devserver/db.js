'use strict';
// The stand-in server's SQLite store. Each module adds its tables through migrate().
const Database = require('better-sqlite3');

const schema = `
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
`;

function open(file) {
  const db = new Database(file);
  db.pragma('journal_mode = WAL');
  db.pragma('foreign_keys = ON');
  db.exec(schema);
  return db;
}

module.exports = { open };
