'use strict';
// Achievement progress: the counter of each unlocked achievement, kept by the server. A save names
// an achievement of the client's table (assets/data/achievements.json) and is kept at most at that
// achievement's target; the highest saved counter stays.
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

// ID -> { target, name }: the achievements the client counts.
function loadTable(file = TABLE) {
  const table = JSON.parse(fs.readFileSync(file, 'utf8'));
  return new Map(table.achievements.map((a) => [a.ID, { target: a.targetCounter, family: a.family }]));
}

function router({ db, auth, log }) {
  db.exec(schema);
  const table = loadTable();
  const q = {
    progress: db.prepare(`SELECT a.username, p.achievement_code, p.progress_counter FROM achievement_progress p
      JOIN accounts a ON a.id = p.account_id WHERE p.account_id = ? ORDER BY p.achievement_code`),
    save: db.prepare(`INSERT INTO achievement_progress (account_id, achievement_code, progress_counter) VALUES (?, ?, ?)
      ON CONFLICT (account_id, achievement_code) DO UPDATE SET progress_counter = MAX(progress_counter, excluded.progress_counter)`),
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
    const counter = Math.min(Number(req.params.counter), achievement.target);
    if (counter < 1) return refuse(res, 400, 'invalid: counter.');
    q.save.run(req.account.id, req.params.code, counter);
    log(`${req.account.username} saved achievement ${quote(req.params.code)} at ${counter}`);
    res.type('text').send('saved');
  });

  return r;
}

module.exports = { router, loadTable };
