'use strict';
// The two friend loads the client waits for after login: the friends and the friend requests
// waiting for an answer, as the friendship events of the socket (socket/social.js) recorded them.
const express = require('express');

function router({ db, auth }) {
  const r = express.Router();
  const friends = db.prepare(`SELECT a.username, CAST(a.selected_avatar AS TEXT) AS selected_avatar
    FROM friendships f JOIN accounts a ON a.id = f.friend_id WHERE f.account_id = ? ORDER BY a.username`);
  const requests = db.prepare(`SELECT a.username, CAST(a.selected_avatar AS TEXT) AS selected_avatar
    FROM friend_requests q JOIN accounts a ON a.id = q.from_id WHERE q.to_id = ? ORDER BY a.username`);
  const list = (res, rows) => res.type('application/json').send(JSON.stringify(rows));
  r.get('/get_all_friends/:username', auth.requireSelf, (req, res) => list(res, friends.all(req.account.id)));
  r.get('/get_pending_invitations/:username', auth.requireSelf, (req, res) => list(res, requests.all(req.account.id)));
  return r;
}

module.exports = { router };
