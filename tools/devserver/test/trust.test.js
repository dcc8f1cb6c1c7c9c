'use strict';
// What the stand-in server takes on a client's word: each attack runs and is refused, and a fair
// player doing the same at a human pace is not.
const test = require('node:test');
const assert = require('node:assert');
const { startServer, postForm, call, guestLogin } = require('../test-support/server');
const { manualClock } = require('../test-support/clock');
const { once, collect, named, settle, player, register, request, pair } = require('../test-support/players');
const { SHORTEST_COMPUTER_MATCH_SECONDS, PAID_RESULTS_PER_HOUR } = require('../domain/rooms');
const { MAX_FRIENDS, MAX_PENDING, MAX_SENT_PENDING, SENT_PER_HOUR } = require('../rest/friendlists');

const ratingOf = (s, name) => s.server.db.prepare('SELECT mmr FROM accounts WHERE username = ?').get(name).mmr;
const progressOf = (s, name) => s.server.db.prepare('SELECT level, experience, common_currency FROM accounts WHERE username = ?').get(name);

async function openAIRoom(socket, name) {
  const joined = once(socket, 'joined ai room');
  socket.emit('player requestRoom', request(name, 'ai'));
  await joined;
  socket.emit('set player status', { friends: [], status: 'InMatch' });
}

// Eight rounds against the computer as the player's client sends them: the two sides' turn ends in
// turn (secondsPerTurn apart on the server's clock), then the game's end, then the host's result.
async function playComputerMatch(socket, name, clock, { secondsPerTurn = 0, word = 'normalWin' } = {}) {
  await openAIRoom(socket, name);
  socket.emit('send action', `${name}/SelectedTurnOrderAction/${name}`);
  for (let turn = 0; turn < 16; turn++) {
    clock?.advance(secondsPerTurn);
    socket.emit('send action', `${turn % 2 === 0 ? name : 'Machine'}/EndTurnAction`);
  }
  socket.emit('send action', `${name}/EndMatchAction/gameManager/None`);
  socket.emit('end game', word);
  await settle(socket);
}

test('a computer room pays only for a match it saw played, and an account only so many an hour', async (t) => {
  const clock = manualClock();
  const s = await startServer({ clock, shortestComputerMatchSeconds: SHORTEST_COMPUTER_MATCH_SECONDS });
  t.after(() => s.stop());

  await t.test('a hundred wins at once pay nothing; a turn ended out of turn is not relayed', async () => {
    const max = await player(t, s, 'Max');
    const seen = collect(max);
    for (let i = 0; i < 100; i++) await playComputerMatch(max, 'Max', null);
    assert.strictEqual(named(seen, 'End Game').length, 0);
    assert.deepStrictEqual(progressOf(s, 'Max'), { level: 1, experience: 0, common_currency: 0 });
    // One side cannot end every turn: its second turn end in a row is refused.
    await openAIRoom(max, 'Max');
    const relayed = named(seen, 'Opponent sent action').length;
    for (let i = 0; i < 16; i++) max.emit('send action', 'Max/EndTurnAction');
    max.emit('send action', 'Max/EndMatchAction/gameManager/None');
    clock.advance(60);
    max.emit('end game', 'normalWin');
    await settle(max);
    assert.strictEqual(named(seen, 'Opponent sent action').length - relayed, 2, 'the first turn end and the game end');
    assert.strictEqual(named(seen, 'End Game').length, 0);
  });

  await t.test('a time win and a machine surrender are no results against the computer', async () => {
    const ivo = await player(t, s, 'Ivo');
    const seen = collect(ivo);
    await openAIRoom(ivo, 'Ivo');
    clock.advance(60);
    for (const wire of ['Machine/LocalTimerOrder/0', 'Machine/LocalTimerOrder/4/1']) ivo.emit('send action', wire);
    for (const word of ['timeWin', 'surrenderWin']) ivo.emit('end game', word);
    await settle(ivo);
    assert.strictEqual(named(seen, 'End Game').length, 0);
  });

  await t.test('a match at a human pace is paid, up to the hourly bound, and again the next hour', async () => {
    const ada = await player(t, s, 'Ada');
    const seen = collect(ada);
    await playComputerMatch(ada, 'Ada', clock, { secondsPerTurn: 2 });
    assert.deepStrictEqual(JSON.parse(named(seen, 'End Game')[0][0]),
      { result: 'normalWin', matchType: 'ai', mmr: 0, common_currency: 30, experience: 120 });
    for (let i = 1; i < PAID_RESULTS_PER_HOUR + 1; i++) await playComputerMatch(ada, 'Ada', clock, { secondsPerTurn: 1 });
    const ends = named(seen, 'End Game').map(([text]) => JSON.parse(text));
    assert.strictEqual(ends.length, PAID_RESULTS_PER_HOUR + 1);
    assert.deepStrictEqual([ends.at(-1).common_currency, ends.at(-1).experience], [0, 0], 'past the bound the room ends unpaid');
    assert.strictEqual(progressOf(s, 'Ada').common_currency, 30 * PAID_RESULTS_PER_HOUR);
    clock.advance(3600);
    await playComputerMatch(ada, 'Ada', clock, { secondsPerTurn: 1 });
    assert.strictEqual(JSON.parse(named(seen, 'End Game').at(-1)[0]).experience, 120);
  });

  await t.test('its mission events count only once the room ends with a result', async () => {
    const bea = await player(t, s, 'Bea');
    const token = bea.token;
    await fetch(s.base + 'test/seed/missions/Bea', { method: 'POST', body: JSON.stringify([
      { code: 'M_KILL3', rule: 'Kill 3 cards', trigger: 'kill', reward_type: 'Credits', reward: 40, target: 3 },
      { code: 'M_PLAYAI', rule: 'Play 1 match against the computer', trigger: 'play_ai', reward_type: 'DNA', reward: 5, target: 1 },
    ]) });
    const post = async (code) => JSON.parse(await (await fetch(`${s.base}misions/Bea/${code}/1`,
      { method: 'POST', headers: { authorization: `Bearer ${token}`, 'content-type': 'text/plain' }, body: '1' })).text()).response.code;
    const missions = async () => Object.fromEntries(JSON.parse(await (await fetch(`${s.base}misions/assigned/Bea`,
      { headers: { authorization: `Bearer ${token}` } })).text()).map((m) => [m.mision_code, m.progress_counter]));
    // Five kills and a play in a room that ends without a result count nothing.
    await openAIRoom(bea, 'Bea');
    await settle(bea);
    for (const code of ['M_KILL3', 'M_KILL3', 'M_KILL3', 'M_KILL3', 'M_KILL3', 'M_PLAYAI']) await post(code);
    await openAIRoom(bea, 'Bea');  // a new room leaves the old one
    await settle(bea);
    assert.deepStrictEqual(await missions(), { M_KILL3: 0, M_PLAYAI: 0 });
    // In a room played to its end they count when it ends, and the server pays.
    for (const code of ['M_KILL3', 'M_KILL3', 'M_PLAYAI']) assert.strictEqual(await post(code), 5);
    assert.deepStrictEqual(await missions(), { M_KILL3: 0, M_PLAYAI: 0 });
    const dna = () => s.server.db.prepare("SELECT premium_currency FROM accounts WHERE username = 'Bea'").get().premium_currency;
    const before = dna();
    bea.emit('send action', 'Bea/SelectedTurnOrderAction/Bea');
    for (let turn = 0; turn < 16; turn++) {
      clock.advance(2);
      bea.emit('send action', `${turn % 2 === 0 ? 'Bea' : 'Machine'}/EndTurnAction`);
    }
    bea.emit('send action', 'Bea/EndMatchAction/gameManager/None');
    const end = once(bea, 'End Game');
    bea.emit('end game', 'normalDefeat');
    await end;
    assert.deepStrictEqual(await missions(), { M_KILL3: 2, M_PLAYAI: 1 });
    assert.strictEqual(dna(), before + 5);
  });
});

test('a surrender before the first turn ended moves no rating; one in a match under way does', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  // Two accounts trade surrenders in ranked rooms, each before any turn: neither rating moves.
  for (let i = 0; i < 10; i++) {
    const p = await pair(t, s, 'ranked', [`Ann${i}`, `Bob${i}`]);
    const end = once(p.host, 'End Game');
    p.guest.emit('surrender');
    await settle(p.guest);
    p.host.emit('end game', 'surrenderWin');
    assert.strictEqual(JSON.parse((await end)[0]).mmr, 0);
    assert.deepStrictEqual([ratingOf(s, `Ann${i}`), ratingOf(s, `Bob${i}`)], [1000, 1000]);
  }
  // A drop before the first turn end is a surrender too.
  const dropped = await pair(t, s, 'ranked', ['Cid', 'Dee']);
  dropped.host.emit('set player status', { friends: [], status: 'InMatch' });
  await settle(dropped.host);
  const won = once(dropped.host, 'End Game');
  dropped.guest.close();
  assert.strictEqual(JSON.parse((await won)[0]).result, 'surrenderWin');
  assert.deepStrictEqual([ratingOf(s, 'Cid'), ratingOf(s, 'Dee')], [1000, 1000]);
  // After the first turn has ended the surrender counts.
  const p = await pair(t, s, 'ranked', ['Eve', 'Fay']);
  p.host.emit('send action', 'Eve/EndTurnAction');
  await settle(p.host);
  const end = once(p.guest, 'End Game');
  p.guest.emit('surrender');
  await settle(p.guest);
  p.host.emit('end game', 'surrenderWin');
  assert.deepStrictEqual(JSON.parse((await end)[0]), { result: 'surrenderDefeat', matchType: 'ranked', mmr: -20, common_currency: 10, experience: 50 });
  assert.deepStrictEqual([ratingOf(s, 'Eve'), ratingOf(s, 'Fay')], [1020, 980]);
});

test('the room request\'s faction, chat and refused moves are bounded by what the server checked and counts', async (t) => {
  const clock = manualClock();
  const lines = [];
  const s = await startServer({ clock, log: (line) => lines.push(line) });
  t.after(() => s.stop());

  await t.test('the other player sees the faction of the deck the server checked, not the one claimed', async () => {
    for (const [claim, names] of [['\u0007'.repeat(5000), ['Ann', 'Bob']], ['razorcorp', ['Cid', 'Dee']]]) {
      const host = await player(t, s, names[0]);
      const guest = await player(t, s, names[1]);
      host.emit('player requestRoom', request(names[0], 'casual', { faction: claim }));
      await settle(host);
      const told = once(host, 'other joined room');
      guest.emit('player requestRoom', request(names[1], 'casual', { faction: claim }));
      const [[profile], [joined]] = await Promise.all([told, once(guest, 'joined room')]);
      assert.deepStrictEqual([profile.faction, joined.faction], ['razorcorp', 'razorcorp']);
    }
  });

  await t.test('a chat flood reaches the friend a few lines a second; lines at a typing pace all do', async () => {
    const eve = await player(t, s, 'Eve');
    const fay = await player(t, s, 'Fay');
    s.server.db.prepare(`INSERT INTO friendships (account_id, friend_id) SELECT x.id, y.id FROM accounts x, accounts y
      WHERE (x.username, y.username) IN (('Eve', 'Fay'), ('Fay', 'Eve'))`).run();
    const got = collect(fay);
    for (let i = 0; i < 2000; i++) eve.emit('send chat message', { friend: 'Fay', message: `spam ${i}` });
    await settle(eve);
    await settle(fay);
    assert.ok(named(got, 'receive chat message').length <= 3, `${named(got, 'receive chat message').length} delivered`);
    assert.strictEqual(lines.filter((l) => l.startsWith('dropped chat of Eve')).length, 1);
    for (let i = 0; i < 5; i++) {
      clock.advance(1);
      eve.emit('send chat message', { friend: 'Fay', message: `line ${i}` });
      await settle(eve);
    }
    await settle(fay);
    assert.deepStrictEqual(named(got, 'receive chat message').slice(-5).map(([, m]) => m), ['line 0', 'line 1', 'line 2', 'line 3', 'line 4']);
  });

  await t.test('five thousand refused moves write one line, then one that counts the rest', async () => {
    const gus = await player(t, s, 'Gus');
    const joined = once(gus, 'joined ai room');
    gus.emit('player requestRoom', request('Gus', 'ai'));
    await joined;
    const before = lines.length;
    for (let second = 0; second < 5; second++) {
      for (let i = 0; i < 1000; i++) gus.emit('send action', `Someone/CommDrag/${i}/1`);
      await settle(gus);
      clock.advance(1);
    }
    assert.deepStrictEqual(lines.slice(before), ['refused a move of "Someone" from Gus']);
    clock.advance(5);
    assert.deepStrictEqual(lines.slice(before + 1), ['4999 more in 10 s: refused a move of "Someone" from Gus']);
  });
});

test('a friend list is as long as the panel shows, so its presence ask fits one frame', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const post = (path, body, token) => fetch(s.base + path, {
    method: 'POST', body: typeof body === 'string' ? body : new URLSearchParams(body),
    headers: { ...(token ? { authorization: `Bearer ${token}` } : {}), ...(typeof body === 'string' ? { 'content-type': 'application/json' } : {}) },
  });
  const get = async (path, token) => JSON.parse(await (await fetch(s.base + path, { headers: { authorization: `Bearer ${token}` } })).text());
  // Names as long as a name may be: 2,000 of them ask for 66 kB of presence.
  const prefix = 'AVeryLongPlayerNameOfTwentyEig';
  await post('test/seed/accounts', JSON.stringify({ count: 2000, prefix }));
  const ann = await player(t, s, 'Ann');
  const pals = Array.from({ length: 2000 }, (_, i) => `${prefix}${i}`);
  assert.strictEqual((await post('test/seed/friends', JSON.stringify(['Ann', ...pals]))).status, 200);

  const friends = await get('get_all_friends/Ann', ann.token);
  assert.strictEqual(friends.length, MAX_FRIENDS);
  const ask = friends.map((f) => f.username).join('/');
  assert.ok(Buffer.byteLength(ask) < 64 * 1024 / 2, `${Buffer.byteLength(ask)} bytes`);
  const answer = once(ann, 'get all friends status');
  ann.emit('get all friends status', ask);
  const [names, statuses] = await answer;
  assert.strictEqual(names, ask);
  assert.strictEqual(statuses.split('/').length, MAX_FRIENDS);

  // A full list takes no new friend: neither a request of Ann's nor one to her.
  const bob = await player(t, s, 'Bob');
  const asked = await post('addfriend', { username_a: 'Bob', username_b: 'Ann' }, ann.token);
  const asking = await post('addfriend', { username_a: 'Ann', username_b: 'Bob' }, bob.token);
  assert.deepStrictEqual([asked.status, asking.status], [409, 409]);
  assert.deepStrictEqual(await get('get_pending_invitations/Bob', bob.token), []);
  // One below the bound a request is answered as usual, and the friendship that fills it is made.
  const dee = await player(t, s, 'Dee');
  await post('test/seed/friends', JSON.stringify(['Dee', ...pals.slice(0, MAX_FRIENDS - 1)]));
  assert.strictEqual((await post('addfriend', { username_a: 'Dee', username_b: 'Bob' }, bob.token)).status, 200);
  assert.strictEqual((await post('respond_invitation', { username_a: 'Dee', username_b: 'Bob', accepted: 'true' }, dee.token)).status, 200);
  assert.strictEqual((await get('get_all_friends/Dee', dee.token)).length, MAX_FRIENDS);
  await player(t, s, 'Eve');
  const refused = await post('addfriend', { username_a: 'Eve', username_b: 'Dee' }, dee.token);
  assert.deepStrictEqual([refused.status, await refused.text()], [409, `error: conflict: ${MAX_FRIENDS} friends are the most a player has.`]);
});

test('friend requests are bounded per sender and per receiver; a few an hour go through', async (t) => {
  const clock = manualClock();
  const s = await startServer({ clock });
  t.after(() => s.stop());
  const add = async (token, asked, asking) => (await postForm(s.base + 'addfriend', { username_a: asked, username_b: asking },
    { authorization: `Bearer ${token}` })).status;
  const pending = async (name, token) => JSON.parse((await call(s, `get_pending_invitations/${name}`, token)).text).length;
  const ann = await register(s, 'Ann');
  // Guests cost nothing: many of them asking one player leave it as many requests as its panel lists.
  const guests = [];
  for (let i = 0; i < MAX_PENDING + 20; i++) guests.push(await guestLogin(s, `device-${1000 + i}`));
  const answers = [];
  for (const g of guests) answers.push(await add(g.token, 'Ann', g.username));
  assert.strictEqual(answers.filter((st) => st === 200).length, MAX_PENDING);
  assert.strictEqual(await pending('Ann', ann.token), MAX_PENDING);
  // One sender asking many players: a few an hour, and no more waiting than its bound.
  const bob = await register(s, 'Bob');
  await fetch(s.base + 'test/seed/accounts', { method: 'POST', body: JSON.stringify({ count: 200, prefix: 'Pal' }) });
  const sent = [];
  for (let i = 1; i <= SENT_PER_HOUR + 5; i++) sent.push(await add(bob.token, `Pal${i}`, 'Bob'));
  assert.deepStrictEqual([sent.filter((st) => st === 200).length, sent.at(-1)], [SENT_PER_HOUR, 429]);
  // At a human pace, hour after hour, its requests go through until that many wait for answers.
  const later = [];
  for (let i = SENT_PER_HOUR + 6; later.length < MAX_SENT_PENDING; i++) {
    clock.advance(3600 / SENT_PER_HOUR);
    later.push(await add(bob.token, `Pal${i}`, 'Bob'));
  }
  assert.strictEqual(later.filter((st) => st === 200).length, MAX_SENT_PENDING - SENT_PER_HOUR);
  assert.strictEqual(later.at(-1), 409);
});

// The upload text of a record body opening with the first player's name, of about `size` characters.
function recordBody(name, size = 16) {
  const body = Buffer.concat([Buffer.from([Buffer.byteLength(name)]), Buffer.from(name), Buffer.alloc(Math.ceil(size * 3 / 4), 7)]);
  return body.toString('base64').replace(/\//g, '#');
}

test('a match record holds what the server decided of its match, and an account keeps a bounded history', async (t) => {
  const clock = manualClock();
  const s = await startServer({ clock });
  t.after(() => s.stop());
  const upload = (socket, fields) => postForm(s.base + 'gamesrecords/add', {
    record_name: 'rec', first_player: 'Ann', second_player: 'Bob', faction_number_fp: '1', faction_number_sp: '1', winner: '1',
    points_fp: '40', points_sp: '12', game_number: '0', game_type_number: '0', game_time: '600', record_version: '100',
    game_movements: recordBody('Ann'), ...fields,
  }, { authorization: `Bearer ${socket.token}` });
  const records = (name) => s.server.db.prepare('SELECT * FROM game_records WHERE first_player = ? ORDER BY id').all(name);

  await t.test('a record that contradicts the result is refused; the true one is stored with the server\'s factions and time', async () => {
    const p = await pair(t, s, 'casual', ['Ann', 'Bob']);
    p.host.emit('set player status', { friends: [], status: 'InMatch' });
    await settle(p.host);
    clock.advance(90);
    const end = once(p.host, 'End Game');
    p.host.emit('surrender');
    await settle(p.host);
    p.host.emit('end game', 'surrenderDefeat');
    await end;
    const truth = { winner: '0', game_number: '6', points_fp: '3', points_sp: '50' };
    for (const lie of [{}, { ...truth, winner: '1' }, { ...truth, game_number: '5' }, { ...truth, game_type_number: '1' }]) {
      assert.strictEqual((await upload(p.host, lie)).status, 409, JSON.stringify(lie));
    }
    // Its factions and time are those the server saw: both decks the Razorcorp starter, 90 s.
    assert.strictEqual((await upload(p.host, { ...truth, faction_number_fp: '0', faction_number_sp: '3' })).status, 200);
    assert.deepStrictEqual(records('Ann').map((r) => [r.winner, r.game_number, r.faction_number_fp, r.faction_number_sp, r.game_time]),
      [[0, 6, 1, 1, 90]]);
  });

  await t.test('points that contradict a result on points are refused', async () => {
    const cid = await player(t, s, 'Cid');
    await playComputerMatch(cid, 'Cid', null, { word: 'normalWin' });
    const win = { first_player: 'Cid', second_player: 'Machine', game_type_number: '3', faction_number_fp: '1', faction_number_sp: '0',
      game_movements: recordBody('Cid') };
    assert.strictEqual((await upload(cid, { ...win, points_fp: '10', points_sp: '20' })).status, 409);
    assert.strictEqual((await upload(cid, win)).status, 200);
  });

  await t.test('an account keeps its newest records, within a count and a size', async () => {
    const dee = await player(t, s, 'Dee');
    const win = { first_player: 'Dee', second_player: 'Machine', game_type_number: '3', faction_number_fp: '1', faction_number_sp: '2' };
    for (let i = 0; i < 110; i++) {
      await playComputerMatch(dee, 'Dee', clock, { secondsPerTurn: 0.1 });
      const res = await upload(dee, { ...win, record_name: `small${i}`, game_movements: recordBody('Dee') });
      assert.strictEqual(res.status, 200, `${i}: ${res.text}`);
    }
    assert.strictEqual(records('Dee').length, 100);
    assert.strictEqual(records('Dee')[0].record_name, 'small10', 'the oldest went');
    for (let i = 0; i < 40; i++) {
      await playComputerMatch(dee, 'Dee', clock, { secondsPerTurn: 0.1 });
      assert.strictEqual((await upload(dee, { ...win, record_name: `big${i}`, game_movements: recordBody('Dee', 500 * 1024) })).status, 200);
    }
    const kept = records('Dee');
    assert.ok(kept.reduce((n, r) => n + r.game_movements.length, 0) <= 16 * 1024 * 1024);
    assert.strictEqual(kept.at(-1).record_name, 'big39');
    assert.ok(kept.length >= 30 && kept.every((r) => r.record_name.startsWith('big')), `${kept.length} kept`);
  });
});

test('achievement progress moves only as far as the matches and room requests the server saw', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const eve = await player(t, s, 'Eve');
  const save = async (code, counter) => (await postForm(s.base + `achievement_progress/Eve/${code}/${counter}`, {},
    { authorization: `Bearer ${eve.token}` })).status;
  const progress = async () => Object.fromEntries(JSON.parse((await call(s, 'achievements_progress/Eve', eve.token)).text)
    .map((p) => [p.achievement_code, Number(p.progress_counter)]));
  // One post per achievement at its target, with nothing played: nothing moves (a search
  // achievement waits for room requests).
  for (const [code, target, status] of [['08-03', 100, 202], ['04-02', 50, 409], ['11-01', 100, 409], ['15-01', 1, 409]]) {
    assert.strictEqual(await save(code, target), status, code);
  }
  assert.deepStrictEqual(await progress(), {});
  // Two won matches against the computer: card plays move by what two matches can bring, a win
  // by points to its target, a tie not at all; the two room requests count for "Search Match".
  for (let i = 0; i < 2; i++) await playComputerMatch(eve, 'Eve', null);
  for (const [code, target, status] of [['08-03', 100, 202], ['04-02', 50, 200], ['11-01', 100, 200], ['15-01', 1, 409]]) {
    assert.strictEqual(await save(code, target), status, code);
  }
  assert.deepStrictEqual(await progress(), { '04-02': 32, '08-03': 2, '11-01': 100 });
  // The same matches do not count again; a later one does.
  assert.strictEqual(await save('04-02', 50), 409);
  await playComputerMatch(eve, 'Eve', null);
  assert.strictEqual(await save('04-02', 40), 200);
  assert.strictEqual((await progress())['04-02'], 40);
});
