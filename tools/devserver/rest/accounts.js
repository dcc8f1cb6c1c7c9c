'use strict';
// Login, guest login and registration. Answers are the texts and one-element JSON arrays the
// client compares and maps.
const crypto = require('node:crypto');
const express = require('express');
const { quote } = require('../logline');
const { formField } = require('../input');

const WRONG = 'wrong email or password';

// progress: the account's lesson progress row; syndicateId: its syndicate's, 0 for none.
function accountRecord(row, token, progress, packages, syndicateId = 0) {
  return {
    id: row.id,
    username: row.username,
    mail: row.mail || '',
    selected_avatar: row.selected_avatar,
    mmr: row.mmr,
    level: row.level,
    experience: row.experience,
    common_currency: row.common_currency,
    premium_currency: row.premium_currency,
    packages,
    first_deck: progress.first_deck,
    unlocked_decks: progress.unlocked_decks,
    tutorial_completed: progress.tutorial_completed,
    next_tutorial: progress.next_tutorial,
    basic_tutorial_completed: progress.basic_tutorial_completed,
    advanced_tutorial_completed: progress.advanced_tutorial_completed,
    syndicate_id: syndicateId,
    banned: row.banned === 1,
    banned_reason: row.banned_reason,
    defined_username: row.defined_username,
    token,
  };
}

function router({ db, auth, log, lessons, store, options = {} }) {
  const r = express.Router();
  const byName = db.prepare('SELECT * FROM accounts WHERE username = ?');
  const byMail = db.prepare('SELECT * FROM accounts WHERE mail = ?');
  const byGuest = db.prepare('SELECT * FROM accounts WHERE guest_id = ?');
  const byId = db.prepare('SELECT * FROM accounts WHERE id = ?');
  const insert = db.prepare(
    'INSERT INTO accounts (username, mail, password_hash, guest_id, defined_username, created_at) VALUES (?, ?, ?, ?, ?, ?)');
  const setGuest = db.prepare('UPDATE accounts SET guest_id = ? WHERE id = ?');

  const membership = db.prepare('SELECT syndicate_id FROM syndicate_members WHERE account_id = ?');
  const answer = (res, row) => res.type('text').send(JSON.stringify([accountRecord(row, auth.issueToken(row.id), lessons.of(row.id),
    store.packagesOf(row.id), membership.get(row.id)?.syndicate_id ?? 0)]));

  // Too many failures for the account from this address, or for this address, make the next try
  // wait, right or wrong, without hashing. Only a wrong password counts as a failure; tries at
  // once are checked a few at a time (auth.js), so that wrong ones cannot outrun the count.
  r.post('/login', async (req, res) => {
    const username = formField(req, 'username');
    const password = formField(req, 'password');
    const pairKey = `${username.toLowerCase()}\n${req.ip}`;
    const { accountAtAddress, address } = auth.loginFailures;
    await accountAtAddress.begin(pairKey, auth.now);
    await address.begin(req.ip, auth.now);
    try {
      const now = auth.now();
      const waitMs = Math.max(accountAtAddress.waitMs(pairKey, now), address.waitMs(req.ip, now));
      if (waitMs > 0) {
        log(`refused a login for ${quote(username)} from ${req.ip}: too many failures`);
        return res.status(429).set('retry-after', String(Math.ceil(waitMs / 1000))).type('text')
          .send('error: too many failed logins, try again later.');
      }
      const row = byName.get(username) || byMail.get(username);
      const stored = row?.password_hash || (await auth.standInHash);
      const right = await auth.verifyPassword(password, stored);
      if (!right || !row?.password_hash) {
        accountAtAddress.fail(pairKey, auth.now());
        address.fail(req.ip, auth.now());
        return res.type('text').send(WRONG);
      }
      accountAtAddress.clear(pairKey);
      answer(res, row);
    } finally {
      address.end(req.ip);
      accountAtAddress.end(pairKey);
    }
  });

  r.post('/logout', auth.requireAccount, (req, res) => {
    auth.revokeToken(req.token);
    res.type('text').send('logged out');
  });

  r.post('/login_guest', (req, res) => {
    const guestId = formField(req, 'id_guest');
    if (!/^[A-Za-z0-9-]{8,128}$/.test(guestId)) return res.status(400).type('text').send('error: bad guest id.');
    const hash = auth.guestHash(guestId);
    let row = byGuest.get(hash);
    // A database of an earlier version holds the identifier itself.
    const earlier = row ? undefined : byGuest.get(guestId);
    if (earlier) {
      setGuest.run(hash, earlier.id);
      row = byId.get(earlier.id);
    }
    if (!row) {
      // The public name tells nothing of the identifier.
      const name = `guest-${crypto.randomBytes(10).toString('hex')}-${crypto.randomInt(100000)}`;
      const info = insert.run(name, null, null, hash, options.namedGuests ? 1 : 0, Date.now());
      row = byId.get(info.lastInsertRowid);
    }
    answer(res, row);
  });

  r.post('/register', async (req, res) => {
    const username = formField(req, 'username');
    const mail = formField(req, 'mail');
    const password = formField(req, 'password');
    if (!auth.validPlayerName(username)) return res.type('text').send('error: invalid: user name not allowed.');
    if (!auth.validPassword(password)) return res.type('text').send('error: invalid: password too short.');
    if (byName.get(username)) return res.type('text').send(`Duplicate entry '${username}' for key 'username'`);
    if (mail && byMail.get(mail)) return res.type('text').send(`Duplicate entry '${mail}' for key 'email'`);
    const hash = await auth.hashPassword(password);
    if (byName.get(username)) return res.type('text').send(`Duplicate entry '${username}' for key 'username'`);
    const info = insert.run(username, mail || null, hash, null, 1, Date.now());
    res.type('text').send(JSON.stringify({ result: 'account created', token: auth.issueToken(info.lastInsertRowid) }));
  });

  return r;
}

module.exports = { router, accountRecord };
