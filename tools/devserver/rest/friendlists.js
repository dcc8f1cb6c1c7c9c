'use strict';
// Friends over REST: the two loads the client waits for after login (the friends, and the friend
// requests waiting for an answer), the public record of a player by name, and the three changes a
// player makes to its own friendships: asking, answering and ending one. These routes record; the
// socket events that follow (socket/social.js) only notify, and only when the record agrees.
const express = require('express');
const { quote, refusalLog } = require('../logline');
const { formField } = require('../input');
const { createWindowCount } = require('../domain/windowcount');

// What anyone may see of another player.
function publicRecord(row) {
  return {
    id: row.id, username: row.username, selected_avatar: row.selected_avatar, mmr: row.mmr, level: row.level,
    experience: row.experience, syndicate_id: row.syndicate_id ?? 0,
  };
}

// What the friends panel lists at most, as the client bounds it: a friend list this long fits one
// presence ask ("get all friends status") well under the socket's frame bound.
const MAX_FRIENDS = 200;
// The friend requests waiting for one player's answer.
const MAX_PENDING = 100;
// The requests of one player waiting for others' answers, and those it may send in an hour: more
// than a player asks its acquaintances in a sitting.
const MAX_SENT_PENDING = 50;
const SENT_PER_HOUR = 20;
const HOUR_MS = 3600 * 1000;

function router(context) {
  const { db, auth, log, friendNotices } = context;
  const r = express.Router();
  const q = {
    friends: db.prepare(`SELECT a.username, CAST(a.selected_avatar AS TEXT) AS selected_avatar
      FROM friendships f JOIN accounts a ON a.id = f.friend_id WHERE f.account_id = ? ORDER BY a.username LIMIT ${MAX_FRIENDS}`),
    requests: db.prepare(`SELECT CAST(q.rowid AS TEXT) AS id, me.username AS username_a, a.username AS username_b,
      q.created_at AS start_date, 'pending' AS status, q.created_at AS last_update
      FROM friend_requests q JOIN accounts a ON a.id = q.from_id JOIN accounts me ON me.id = q.to_id
      WHERE q.to_id = ? ORDER BY q.rowid LIMIT ${MAX_PENDING}`),
    friendCount: db.prepare('SELECT COUNT(*) AS n FROM friendships WHERE account_id = ?'),
    pendingCount: db.prepare('SELECT COUNT(*) AS n FROM friend_requests WHERE to_id = ?'),
    sentCount: db.prepare('SELECT COUNT(*) AS n FROM friend_requests WHERE from_id = ?'),
    byName: db.prepare('SELECT * FROM accounts WHERE username = ?'),
    membership: db.prepare('SELECT syndicate_id FROM syndicate_members WHERE account_id = ?'),
    friendship: db.prepare('SELECT 1 FROM friendships WHERE account_id = ? AND friend_id = ?'),
    request: db.prepare('SELECT 1 FROM friend_requests WHERE from_id = ? AND to_id = ?'),
    addRequest: db.prepare('INSERT INTO friend_requests (from_id, to_id, created_at) VALUES (?, ?, ?)'),
    dropRequests: db.prepare('DELETE FROM friend_requests WHERE (from_id = ? AND to_id = ?) OR (from_id = ? AND to_id = ?)'),
    addFriendship: db.prepare('INSERT OR IGNORE INTO friendships (account_id, friend_id) VALUES (?, ?), (?, ?)'),
    dropFriendship: db.prepare('DELETE FROM friendships WHERE (account_id = ? AND friend_id = ?) OR (account_id = ? AND friend_id = ?)'),
  };
  const list = (res, rows) => res.type('application/json').send(JSON.stringify(rows));
  const refuse = (res, status, why) => res.status(status).type('text').send(`error: ${why}.`);
  const now = () => new Date(auth.now ? auth.now() : Date.now()).toISOString().slice(0, 19).replace('T', ' ');

  // A form field naming the local player must name the session's player.
  const self = (req, res, fieldName, event) => {
    if (formField(req, fieldName).toLowerCase() === req.account.username.toLowerCase()) return true;
    log(`refused ${quote(event)} from ${req.account.username}: it names another player`);
    refuse(res, 403, 'forbidden: not your account');
    return false;
  };
  const other = (req, fieldName) => q.byName.get(formField(req, fieldName));
  const refusedRequests = refusalLog(log, context.options.clock);
  const sent = createWindowCount({ limit: SENT_PER_HOUR, windowMs: HOUR_MS, now: context.options.clock?.now ?? Date.now });
  // Why a friendship of the two may not be made, or '' when it may: neither list is full.
  const friendsFull = (me, them) => {
    if (q.friendCount.get(me.id).n >= MAX_FRIENDS) return `conflict: ${MAX_FRIENDS} friends are the most a player has`;
    if (q.friendCount.get(them.id).n >= MAX_FRIENDS) return `conflict: ${them.username} has the most friends a player has`;
    return '';
  };

  r.get('/get_all_friends/:username', auth.requireSelf, (req, res) => list(res, q.friends.all(req.account.id)));
  r.get('/get_pending_invitations/:username', auth.requireSelf, (req, res) => list(res, q.requests.all(req.account.id)));

  r.get('/users/:username', auth.requireAccount, (req, res) => {
    const row = q.byName.get(req.params.username);
    if (!row) return refuse(res, 404, 'no such player');
    list(res, [publicRecord({ ...row, syndicate_id: q.membership.get(row.id)?.syndicate_id })]);
  });

  // username_a: the player asked; username_b: the one asking (the session's player).
  r.post('/addfriend', auth.requireAccount, (req, res) => {
    if (!self(req, res, 'username_b', 'addfriend')) return;
    const me = req.account;
    const them = other(req, 'username_a');
    if (!them || them.id === me.id) return refuse(res, 404, 'no such player');
    if (q.friendship.get(me.id, them.id)) return refuse(res, 409, 'already friends');
    if (q.request.get(me.id, them.id) || q.request.get(them.id, me.id)) return refuse(res, 409, 'already asked');
    const full = friendsFull(me, them) ||
      (q.pendingCount.get(them.id).n >= MAX_PENDING ? `conflict: ${them.username} has ${MAX_PENDING} friend requests waiting` : '') ||
      (q.sentCount.get(me.id).n >= MAX_SENT_PENDING ? `conflict: ${MAX_SENT_PENDING} of your friend requests are waiting` : '') ||
      (!sent.take(me.id) ? `too many requests: ${SENT_PER_HOUR} friend requests an hour` : '');
    if (full) {
      refusedRequests(`${me.id}\n${full}`, `refused "addfriend" of ${me.username} to ${them.username}: ${full}`);
      return refuse(res, full.startsWith('too many') ? 429 : 409, full);
    }
    q.addRequest.run(me.id, them.id, now());
    friendNotices.add('request', me.username, them.username);
    res.type('text').send('ok');
  });

  // username_a: the player answering (the session's); username_b: the one who asked.
  r.post('/respond_invitation', auth.requireAccount, (req, res) => {
    if (!self(req, res, 'username_a', 'respond_invitation')) return;
    const me = req.account;
    const asker = other(req, 'username_b');
    const accepted = formField(req, 'accepted');
    if (!asker || !q.request.get(asker.id, me.id)) return refuse(res, 404, 'no such friend request');
    if (accepted !== 'true' && accepted !== 'false') return refuse(res, 400, 'accepted is "true" or "false"');
    // A full list keeps the request: a friendship ended makes room for it.
    const full = accepted === 'true' ? friendsFull(me, asker) : '';
    if (full) return refuse(res, 409, full);
    db.transaction(() => {
      q.dropRequests.run(me.id, asker.id, asker.id, me.id);
      if (accepted === 'true') q.addFriendship.run(me.id, asker.id, asker.id, me.id);
    })();
    friendNotices.take('request', asker.username, me.username);
    if (accepted === 'true') friendNotices.add('accept', me.username, asker.username);
    res.type('text').send('ok');
  });

  // username_a: the friend; username_b: the session's player. Turns down a request either way too.
  r.post('/delete_friendship', auth.requireAccount, (req, res) => {
    if (!self(req, res, 'username_b', 'delete_friendship')) return;
    const me = req.account;
    const them = other(req, 'username_a');
    if (!them) return refuse(res, 404, 'no such player');
    const wereFriends = Boolean(q.friendship.get(me.id, them.id));
    db.transaction(() => {
      q.dropFriendship.run(me.id, them.id, them.id, me.id);
      q.dropRequests.run(me.id, them.id, them.id, me.id);
    })();
    for (const [a, b] of [[me, them], [them, me]]) friendNotices.take('request', a.username, b.username);
    if (wereFriends) friendNotices.add('delete', me.username, them.username);
    res.type('text').send('ok');
  });

  return r;
}

module.exports = { router, MAX_FRIENDS, MAX_PENDING, MAX_SENT_PENDING, SENT_PER_HOUR };
