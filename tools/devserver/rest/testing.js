'use strict';
// Endpoints for the client's own request tests; mounted only with --test-hooks.
const express = require('express');
const zlib = require('node:zlib');
const boards = require('./boards');
const { text } = require('../input');
const missions = require('./missions');

function crc32(buf) {
  let c = ~0;
  for (const byte of buf) {
    c ^= byte;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

// A 2x1 RGBA picture: one red pixel, one half-transparent blue one.
function smallPng() {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(2, 0);
  header.writeUInt32BE(1, 4);
  header[8] = 8;  // bit depth
  header[9] = 6;  // RGBA
  const raw = Buffer.from([0, 255, 0, 0, 255, 0, 0, 255, 128]);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0)),
  ]);
}

function router({ auth, db, store }) {
  const r = express.Router();
  r.use(express.text({ type: '*/*', limit: '1mb' }));
  const seed = boards.seeding(db);
  const seedMissions = missions.seeding(db);
  const jsonBody = (req) => {
    try {
      return JSON.parse(text(req.body));
    } catch {
      return undefined;
    }
  };

  // Seeds accounts ({count, prefix, topMmr, mmrStep}), news, announcements or a user's rewards
  // (JSON arrays of their records).
  r.post('/seed/accounts', (req, res) => {
    const body = jsonBody(req);
    if (!Number.isSafeInteger(body?.count) || body.count < 0 || body.count > 100000) return res.status(400).send('bad count');
    seed.accounts(body);
    res.type('text').send('seeded');
  });
  for (const kind of ['news', 'announcements']) {
    r.post(`/seed/${kind}`, (req, res) => {
      const body = jsonBody(req);
      if (!Array.isArray(body)) return res.status(400).send('not an array');
      seed[kind](body);
      res.type('text').send('seeded');
    });
  }
  // Friendships both ways of the first player with each of the others: ["A", "B", ...].
  r.post('/seed/friends', (req, res) => {
    const body = jsonBody(req);
    if (!Array.isArray(body) || body.length < 2 || !body.every((n) => typeof n === 'string') || !seed.friends(body[0], body.slice(1))) return res.status(400).send('bad names');
    res.type('text').send('seeded');
  });
  r.post('/seed/rewards/:username', (req, res) => {
    const body = jsonBody(req);
    if (!Array.isArray(body)) return res.status(400).send('not an array');
    if (!seed.rewards(req.params.username, body)) return res.status(404).send('no such user');
    res.type('text').send('seeded');
  });

  // Replaces a user's assigned missions (a JSON array of {code, rule, trigger, reward_type, reward,
  // target, term, in_one_match, progress}).
  r.post('/seed/missions/:username', (req, res) => {
    const body = jsonBody(req);
    if (!Array.isArray(body)) return res.status(400).send('not an array');
    if (!seedMissions(req.params.username, body)) return res.status(404).send('no such user');
    res.type('text').send('seeded');
  });

  // An account's credits, DNA and packs set as given: {"credits", "dna", "packages"}.
  r.post('/seed/currency/:username', (req, res) => {
    const body = jsonBody(req);
    const count = (v) => (Number.isSafeInteger(v) && v >= 0 ? v : 0);
    const account = db.prepare('SELECT id FROM accounts WHERE username = ?').get(req.params.username);
    if (!account || !body || typeof body !== 'object') return res.status(404).send('no such user');
    db.prepare('UPDATE accounts SET common_currency = ?, premium_currency = ? WHERE id = ?').run(count(body.credits), count(body.dna), account.id);
    db.prepare(`INSERT INTO account_packs (account_id, packages) VALUES (?, ?)
      ON CONFLICT (account_id) DO UPDATE SET packages = excluded.packages`).run(account.id, count(body.packages));
    res.type('text').send('seeded');
  });

  // The entries the account's next opened pack brings (a JSON array of texts, as the server would
  // store them: card ids, and a skin code as a sixth), instead of a draw.
  r.post('/seed/next-pack/:username', (req, res) => {
    const body = jsonBody(req);
    const account = db.prepare('SELECT id FROM accounts WHERE username = ?').get(req.params.username);
    if (!account) return res.status(404).send('no such user');
    if (!Array.isArray(body) || !body.every((e) => typeof e === 'string' && /^[\w-]{1,32}$/.test(e))) return res.status(400).send('not a list of entries');
    store.seedNextPack(account.id, body);
    res.type('text').send('seeded');
  });

  // An account's level and experience set as given: {"level", "experience"}.
  r.post('/seed/progress/:username', (req, res) => {
    const body = jsonBody(req);
    const count = (v) => (Number.isSafeInteger(v) && v >= 0 ? v : 0);
    const account = db.prepare('SELECT id FROM accounts WHERE username = ?').get(req.params.username);
    if (!account || !body || typeof body !== 'object') return res.status(404).send('no such user');
    db.prepare('UPDATE accounts SET level = ?, experience = ? WHERE id = ?').run(count(body.level), count(body.experience), account.id);
    res.type('text').send('seeded');
  });

  // {"count": n}: n more records copied from the stored record :id, each newer than the last (a long
  // match history for the client's further pages).
  r.post('/seed/record-copies/:id', (req, res) => {
    const body = jsonBody(req);
    const count = Number.isSafeInteger(body?.count) && body.count > 0 ? Math.min(body.count, 200) : 0;
    const copy = db.prepare(`INSERT INTO game_records (record_name, first_player, second_player, faction_number_fp,
      faction_number_sp, winner, points_fp, points_sp, game_number, game_type_number, game_time, record_version,
      game_movements, received_at) SELECT record_name, first_player, second_player, faction_number_fp,
      faction_number_sp, winner, points_fp, points_sp, game_number, game_type_number, game_time, record_version,
      game_movements, received_at FROM game_records WHERE id = ?`);
    if (!/^\d{1,12}$/.test(req.params.id) || count === 0) return res.status(400).send('invalid');
    let made = 0;
    for (let i = 0; i < count; ++i) made += copy.run(+req.params.id).changes;
    if (made === 0) return res.status(404).send('no such record');
    res.type('text').send('seeded');
  });

  // Echoes what arrived: the raw path as sent, the decoded path parameter, the raw body.
  r.all('/echo/*rest', (req, res) => {
    const header = req.get('authorization') || '';
    const match = /^Bearer (\S+)$/.exec(header);
    const account = match ? auth.accountForToken(match[1]) : undefined;
    res.json({
      method: req.method,
      rawPath: req.originalUrl,
      segments: req.params.rest,
      contentType: req.get('content-type') || '',
      body: text(req.body),
      user: account ? account.username : null,
    });
  });
  r.get('/status/:code', (req, res) => {
    const code = Number(req.params.code);
    res.status(code >= 200 && code <= 599 ? code : 400).type('text').send(`status ${code}`);
  });
  // The stored player reports, for the tests that send one from the client.
  r.get('/reports', (req, res) => res.json(db.prepare(`SELECT a.username AS reporter, b.username AS reported,
    r.reason, r.commentary FROM reports r JOIN accounts a ON a.id = r.reporter_id JOIN accounts b ON b.id = r.reported_id
    ORDER BY r.rowid`).all()));
  r.get('/image.png', (req, res) => res.type('png').send(smallPng()));
  r.get('/not-an-image', (req, res) => res.type('png').send('plain text'));
  return r;
}

module.exports = { router, smallPng };
