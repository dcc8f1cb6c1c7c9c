'use strict';
// The account flows after the first login: password recovery, a guest's choice of user name and
// the upgrade of a guest account to a normal one. Answers are the plain texts the client compares.
const express = require('express');
const { formField } = require('../input');

function router({ db, auth, log }) {
  const r = express.Router();
  const byName = db.prepare('SELECT * FROM accounts WHERE username = ?');
  const byMail = db.prepare('SELECT * FROM accounts WHERE mail = ?');
  const rename = db.prepare('UPDATE accounts SET username = ?, defined_username = 1 WHERE id = ?');
  const upgrade = db.prepare('UPDATE accounts SET mail = ?, password_hash = ?, guest_id = NULL WHERE id = ?');

  // No mail leaves the stand-in: it only tells whether the account exists.
  r.get('/forgotpasswordweb/:username', (req, res) => {
    if (!byName.get(req.params.username)) return res.type('text').send('The user entered does not exist.');
    log(`recovery mail for ${req.params.username} (not sent by the stand-in)`);
    res.type('text').send('A recovery e-mail has been sent.');
  });

  // Only the guest itself may name its account, and only once.
  r.post('/change_username_guest_account', auth.requireAccount, (req, res) => {
    const username = formField(req, 'username');
    const account = req.account;
    if (!account.guest_id || account.guest_id !== auth.guestHash(formField(req, 'guest_id')) || account.defined_username === 1) {
      return res.status(403).type('text').send('error: forbidden: not this guest.');
    }
    if (!auth.validPlayerName(username) || /[^\p{L}\p{Nd}]/u.test(username)) {
      return res.type('text').send(JSON.stringify({ code: '1', message: 'invalid user name' }));
    }
    const other = byName.get(username);
    if (other && other.id !== account.id) return res.type('text').send(JSON.stringify({ code: '0', message: 'Username Already Exists' }));
    rename.run(username, account.id);
    res.type('text').send(JSON.stringify({ code: '200', message: 'ok' }));
  });

  r.post('/create_account_from_guest', auth.requireAccount, async (req, res) => {
    const account = req.account;
    const mail = formField(req, 'mail');
    const password = formField(req, 'password');
    if (!account.guest_id || account.guest_id !== auth.guestHash(formField(req, 'guest_id'))) {
      return res.status(403).type('text').send('error: forbidden: not this guest.');
    }
    if (!auth.validPassword(password)) return res.type('text').send('error: invalid: password too short.');
    if (!/^[^@\s]+@[^@\s]+$/.test(mail)) return res.type('text').send('error: invalid: e-mail address.');
    if (byMail.get(mail)) return res.type('text').send(`Duplicate entry '${mail}' for key 'email'`);
    const hash = await auth.hashPassword(password);
    if (byMail.get(mail)) return res.type('text').send(`Duplicate entry '${mail}' for key 'email'`);
    upgrade.run(mail, hash, account.id);
    res.type('text').send('account created');
  });

  return r;
}

module.exports = { router };
