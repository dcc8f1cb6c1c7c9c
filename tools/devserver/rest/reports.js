'use strict';
// Player reports: POST reportuser from the report dialog. The reporter is the session's player;
// the reported player must exist and be another; the reason and the comment are stored as plain
// text, bounded in length (the comment may be empty).
const express = require('express');
const { quote } = require('../logline');
const { formField } = require('../input');

const MAX_REASON = 100;
const MAX_COMMENT = 1000;

function router({ db, auth, log }) {
  const r = express.Router();
  const byName = db.prepare('SELECT id, username FROM accounts WHERE username = ?');
  const insert = db.prepare(
    'INSERT INTO reports (reporter_id, reported_id, reason, commentary, received_at) VALUES (?, ?, ?, ?, ?)');
  const refuse = (res, status, why) => res.status(status).type('text').send(`error: ${why}.`);

  r.post('/reportuser', auth.requireAccount, (req, res) => {
    const me = req.account;
    if (formField(req, 'username').toLowerCase() !== me.username.toLowerCase()) {
      log(`refused "reportuser" from ${me.username}: it names another reporter`);
      return refuse(res, 403, 'forbidden: not your account');
    }
    const reported = byName.get(formField(req, 'reported_user'));
    if (!reported || reported.id === me.id) return refuse(res, 404, 'no such player');
    const reason = formField(req, 'reason');
    const commentary = formField(req, 'commentary');
    if (!reason || reason.length > MAX_REASON || commentary.length > MAX_COMMENT) {
      return refuse(res, 400, `a reason of at most ${MAX_REASON} characters and a comment of at most ${MAX_COMMENT}`);
    }
    insert.run(me.id, reported.id, reason, commentary, Date.now());
    log(`report of ${reported.username} by ${me.username} stored: ${quote(reason)}`);
    res.type('text').send('ok');
  });

  return r;
}

module.exports = { router };
