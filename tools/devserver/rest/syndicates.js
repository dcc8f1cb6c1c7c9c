'use strict';
// Syndicates: pages, creation, the search list, join requests and the leader's tools. Who leads,
// who belongs and who asked are the server's own records: every leader action is checked against
// the syndicate's leader, every member and requester against the memberships and requests. A
// player online hears "syndicate changed" when another's action changes what they see.
const express = require('express');
const { quote } = require('../logline');

const schema = `
CREATE TABLE IF NOT EXISTS syndicate_pages (
  syndicate_id INTEGER PRIMARY KEY REFERENCES syndicates(id) ON DELETE CASCADE,
  leader_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
  description TEXT NOT NULL DEFAULT '',
  level INTEGER NOT NULL DEFAULT 1,
  xp INTEGER NOT NULL DEFAULT 0,
  coins INTEGER NOT NULL DEFAULT 0,
  faction TEXT NOT NULL DEFAULT '',
  community_style TEXT NOT NULL DEFAULT '',
  is_public INTEGER NOT NULL DEFAULT 1,
  icon_img_front INTEGER NOT NULL DEFAULT 0,
  icon_img_middle INTEGER NOT NULL DEFAULT 0,
  icon_img_back INTEGER NOT NULL DEFAULT 0,
  icon_color_front TEXT NOT NULL DEFAULT 'FFFFFF',
  icon_color_middle TEXT NOT NULL DEFAULT 'FFFFFF',
  icon_color_back TEXT NOT NULL DEFAULT 'FFFFFF'
);
-- One open request per player.
CREATE TABLE IF NOT EXISTS syndicate_requests (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  syndicate_id INTEGER NOT NULL REFERENCES syndicates(id) ON DELETE CASCADE,
  account_id INTEGER NOT NULL UNIQUE REFERENCES accounts(id) ON DELETE CASCADE,
  date_sent TEXT NOT NULL
);
`;

// The emblem art sets' sizes (assets/Res_Syndicate): shapes for background and middle, symbols.
const EMBLEM_SHAPES = 12;
const EMBLEM_SYMBOLS = 12;
const FACTIONS = ['Veravudare', 'Razorcorp', 'Dawnlight', 'Shadowcell'];
const MEMBERS_PER_LEVEL = 10;
const LISTED = 10;

// The answers the client tells apart by their text.
const FULL = 'This Syndicate is full, you must go to the next level.';
const REQUEST_ADDED = 'request Added';
const ALREADY_ASKED = 'This user already have a Request or Invite to a Syndicate Number ';

// Plain player text: no control characters, within a length.
const plainText = (text, max) => typeof text === 'string' && text.length <= max && !/[\u0000-\u001f\u007f]/.test(text);
const validName = (text) => plainText(text, 32) && text.trim().length > 2;
const validTag = (text) => typeof text === 'string' && /^[A-Za-z0-9]{1,5}$/.test(text);
const colour = (text) => (typeof text === 'string' && /^[0-9A-Fa-f]{6}$/.test(text) ? text.toUpperCase() : undefined);
const index = (value, size) => {
  const n = typeof value === 'number' ? value : /^\d{1,3}$/.test(String(value)) ? Number(value) : NaN;
  return Number.isInteger(n) && n >= 0 && n < size ? n : undefined;
};

// The fields the leader may change, each with its check; the value as stored, or undefined.
const EDITS = {
  name: { column: 'name', check: (v) => (validName(v) ? v.trim() : undefined) },
  description: { column: 'description', check: (v) => (plainText(v, 300) ? v : undefined) },
  faction_affiliation: { column: 'faction', check: (v) => (FACTIONS.includes(v) ? v : undefined) },
  community_style: { column: 'community_style', check: (v) => (plainText(v, 40) ? v : undefined) },
  public: { column: 'is_public', check: (v) => (v === '0' || v === '1' ? Number(v) : undefined) },
  icon_img_front: { column: 'icon_img_front', check: (v) => index(v, EMBLEM_SYMBOLS) },
  icon_img_middle: { column: 'icon_img_middle', check: (v) => index(v, EMBLEM_SHAPES) },
  icon_img_back: { column: 'icon_img_back', check: (v) => index(v, EMBLEM_SHAPES) },
  icon_color_front: { column: 'icon_color_front', check: colour },
  icon_color_middle: { column: 'icon_color_middle', check: colour },
  icon_color_back: { column: 'icon_color_back', check: colour },
};

function info(row, membersCount) {
  return {
    syn_id: row.id,
    syn_name: row.name,
    syn_level: row.level ?? 1,
    syn_description: row.description ?? '',
    syn_user_creator: row.leader ?? '',
    syn_tag: row.tag,
    syn_banner_id: '',
    syn_is_recruiting: '1',
    syn_xp: row.xp ?? 0,
    syn_coins: String(row.coins ?? 0),
    syn_faction_affiliation: row.faction ?? '',
    syn_community_style: row.community_style ?? '',
    syn_status: 'active',
    syn_public: row.is_public ?? 1,
    membersCount,
    syn_icon_img_front: row.icon_img_front ?? 0,
    syn_icon_img_middle: row.icon_img_middle ?? 0,
    syn_icon_img_back: row.icon_img_back ?? 0,
    syn_icon_color_front: row.icon_color_front ?? 'FFFFFF',
    syn_icon_color_middle: row.icon_color_middle ?? 'FFFFFF',
    syn_icon_color_back: row.icon_color_back ?? 'FFFFFF',
  };
}

function router({ db, auth, log, rooms }) {
  db.exec(schema);
  const page = `SELECT s.id, s.name, s.tag, p.*, l.username AS leader FROM syndicates s
    LEFT JOIN syndicate_pages p ON p.syndicate_id = s.id LEFT JOIN accounts l ON l.id = p.leader_id`;
  const q = {
    syndicate: db.prepare(`${page} WHERE s.id = ?`),
    random: db.prepare(`${page} ORDER BY RANDOM() LIMIT ?`),
    byName: db.prepare('SELECT id FROM syndicates WHERE name = ? COLLATE NOCASE'),
    members: db.prepare(`SELECT a.id, a.username, a.selected_avatar AS avatar, a.mmr, a.level FROM syndicate_members m
      JOIN accounts a ON a.id = m.account_id WHERE m.syndicate_id = ? ORDER BY m.rowid`),
    count: db.prepare('SELECT COUNT(*) AS n FROM syndicate_members WHERE syndicate_id = ?'),
    membership: db.prepare('SELECT syndicate_id FROM syndicate_members WHERE account_id = ?'),
    account: db.prepare('SELECT id, username FROM accounts WHERE username = ? COLLATE NOCASE'),
    username: db.prepare('SELECT username FROM accounts WHERE id = ?'),
    insert: db.prepare('INSERT INTO syndicates (name, tag) VALUES (?, ?)'),
    insertPage: db.prepare(`INSERT INTO syndicate_pages (syndicate_id, leader_id, description, faction, community_style,
      is_public, icon_img_front, icon_img_middle, icon_img_back, icon_color_front, icon_color_middle, icon_color_back)
      VALUES (@id, @leader, @description, @faction, @style, @public, @front, @middle, @back, @cfront, @cmiddle, @cback)`),
    addMember: db.prepare('INSERT INTO syndicate_members (syndicate_id, account_id) VALUES (?, ?)'),
    removeMember: db.prepare('DELETE FROM syndicate_members WHERE syndicate_id = ? AND account_id = ?'),
    firstMember: db.prepare('SELECT account_id FROM syndicate_members WHERE syndicate_id = ? ORDER BY rowid LIMIT 1'),
    setLeader: db.prepare('UPDATE syndicate_pages SET leader_id = ? WHERE syndicate_id = ?'),
    drop: db.prepare('DELETE FROM syndicates WHERE id = ?'),
    requestOf: db.prepare('SELECT * FROM syndicate_requests WHERE account_id = ?'),
    addRequest: db.prepare('INSERT INTO syndicate_requests (syndicate_id, account_id, date_sent) VALUES (?, ?, ?)'),
    dropRequest: db.prepare('DELETE FROM syndicate_requests WHERE id = ?'),
    pending: db.prepare(`SELECT r.id, r.syndicate_id, a.selected_avatar, a.mmr, a.level, a.username, r.date_sent,
      '' AS message, 'pending' AS status, 'request' AS type FROM syndicate_requests r JOIN accounts a ON a.id = r.account_id
      WHERE r.syndicate_id = ? ORDER BY r.id`),
  };

  // One statement per editable field; the column comes from the fixed table above, never from the request.
  const setField = Object.fromEntries(Object.entries(EDITS).map(([field, { column }]) => [field, column === 'name'
    ? db.prepare('UPDATE syndicates SET name = ? WHERE id = ?')
    : db.prepare(`UPDATE syndicate_pages SET ${column} = ? WHERE syndicate_id = ?`)]));

  const r = express.Router();
  const json = (res, value) => res.type('application/json').send(JSON.stringify(value));
  const refuse = (res, status, text) => res.status(status).type('text').send(`error: ${text}`);
  const id = (text) => (/^\d{1,9}$/.test(text) ? Number(text) : undefined);
  const membersOf = (synId) => q.members.all(synId).map(({ username, avatar, mmr, level }) => ({ username, avatar, mmr, level }));
  const entry = (row) => {
    const members = membersOf(row.id);
    return { syndicate: [info(row, members.length)], members };
  };
  const full = (row) => q.count.get(row.id).n >= (row.level ?? 1) * MEMBERS_PER_LEVEL;
  const leads = (account, row) => row.leader_id === account.id;
  const forbidden = (res, account, what) => {
    log(`refused ${what} by ${account.username}: not the syndicate's leader`);
    refuse(res, 403, 'forbidden: not the syndicate\'s leader.');
  };

  r.get('/syndicates/get_all/:id', auth.requireAccount, (req, res) => {
    const row = q.syndicate.get(id(req.params.id) ?? -1);
    if (!row) return refuse(res, 404, 'not found: no such syndicate.');
    const { syndicate, members } = entry(row);
    json(res, { syndicate, members });
  });

  // A list entry holds its syndicate as one record, a page as a one-element array.
  r.get('/syndicates/get_random', auth.requireAccount, (req, res) => json(res, q.random.all(LISTED).map((row) => {
    const { syndicate, members } = entry(row);
    return { syndicate: syndicate[0], members };
  })));

  // A refusal the client shows: "Error 400:" then the error record, answered 200 as the client
  // reads only a successful answer's text.
  const createRefusal = (res, text) => res.type('text').send(`Error 400:${JSON.stringify({ text })}`);
  const create = db.transaction((account, form) => {
    const { lastInsertRowid } = q.insert.run(form.name, form.tag);
    q.insertPage.run({ id: lastInsertRowid, leader: account.id, ...form });
    q.addMember.run(lastInsertRowid, account.id);
    const request = q.requestOf.get(account.id);
    if (request) q.dropRequest.run(request.id);
    return Number(lastInsertRowid);
  });
  r.post('/syndicates/new', auth.requireAccount, express.json({ limit: '16kb' }), (req, res) => {
    const b = req.body ?? {};
    if (typeof b.username !== 'string' || b.username.toLowerCase() !== req.account.username.toLowerCase())
      return refuse(res, 403, 'forbidden: not your account.');
    if (q.membership.get(req.account.id)) return createRefusal(res, 'You are already in a syndicate.');
    if (!validName(b.syndicate_name)) return createRefusal(res, 'The name needs three characters or more.');
    if (!validTag(b.tag)) return createRefusal(res, 'The tag is one to five letters or digits.');
    if (q.byName.get(b.syndicate_name.trim())) return createRefusal(res, 'That name is taken.');
    const form = {
      name: b.syndicate_name.trim(),
      tag: b.tag.toUpperCase(),
      description: plainText(b.syndicate_description, 300) ? b.syndicate_description : '',
      faction: FACTIONS.includes(b.faction) ? b.faction : '',
      style: plainText(b.position_style, 40) ? b.position_style : '',
      public: b.is_public === '0' ? 0 : 1,
      front: index(b.icon_img_front, EMBLEM_SYMBOLS) ?? 0,
      middle: index(b.icon_img_middle, EMBLEM_SHAPES) ?? 0,
      back: index(b.icon_img_back, EMBLEM_SHAPES) ?? 0,
      cfront: colour(b.icon_color_front) ?? 'FFFFFF',
      cmiddle: colour(b.icon_color_middle) ?? 'FFFFFF',
      cback: colour(b.icon_color_back) ?? 'FFFFFF',
    };
    const synId = create(req.account, form);
    log(`${req.account.username} created syndicate ${synId} ${quote(form.name)}`);
    res.type('text').send(String(synId));
  });

  r.post('/syndicates/request_join_syndicate/:id/:username/request', auth.requireSelf, (req, res) => {
    const row = q.syndicate.get(id(req.params.id) ?? -1);
    if (!row) return refuse(res, 404, 'not found: no such syndicate.');
    if (q.membership.get(req.account.id)) return refuse(res, 409, 'conflict: already in a syndicate.');
    const asked = q.requestOf.get(req.account.id);
    if (asked) return res.type('text').send(ALREADY_ASKED + asked.syndicate_id);
    if (full(row)) return res.type('text').send(FULL);
    q.addRequest.run(row.id, req.account.id, new Date().toISOString());
    log(`${req.account.username} asked to join syndicate ${row.id}`);
    if (row.leader) rooms.tellSyndicate(row.leader, row.id);
    res.type('text').send(REQUEST_ADDED);
  });

  r.get('/syndicates/pending_request/:id', auth.requireAccount, (req, res) => {
    const row = q.syndicate.get(id(req.params.id) ?? -1);
    if (!row) return refuse(res, 404, 'not found: no such syndicate.');
    if (!leads(req.account, row)) return forbidden(res, req.account, 'the request list');
    json(res, q.pending.all(row.id));
  });

  const answerRequest = db.transaction((request, row, accepted) => {
    q.dropRequest.run(request.id);
    if (!accepted) return 'declined';
    if (q.membership.get(request.account_id)) return 'already in a syndicate';
    if (full(row)) return 'full';
    q.addMember.run(row.id, request.account_id);
    return 'accepted';
  });
  r.post('/syndicates/close_req_syndicate/:username/:status', auth.requireAccount, (req, res) => {
    const { status } = req.params;
    if (status !== 'accepted' && status !== 'declined') return refuse(res, 400, 'invalid: status.');
    const requester = q.account.get(req.params.username);
    const request = requester && q.requestOf.get(requester.id);
    if (!request) return refuse(res, 404, 'not found: no such request.');
    const row = q.syndicate.get(request.syndicate_id);
    if (!leads(req.account, row)) return forbidden(res, req.account, `the answer to ${quote(requester.username)}'s request`);
    const outcome = answerRequest(request, row, status === 'accepted');
    log(`${req.account.username} answered ${requester.username}'s request to syndicate ${row.id}: ${outcome}`);
    if (outcome === 'accepted') rooms.tellSyndicate(requester.username, row.id);
    if (outcome === 'full') return res.type('text').send(FULL);
    res.type('text').send(outcome);
  });

  r.post('/syndicates/update/:id/:field/:value', auth.requireAccount, (req, res) => {
    const row = q.syndicate.get(id(req.params.id) ?? -1);
    if (!row) return refuse(res, 404, 'not found: no such syndicate.');
    if (!leads(req.account, row)) return forbidden(res, req.account, `a change of ${quote(req.params.field)}`);
    const edit = Object.hasOwn(EDITS, req.params.field) ? EDITS[req.params.field] : undefined;
    if (!edit) return refuse(res, 400, 'invalid: no such field.');
    const value = edit.check(req.params.value);
    if (value === undefined) return refuse(res, 400, `invalid: ${req.params.field}.`);
    if (edit.column === 'name') {
      const taken = q.byName.get(value);
      if (taken && taken.id !== row.id) return refuse(res, 409, 'conflict: that name is taken.');
    }
    setField[req.params.field].run(value, row.id);
    res.type('text').send('updated');
  });

  // The leader's leaving hands the syndicate to its longest member; the last one's ends it.
  const leave = db.transaction((row, accountId) => {
    q.removeMember.run(row.id, accountId);
    if (row.leader_id !== accountId) return { outcome: 'left' };
    const next = q.firstMember.get(row.id);
    if (!next) {
      q.drop.run(row.id);
      return { outcome: 'closed' };
    }
    q.setLeader.run(next.account_id, row.id);
    return { outcome: 'handed over', leader: next.account_id };
  });
  r.post('/syndicates/exit_group/:username', auth.requireSelf, (req, res) => {
    const membership = q.membership.get(req.account.id);
    if (!membership) return refuse(res, 404, 'not found: not in a syndicate.');
    const { outcome, leader } = leave(q.syndicate.get(membership.syndicate_id), req.account.id);
    log(`${req.account.username} left syndicate ${membership.syndicate_id} (${outcome})`);
    if (leader !== undefined) rooms.tellSyndicate(q.username.get(leader).username, membership.syndicate_id);
    res.type('text').send('left');
  });

  r.post('/syndicates/delete_member/:username', auth.requireAccount, (req, res) => {
    const member = q.account.get(req.params.username);
    const membership = member && q.membership.get(member.id);
    if (!membership) return refuse(res, 404, 'not found: no such member.');
    const row = q.syndicate.get(membership.syndicate_id);
    if (!leads(req.account, row)) return forbidden(res, req.account, `the removal of ${quote(member.username)}`);
    if (member.id === req.account.id) return refuse(res, 400, 'invalid: the leader leaves, not removes itself.');
    q.removeMember.run(row.id, member.id);
    log(`${req.account.username} removed ${member.username} from syndicate ${row.id}`);
    rooms.tellSyndicate(member.username, 0);
    res.type('text').send('removed');
  });

  return r;
}

module.exports = { router, EMBLEM_SHAPES, EMBLEM_SYMBOLS };
