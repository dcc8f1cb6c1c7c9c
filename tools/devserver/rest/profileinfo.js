'use strict';
// A player's public profile (GET get_profile_info/{name}): any logged-in player may read it. The
// answer holds the public fields only (name, level, rating, experience, avatar, the chosen
// background and the 24 match counters), never the mail, currencies or any other private
// column. Mounted after the boards module, which owns the chosen-background table.
const express = require('express');
const { COUNTERS } = require('./playerdata');

const DEFAULT_BACKGROUND = '-1';

function router({ db, auth }) {
  const q = {
    account: db.prepare('SELECT id, username, level, mmr, experience, selected_avatar FROM accounts WHERE username = ?'),
    stats: db.prepare('SELECT counter, value FROM match_stats WHERE account_id = ?'),
    background: db.prepare(`SELECT bg_number, backgrounds.bg_default FROM selected_backgrounds
      JOIN backgrounds USING (bg_number) WHERE account_id = ?`),
  };
  const r = express.Router();
  r.get('/get_profile_info/:username', auth.requireAccount, (req, res) => {
    const account = q.account.get(req.params.username);
    if (!account) return res.status(404).type('text').send('error: not found: no such player.');
    const chosen = q.background.get(account.id);
    const profile = {
      username: account.username, level: account.level, mmr: account.mmr, experience: account.experience,
      selected_avatar: account.selected_avatar,
      // By number, as the client's picker names its pictures; the default one is "-1".
      selected_bg: chosen && !chosen.bg_default ? chosen.bg_number : DEFAULT_BACKGROUND,
    };
    for (const c of COUNTERS) profile[c] = 0;
    for (const row of q.stats.all(account.id)) if (Object.hasOwn(profile, row.counter)) profile[row.counter] = row.value;
    res.type('application/json').send(JSON.stringify([profile]));
  });
  return r;
}

module.exports = { router };
