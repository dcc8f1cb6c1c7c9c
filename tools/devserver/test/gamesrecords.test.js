'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createServer } = require('../app');
const { plainRecordName } = require('../rest/gamesrecords');
const { startServer } = require('../test-support/server');
const recordNames = require('../test-support/record-names.json');
const { once, pair, settle } = require('../test-support/players');
const { manualClock } = require('../test-support/clock');

// The upload text of a body opening with the first player's name.
function movements(name, rest = 'body') {
  const body = Buffer.concat([Buffer.from([Buffer.byteLength(name)]), Buffer.from(name), Buffer.from(rest)]);
  return body.toString('base64').replace(/\//g, '#');
}

// The host's record of the casual room below, which it gave up: both decks the Razorcorp starter.
function form(fields) {
  const base = {
    record_name: 'AnnvsBob_1_2_2026_10_00_00', first_player: 'Ann', second_player: 'Bob', faction_number_fp: '1',
    faction_number_sp: '1', winner: '0', points_fp: '30', points_sp: '12', game_number: '6', game_type_number: '0',
    game_time: '300', record_version: '100', game_movements: movements('Ann'),
  };
  return new URLSearchParams({ ...base, ...fields }).toString();
}

test('match records: only the host of an ended room uploads, once; list and moves', async (t) => {
  // The server's clock stands still: the match lasts 0 s on it.
  const s = await startServer({ clock: manualClock() });
  t.after(() => s.stop());
  const { host, guest } = await pair(t, s, 'casual', ['Ann', 'Bob']);
  const call = (socket, method, path, body) => fetch(s.base + path, {
    method,
    headers: { authorization: `Bearer ${socket.token}`, 'content-type': 'application/x-www-form-urlencoded' },
    body,
  });
  const add = (socket, fields) => call(socket, 'POST', 'gamesrecords/add', form(fields));
  const stored = () => s.server.db.prepare('SELECT COUNT(*) AS n FROM game_records').get().n;

  await t.test('nothing is taken before the relay saw the room end', async () => {
    assert.strictEqual((await add(host)).status, 403);
    assert.strictEqual(stored(), 0);
  });

  const end = once(host, 'End Game');
  host.emit('surrender');
  await settle(host);
  host.emit('end game', 'surrenderDefeat');
  await end;

  await t.test('forged, malformed and oversized uploads are refused', async () => {
    for (const [socket, fields, status] of [
      [guest, { first_player: 'Bob', second_player: 'Ann', game_movements: movements('Bob') }, 403],
      [guest, {}, 403],
      [host, { second_player: 'Cat' }, 403],
      [host, { winner: '7' }, 400],
      [host, { game_time: 'x' }, 400],
      [host, { record_version: '99' }, 400],
      [host, { record_name: '../../etc' }, 400],
      [host, { game_movements: movements('Bob') }, 400],
      [host, { game_movements: 'not base64!' }, 400],
      [host, { game_movements: 'A'.repeat(600 * 1024) }, 413],
    ]) assert.strictEqual((await add(socket, fields)).status, status, JSON.stringify(fields).slice(0, 80));
    const noToken = await fetch(s.base + 'gamesrecords/add', { method: 'POST', body: form({}) });
    assert.strictEqual(noToken.status, 401);
    assert.strictEqual(stored(), 0);
  });

  await t.test('the host\'s upload is stored once; a second one for the same room is refused', async () => {
    assert.strictEqual((await add(host)).status, 200);
    assert.strictEqual((await add(host)).status, 403);
    assert.strictEqual(stored(), 1);
  });

  await t.test('the list holds the summaries and the moves come back in their frame', async () => {
    const list = await (await call(guest, 'GET', 'gamesrecords/get_records/Bob/10')).json();
    assert.deepStrictEqual(Object.keys(list[0]), ['id', 'record_name', 'first_player', 'second_player',
      'faction_number_fp', 'faction_number_sp', 'winner', 'points_fp', 'points_sp', 'game_number',
      'game_type_number', 'game_time', 'record_version']);
    assert.strictEqual(list[0].first_player, 'Ann');
    assert.strictEqual(list[0].game_time, 0, 'the match\'s time on the server\'s clock, not the upload\'s');
    const moves = await (await call(guest, 'GET', `gamesrecords/gamemovements/${list[0].id}`)).text();
    assert.strictEqual(moves, `[{"game_movements":"${movements('Ann')}"}]`);
    assert.strictEqual((await call(guest, 'GET', 'gamesrecords/gamemovements/999')).status, 404);
    assert.strictEqual((await call(guest, 'GET', 'gamesrecords/get_records/Bob/0')).status, 400);
  });

  await t.test('a body that could not be made is taken as the single byte 0xFF', async () => {
    const second = await pair(t, s, 'casual', ['Dan', 'Eli']);
    const done = once(second.host, 'End Game');
    second.host.emit('surrender');
    await settle(second.host);
    second.host.emit('end game', 'surrenderDefeat');
    await done;
    const res = await add(second.host, { first_player: 'Dan', second_player: 'Eli', game_movements: '#w==' });
    assert.strictEqual(res.status, 200);
  });
});

// The record names the client makes from names in every script are taken; anything a file name
// of another shape could smuggle is not.
test('match records: a record name is the client\'s file name of two player names', () => {
  assert.ok(recordNames.names.length >= 3);
  for (const { recordName } of recordNames.names) assert.ok(plainRecordName(recordName), recordName);
  for (const bad of ['', '../../etc', 'a/b_1_2_2026', 'Ann Lee', 'Zoë\u200bx', 'a\u0000b', 'x'.repeat(201), 'a.replay'])
    assert.ok(!plainRecordName(bad), JSON.stringify(bad));
});

// The end of a room of this pair, host first.
async function endedRoom(t, s, names) {
  const { host, guest } = await pair(t, s, 'casual', names);
  const end = once(host, 'End Game');
  host.emit('surrender');
  await settle(host);
  host.emit('end game', 'surrenderDefeat');
  await end;
  return { host, guest };
}

const upload = (s, socket, fields) => fetch(s.base + 'gamesrecords/add', {
  method: 'POST',
  headers: { authorization: `Bearer ${socket.token}`, 'content-type': 'application/x-www-form-urlencoded' },
  body: form(fields),
});

test('match records: a host named outside ASCII is stored, also when the upload comes after a restart', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const { host } = await endedRoom(t, s, ['José', 'Жанна']);
  const [{ recordName }] = recordNames.names.filter((n) => n.local === 'José');
  const fields = { record_name: recordName.replace('Bob', 'Жанна'), first_player: 'José', second_player: 'Жанна',
    game_movements: movements('José') };
  // The room ended before the server went down; its record comes once it is back.
  await s.server.close();
  const again = createServer({ db: s.dbFile, testHooks: true, pastLessons: true });
  const port = await again.listen(0);
  t.after(() => again.close());
  const restarted = { ...s, base: `http://127.0.0.1:${port}/apikyx/public/api/` };
  assert.strictEqual((await upload(restarted, host, fields)).status, 200);
  assert.strictEqual((await upload(restarted, host, fields)).status, 403, 'once per room');
  const list = await (await fetch(restarted.base + 'gamesrecords/get_records/Жанна/10', {
    headers: { authorization: `Bearer ${host.token}` },
  })).json();
  assert.deepStrictEqual(list.map((r) => r.record_name), [fields.record_name]);
});

test('match records: further pages hold the older records, each once', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const { host, guest } = await endedRoom(t, s, ['Ann', 'Bob']);
  assert.strictEqual((await upload(s, host, {})).status, 200);
  const seed = await fetch(s.base + 'test/seed/record-copies/1', { method: 'POST', body: '{"count": 24}' });
  assert.strictEqual(seed.status, 200);
  const page = async (query) => {
    const res = await fetch(s.base + `gamesrecords/get_records/Bob/20${query}`, {
      headers: { authorization: `Bearer ${guest.token}` },
    });
    return res.status === 200 ? (await res.json()).map((r) => r.id) : res.status;
  };
  const first = await page('');
  assert.deepStrictEqual(first, Array.from({ length: 20 }, (_, i) => 25 - i), 'newest first');
  assert.deepStrictEqual(await page(`?before=${first.at(-1)}`), [5, 4, 3, 2, 1]);
  assert.deepStrictEqual(await page('?before=1'), []);
  for (const bad of ['?before=x', '?before=-3', '?before=1&before=2']) assert.strictEqual(await page(bad), 400, bad);
});
