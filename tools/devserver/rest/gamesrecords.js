'use strict';
// Match records: the host's upload of a finished match (POST gamesrecords/add), a player's record
// list and one record's moves. An upload is taken only from the host of a room this server saw
// end, once per room, with the other player of that room, its fields checked and its body bounded;
// the result the server decided (winner, result, match type) must agree and the points with it,
// and the factions of the decks the server checked and the match's time are the server's own. Each account keeps its newest records only, within a count and a size.
const express = require('express');
const { text } = require('../input');

const MAX_MOVEMENTS = 512 * 1024;  // characters of the upload text
const MAX_LISTED = 100;
// The records an account's uploads keep: the newest, at most this many and this many characters of
// moves together (a few hundred matches of data); older ones go as new ones come.
const KEPT_RECORDS = 100;
const KEPT_CHARACTERS = 16 * 1024 * 1024;
const RECORD_VERSION = 100;
const NUMBER_FIELDS = {
  faction_number_fp: [0, 3], faction_number_sp: [0, 3], winner: [0, 1], points_fp: [-10000, 10000],
  points_sp: [-10000, 10000], game_number: [0, 6], game_type_number: [0, 3], game_time: [0, 86400],
};
const METADATA_COLUMNS = ['id', 'record_name', 'first_player', 'second_player', 'faction_number_fp',
  'faction_number_sp', 'winner', 'points_fp', 'points_sp', 'game_number', 'game_type_number', 'game_time',
  'record_version'];

// A record's name is its file name as the client makes it (RecordNamePart in
// src/recording/RecordFiles.cpp): both player names with letters and digits of every script, "_"
// and "-", and no other ASCII, no spaces, controls or invisible format characters. The table of
// test-support/record-names.json holds names both sides' tests check.
const NOT_IN_NAMES = [[0x80, 0xa0], [0xad, 0xad], [0xd800, 0xdfff], [0x61c, 0x61c], [0x1680, 0x1680],
  [0x180e, 0x180e], [0x2000, 0x200f], [0x2028, 0x202f], [0x205f, 0x206f], [0x3000, 0x3000], [0xfeff, 0xfeff],
  [0xfff9, 0xffff]];
function namePoint(point) {
  if (point < 0x80) return /[A-Za-z0-9_-]/.test(String.fromCodePoint(point));
  return !NOT_IN_NAMES.some(([low, high]) => point >= low && point <= high);
}
function plainRecordName(name) {
  const points = [...name];
  return points.length >= 1 && points.length <= 200 && points.every((c) => namePoint(c.codePointAt(0)));
}

// The upload text: Base64 with "#" for "/", decoding to a body that opens with the first
// player's name (its byte count, then its bytes), or the single byte 0xFF of a body that could
// not be made.
function bodyMatches(text, firstPlayer) {
  if (text.length === 0 || text.length % 4 !== 0 || !/^[A-Za-z0-9+#]*={0,2}$/.test(text)) return false;
  const body = Buffer.from(text.replace(/#/g, '/'), 'base64');
  if (body.length === 1 && body[0] === 0xff) return true;
  const name = Buffer.from(firstPlayer, 'utf8');
  return body.length > name.length + 1 && name.length < 128 && body[0] === name.length &&
    body.subarray(1, 1 + name.length).equals(name);
}

// A result on points (a victory, a defeat, a tie: 0, 1, 2) is the first player's points against
// the second's; a result by time or surrender says nothing of the points.
function pointsAgree({ game_number: result, points_fp: own, points_sp: other }) {
  if (result === 0) return own > other;
  if (result === 1) return own < other;
  if (result === 2) return own === other;
  return true;
}

function router(context) {
  const { db, auth, log, endedRooms } = context;
  const insert = db.prepare(`INSERT INTO game_records (record_name, first_player, second_player, faction_number_fp,
    faction_number_sp, winner, points_fp, points_sp, game_number, game_type_number, game_time, record_version,
    game_movements, received_at) VALUES (@record_name, @first_player, @second_player, @faction_number_fp,
    @faction_number_sp, @winner, @points_fp, @points_sp, @game_number, @game_type_number, @game_time,
    @record_version, @game_movements, @received_at)`);
  // Newest first; a further page is the records older than the last one listed (?before=id).
  const listOf = db.prepare(`SELECT ${METADATA_COLUMNS.join(', ')} FROM game_records
    WHERE (first_player = ? COLLATE NOCASE OR second_player = ? COLLATE NOCASE) AND id < ?
    ORDER BY id DESC LIMIT ?`);
  const movesOf = db.prepare('SELECT game_movements FROM game_records WHERE id = ?');
  const keptOf = db.prepare(`SELECT id, length(game_movements) AS size FROM game_records
    WHERE first_player = ? COLLATE NOCASE ORDER BY id DESC`);
  const drop = db.prepare('DELETE FROM game_records WHERE id = ?');
  // The account's newest records within the bounds stay; the others go.
  const prune = db.transaction((firstPlayer) => {
    let characters = 0;
    let dropped = 0;
    keptOf.all(firstPlayer).forEach((r, i) => {
      characters += r.size;
      if (i < KEPT_RECORDS && characters <= KEPT_CHARACTERS) return;
      drop.run(r.id);
      dropped += 1;
    });
    return dropped;
  });
  const refuse = (res, status, why) => {
    log(`refused a match record: ${why}`);
    res.status(status).type('text').send(`error: ${why}.`);
  };

  const r = express.Router();
  r.post('/gamesrecords/add', auth.requireAccount, (req, res) => {
    const form = req.body || {};
    const field = (name) => text(form[name], undefined);
    const row = { received_at: Date.now(), record_version: RECORD_VERSION };
    for (const name of ['record_name', 'first_player', 'second_player', 'game_movements']) {
      row[name] = field(name);
      if (row[name] === undefined) return refuse(res, 400, `no ${name}`);
    }
    for (const [name, [low, high]] of Object.entries(NUMBER_FIELDS)) {
      const value = field(name);
      if (value === undefined || !/^-?\d{1,6}$/.test(value) || +value < low || +value > high)
        return refuse(res, 400, `${name} out of range`);
      row[name] = +value;
    }
    if (field('record_version') !== String(RECORD_VERSION)) return refuse(res, 400, 'another record version');
    if (!plainRecordName(row.record_name)) return refuse(res, 400, 'record_name is not a plain name');
    if (row.game_movements.length > MAX_MOVEMENTS) return refuse(res, 413, 'game_movements too long');
    const user = req.account.username;
    if (row.first_player.toLowerCase() !== user.toLowerCase()) return refuse(res, 403, `${user} is not the first player`);
    if (!bodyMatches(row.game_movements, row.first_player)) return refuse(res, 400, 'game_movements is not a record body');
    if (!pointsAgree(row)) return refuse(res, 409, 'its points are not those of its result');
    const claimed = endedRooms.claim(user.toLowerCase(), row.second_player.toLowerCase(), row);
    if (claimed.refused) return refuse(res, claimed.refused.startsWith('no ended room') ? 403 : 409, claimed.refused);
    // What the server saw of the match stands in for the upload's claim.
    for (const f of ['faction_number_fp', 'faction_number_sp', 'game_time']) {
      if (claimed.facts[f] === undefined || claimed.facts[f] === row[f]) continue;
      if (f !== 'game_time') log(`match record of ${user}: its ${f} ${row[f]} is the checked deck's ${claimed.facts[f]}`);
      row[f] = claimed.facts[f];
    }
    const { lastInsertRowid } = insert.run(row);
    const dropped = prune(user);
    log(`match record ${lastInsertRowid} of ${user} stored${dropped ? `, ${dropped} older ones dropped` : ''}`);
    res.type('text').send('ok');
  });

  r.get('/gamesrecords/get_records/:username/:count', auth.requireAccount, (req, res) => {
    const count = /^\d{1,4}$/.test(req.params.count) ? Math.min(+req.params.count, MAX_LISTED) : 0;
    if (count < 1) return res.status(400).type('text').send('error: invalid: count.');
    const before = req.query.before;
    if (before !== undefined && !(typeof before === 'string' && /^\d{1,12}$/.test(before)))
      return res.status(400).type('text').send('error: invalid: before.');
    const olderThan = before === undefined ? Number.MAX_SAFE_INTEGER : +before;
    const rows = listOf.all(req.params.username, req.params.username, olderThan, count);
    res.type('application/json').send(JSON.stringify(rows));
  });

  r.get('/gamesrecords/gamemovements/:id', auth.requireAccount, (req, res) => {
    const row = /^\d{1,12}$/.test(req.params.id) ? movesOf.get(+req.params.id) : undefined;
    if (!row) return res.status(404).type('text').send('error: no such record.');
    res.type('application/json').send(JSON.stringify([{ game_movements: row.game_movements }]));
  });

  return r;
}

module.exports = { router, bodyMatches, plainRecordName };
