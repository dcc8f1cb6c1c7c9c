'use strict';
// The two friend loads the client waits for after login. Friendships themselves come with the
// community features; until then every player has no friends and no pending invitations.
const express = require('express');

function router({ auth }) {
  const r = express.Router();
  const own = (req, res, next) => auth.requireAccount(req, res, () => {
    if (req.params.username.toLowerCase() !== req.account.username.toLowerCase()) {
      return res.status(403).type('text').send('error: forbidden: not your account.');
    }
    next();
  });
  r.get('/get_all_friends/:username', own, (req, res) => res.type('application/json').send('[]'));
  r.get('/get_pending_invitations/:username', own, (req, res) => res.type('application/json').send('[]'));
  return r;
}

module.exports = { router };
