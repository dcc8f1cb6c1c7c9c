'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');
const { startServer } = require('../test-support/server');
const { once, collect, named, settle, player, befriend, equipSkins, request, pair, deal, STARTER_CARDS } = require('../test-support/players');

// Both players end their eight rounds of two turns, each in its turn, then the game-end graph of
// the first player ends the match.
async function playToEnd(host, guest, names) {
  for (let round = 0; round < 8; round++) {
    host.emit('send action', `${names[0]}/EndTurnAction`);
    await settle(host);
    (guest || host).emit('send action', `${guest ? names[1] : 'Machine'}/EndTurnAction`);
    await settle(guest || host);
  }
  host.emit('send action', `${names[0]}/EndMatchAction/gameManager/endList`);
  await settle(host);
}

test('rooms: pairing, relay, end of match and drops', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());

  await t.test('the waiting player hosts; each side is told the other player and the room', async () => {
    const { joined, other } = await pair(t, s, 'casual', ['Ann', 'Bob']);
    assert.strictEqual(joined[0].name, 'Ann');
    assert.strictEqual(other[0].name, 'Bob');
    assert.strictEqual(joined[0].cards, STARTER_CARDS);
    assert.match(joined[1], /^room-\d+$/);
    assert.strictEqual(joined[1], other[1]);
  });

  await t.test('rating, level, avatar and syndicate come from the server\'s records, not from the request', async () => {
    const host = await player(t, s, 'Ike');
    const guest = await player(t, s, 'Jan');
    const db = s.server.db;
    db.prepare('UPDATE accounts SET mmr = 1234, level = 7, selected_avatar = 5 WHERE username = ?').run('Ike');
    const guild = db.prepare("INSERT INTO syndicates (name, tag) VALUES ('Guild', 'GLD')").run().lastInsertRowid;
    db.prepare('INSERT INTO syndicate_members (syndicate_id, account_id) SELECT ?, id FROM accounts WHERE username = ?').run(guild, 'Ike');
    host.emit('play', { name: 'Ike', level: 99 });
    host.emit('player requestRoom', request('Ike', 'casual', { mmr: 9999, level: '99' }));
    await settle(host);
    const joined = once(guest, 'joined room');
    const other = once(host, 'other joined room');
    guest.emit('player requestRoom', request('Jan', 'casual', { mmr: -5, level: '50' }));
    const [[ike], [jan]] = [await joined, await other];
    const shown = (p) => [p.mmr, p.level, p.avatar, p.syndicateID, p.syndicateTag, p.syndicateChat];
    assert.deepStrictEqual(shown(ike), [1234, '7', '5', Number(guild), 'GLD', 'Guild']);
    // The request claims avatar 3 and the syndicate tag "TG"; Jan is in no syndicate.
    assert.deepStrictEqual(shown(jan), [1000, '1', '0', 0, '', '']);
  });

  await t.test('each side sees only the skins the other has equipped, in their places', async () => {
    const host = await player(t, s, 'Yan');
    const guest = await player(t, s, 'Zoe');
    const skins = equipSkins(s, 'Yan');
    host.emit('player requestRoom', request('Yan', 'casual', { communitySkins: skins.sent }));
    await settle(host);
    const joined = once(guest, 'joined room');
    const other = once(host, 'other joined room');
    // Zoe names Yan's skins as her own.
    guest.emit('player requestRoom', request('Zoe', 'casual', { communitySkins: skins.sent }));
    const [[yan], [zoe]] = [await joined, await other];
    assert.strictEqual(yan.communitySkins, skins.relayed);
    assert.strictEqual(zoe.communitySkins, skins.relayedWithout);
    assert.strictEqual(yan.cards, STARTER_CARDS, 'the room goes on');
  });

  await t.test('every move reaches both players in order; a move under another name is refused', async () => {
    const { host, guest, hostSeen, guestSeen } = await pair(t, s, 'ranked', ['Cat', 'Dan']);
    host.emit('send action', 'Cat/CommDrag/5/2');
    guest.emit('send action', 'Dan/CommDrag/3/4');
    guest.emit('send action', 'Cat/CommDrag/1/1');      // pretends to be the host
    guest.emit('send action', 'Machine/PickOrder/Dan');  // "Machine" only in ai rooms
    host.emit('send action', 'Cat/Message/hi');
    await Promise.all([settle(host), settle(guest)]);
    const hostMoves = named(hostSeen, 'Opponent sent action');
    // Both players see the same moves in the same order, the sender included.
    assert.deepStrictEqual(named(guestSeen, 'Opponent sent action'), hostMoves);
    assert.deepStrictEqual([...hostMoves].sort(), [['Cat/CommDrag/5/2'], ['Cat/Message/hi'], ['Dan/CommDrag/3/4']]);
    // One sender's moves keep their order exactly.
    assert.deepStrictEqual(hostMoves.filter(([w]) => w.startsWith('Cat/')), [['Cat/CommDrag/5/2'], ['Cat/Message/hi']]);
  });

  await t.test('surrender is announced to both; the host\'s "end game" is answered to both sides', async () => {
    const { host, guest, hostSeen, guestSeen } = await pair(t, s, 'ranked', ['Eve', 'Fay']);
    host.emit('send action', 'Eve/EndTurnAction');  // a match under way: the surrender moves the rating
    await settle(host);
    guest.emit('surrender');
    await settle(guest);
    const hostEnd = once(host, 'End Game');
    const guestEnd = once(guest, 'End Game');
    guest.emit('end game', 'surrenderWin');  // only the host reports
    befriend(s, 'Eve', 'Fay');
    host.emit('set player status', { friends: ['Fay'], status: 'InMatch' });
    host.emit('end game', 'surrenderWin');
    const [hostResult] = await hostEnd;
    const [guestResult] = await guestEnd;
    assert.deepStrictEqual(named(hostSeen, 'Surrender'), [['Fay']]);
    assert.deepStrictEqual(named(guestSeen, 'Surrender'), [['Fay']]);
    assert.deepStrictEqual(JSON.parse(hostResult),
      { result: 'surrenderWin', matchType: 'ranked', mmr: 20, common_currency: 30, experience: 120 });
    assert.deepStrictEqual(JSON.parse(guestResult),
      { result: 'surrenderDefeat', matchType: 'ranked', mmr: -20, common_currency: 10, experience: 50 });
    // Fay is the host's friend: she hears the host's statuses, the last one "MatchEnded".
    assert.deepStrictEqual(named(guestSeen, 'set other player status').at(-1), ['Eve', 'MatchEnded']);
    // The match is over: a second report and further moves change nothing.
    host.emit('end game', 'normalWin');
    host.emit('send action', 'Eve/CommDrag/1/1');
    await settle(host);
    assert.strictEqual(named(hostSeen, 'End Game').length, 1);
    assert.deepStrictEqual(named(guestSeen, 'Opponent sent action'), [['Eve/EndTurnAction']]);
    const rows = s.server.db.prepare('SELECT username, mmr, common_currency, experience FROM accounts WHERE username IN (?, ?) ORDER BY username').all('Eve', 'Fay');
    assert.deepStrictEqual(rows.map((r) => [r.username, r.mmr, r.common_currency, r.experience]),
      [['Eve', 1020, 30, 120], ['Fay', 980, 10, 50]]);
  });

  await t.test('experience that crosses a level boundary raises the level', async () => {
    const { host, guest } = await pair(t, s, 'casual', ['Ula', 'Vic']);
    s.server.db.prepare('UPDATE accounts SET experience = 250 WHERE username = ?').run('Ula');
    const end = once(host, 'End Game');
    await playToEnd(host, guest, ['Ula', 'Vic']);
    host.emit('end game', 'normalWin');
    await end;
    const levels = s.server.db.prepare('SELECT username, level, experience FROM accounts WHERE username IN (?, ?) ORDER BY username').all('Ula', 'Vic');
    assert.deepStrictEqual(levels.map((r) => [r.username, r.level, r.experience]), [['Ula', 2, 370], ['Vic', 1, 50]]);
  });

  await t.test('a casual tie moves no rating; an unknown result word is refused', async () => {
    const { host, guest, hostSeen } = await pair(t, s, 'casual', ['Gus', 'Hal']);
    host.emit('end game', 'flawless');
    await playToEnd(host, guest, ['Gus', 'Hal']);
    assert.strictEqual(named(hostSeen, 'End Game').length, 0);
    const end = once(host, 'End Game');
    host.emit('end game', 'tie');
    assert.deepStrictEqual(JSON.parse((await end)[0]),
      { result: 'tie', matchType: 'casual', mmr: 0, common_currency: 15, experience: 80 });
  });

  await t.test('a result is refused unless the relay saw the match end that way', async () => {
    const rating = (n) => s.server.db.prepare('SELECT mmr FROM accounts WHERE username = ?').get(n).mmr;
    const p = await pair(t, s, 'ranked', ['Tia', 'Rex']);
    const forged = ['normalWin', 'tie', 'surrenderWin', 'surrenderDefeat', 'timeWin'];
    for (const word of forged) p.host.emit('end game', word);
    // An early end of the match and the host's own surrender do not make a win either.
    p.host.emit('send action', 'Tia/EndMatchAction/gameManager/endList');
    p.host.emit('surrender');
    for (const word of ['normalWin', 'surrenderWin']) p.host.emit('end game', word);
    await settle(p.host);
    assert.strictEqual(named(p.hostSeen, 'End Game').length, 0);
    assert.deepStrictEqual([rating('Tia'), rating('Rex')], [1000, 1000]);
    // The surrender the relay saw is the host's: the host reports its defeat.
    const end = once(p.host, 'End Game');
    p.host.emit('end game', 'surrenderDefeat');
    assert.strictEqual(JSON.parse((await end)[0]).result, 'surrenderDefeat');
  });

  await t.test('one player alone cannot play a match to its end: turns end in turn, each by its player', async () => {
    const rating = (n) => s.server.db.prepare('SELECT mmr FROM accounts WHERE username = ?').get(n).mmr;
    const p = await pair(t, s, 'ranked', ['Ada', 'Bea']);
    const send = async (socket, wire) => {
      socket.emit('send action', wire);
      await settle(socket);
    };
    for (let i = 0; i < 16; i++) p.host.emit('send action', 'Ada/EndTurnAction');
    await send(p.host, 'Ada/EndMatchAction/gameManager/endList');
    p.host.emit('end game', 'normalWin');
    await settle(p.host);
    assert.strictEqual(named(p.hostSeen, 'End Game').length, 0);
    assert.deepStrictEqual(named(p.guestSeen, 'Opponent sent action'), [['Ada/EndTurnAction'], ['Ada/EndMatchAction/gameManager/endList']],
      'only the first turn end is Ada\'s to send');
    // Bea plays her turns: after the sixteenth end only Ada, whose turn it is, ends the match.
    for (let i = 0; i < 15; i++) await send(i % 2 === 0 ? p.guest : p.host, `${i % 2 === 0 ? 'Bea' : 'Ada'}/EndTurnAction`);
    await send(p.guest, 'Bea/EndMatchAction/gameManager/endList');
    p.host.emit('end game', 'normalWin');
    await settle(p.host);
    assert.strictEqual(named(p.hostSeen, 'End Game').length, 0);
    await send(p.host, 'Ada/EndMatchAction/gameManager/endList');
    const end = once(p.guest, 'End Game');
    p.host.emit('end game', 'normalWin');
    assert.strictEqual(JSON.parse((await end)[0]).result, 'normalDefeat');
    assert.deepStrictEqual([rating('Ada'), rating('Bea')], [1020, 980]);
  });

  await t.test('the first player the match names ends the first turn', async () => {
    const p = await pair(t, s, 'casual', ['Cal', 'Dot']);
    p.guest.emit('send action', 'Dot/SelectedTurnOrderAction/Dot');
    await settle(p.guest);
    p.host.emit('send action', 'Cal/EndTurnAction');
    await settle(p.host);
    p.guest.emit('send action', 'Dot/EndTurnAction');
    await settle(p.guest);
    assert.deepStrictEqual(named(p.hostSeen, 'Opponent sent action'), [['Dot/SelectedTurnOrderAction/Dot'], ['Dot/EndTurnAction']]);
  });

  await t.test('the one who stays is told of the drop and gets the surrender victory', async () => {
    for (const leaver of ['host', 'guest']) {
      const names = leaver === 'host' ? ['Ivy', 'Jon'] : ['Kim', 'Lou'];
      const p = await pair(t, s, 'casual', names);
      p.host.emit('set player status', { friends: [], status: 'InMatch' });
      await settle(p.host);
      const stayer = leaver === 'host' ? p.guest : p.host;
      const told = once(stayer, 'other player disconnected');
      const end = once(stayer, 'End Game');
      p[leaver].close();
      await told;
      assert.strictEqual(JSON.parse((await end)[0]).result, 'surrenderWin', leaver);
      // A late report of the host who stayed changes nothing.
      stayer.emit('end game', 'surrenderWin');
      await settle(stayer);
      const seen = leaver === 'host' ? p.guestSeen : p.hostSeen;
      assert.strictEqual(named(seen, 'End Game').length, 1);
    }
  });

  await t.test('a drop before the match has started only tells the one who stays', async () => {
    const p = await pair(t, s, 'casual', ['Oli', 'Pam']);
    const told = once(p.host, 'other player disconnected');
    p.guest.close();
    await told;
    await settle(p.host);
    assert.strictEqual(named(p.hostSeen, 'End Game').length, 0);
  });

  await t.test('"ai" rooms: joined at once, moves relayed, "Machine" allowed, the result reported', async () => {
    const solo = await player(t, s, 'Max');
    const seen = collect(solo);
    const joined = once(solo, 'joined ai room');
    solo.emit('player requestRoom', request('Max', 'ai'));
    await joined;
    solo.emit('send action', 'Max/CommDrag/5/2');
    solo.emit('send action', 'Machine/PickOrder/Max');
    solo.emit('send action', 'Someone/CommDrag/1/1');
    const end = once(solo, 'End Game');
    await playToEnd(solo, null, ['Max']);
    solo.emit('end game', 'normalDefeat');
    assert.deepStrictEqual(JSON.parse((await end)[0]),
      { result: 'normalDefeat', matchType: 'ai', mmr: 0, common_currency: 10, experience: 50 });
    assert.deepStrictEqual(named(seen, 'Opponent sent action').slice(0, 2), [['Max/CommDrag/5/2'], ['Machine/PickOrder/Max']]);

    const again = once(solo, 'joined ai room');
    solo.emit('request ai room');
    await again;
  });

  await t.test('a lesson ends after its own rounds; won, it pays the credits its card promises, lost, a defeat\'s', async () => {
    const pupil = await player(t, s, 'Pia');
    const lessonOne = '01-1-012/01-1-001/01-2-009/01-4-020/01-1-002/01-3-006';  // three rounds, 50 credits
    const seen = collect(pupil);
    const results = [];
    for (const word of ['normalWin', 'normalDefeat']) {
      const joined = once(pupil, 'joined ai room');
      pupil.emit('player requestRoom', request('Pia', 'ai', { cards: lessonOne }));
      await joined;
      const end = once(pupil, 'End Game');
      for (let turn = 0; turn < 6; turn++) pupil.emit('send action', `${turn % 2 ? 'Machine' : 'Pia'}/EndTurnAction`);
      pupil.emit('send action', 'Pia/EndMatchAction/gameManager/endList');
      await settle(pupil);
      pupil.emit('end game', word);
      results.push(JSON.parse((await end)[0]));
    }
    assert.deepStrictEqual(results.map((r) => [r.common_currency, r.experience]), [[50, 120], [10, 50]]);

    // A computer match with a player's deck is eight rounds long: three do not end it.
    const joined = once(pupil, 'joined ai room');
    pupil.emit('player requestRoom', request('Pia', 'ai'));
    await joined;
    for (let turn = 0; turn < 6; turn++) pupil.emit('send action', `${turn % 2 ? 'Machine' : 'Pia'}/EndTurnAction`);
    pupil.emit('send action', 'Pia/EndMatchAction/gameManager/endList');
    await settle(pupil);
    pupil.emit('end game', 'normalWin');
    await settle(pupil);
    assert.strictEqual(named(seen, 'End Game').length, 2, 'no result before the eighth round');
  });

  await t.test('a resync that names a room ends that match like a lost connection', async () => {
    const a = await player(t, s, 'Wes');
    const seen = collect(a);
    a.emit('resync', { name: 'Wes', room: '' });
    await settle(a);
    assert.strictEqual(named(seen, 'real disconnect').length, 0, 'no room, nothing to end');
    const lost = once(a, 'real disconnect');
    a.emit('resync', { name: 'Wes', room: 'room-1' });
    await lost;
  });

  await t.test('requests for another player, of an unknown type or without a room are refused', async () => {
    const a = await player(t, s, 'Ned');
    const seen = collect(a);
    a.emit('player requestRoom', request('Someone', 'casual'));
    a.emit('player requestRoom', request('Ned', 'arena'));
    a.emit('send action', 'Ned/CommDrag/1/1');
    a.emit('surrender');
    a.emit('end game', 'normalWin');
    a.emit('player requestRoom', request('Ned', 'casual'));
    a.emit('cancel queue');
    await settle(a);
    assert.deepStrictEqual(seen.map(([e]) => e), ['matchmaking canceled']);
  });
});

test('a shutdown cuts running matches without results or rewards', async (t) => {
  const s = await startServer();
  const p = await pair(t, s, 'ranked', ['Quin', 'Rae']);
  p.host.emit('set player status', { friends: [], status: 'InMatch' });
  await settle(p.host);
  await s.server.close();
  const db = new Database(s.dbFile, { readonly: true });
  const rows = db.prepare('SELECT username, mmr, common_currency, experience FROM accounts ORDER BY username').all();
  db.close();
  fs.rmSync(path.dirname(s.dbFile), { recursive: true, force: true });
  assert.deepStrictEqual(rows.map((r) => [r.username, r.mmr, r.common_currency, r.experience]),
    [['Quin', 1000, 0, 0], ['Rae', 1000, 0, 0]]);
  for (const seen of [p.hostSeen, p.guestSeen]) {
    assert.strictEqual(named(seen, 'End Game').length, 0);
    assert.strictEqual(named(seen, 'other player disconnected').length, 0);
  }
});

test('the host\'s deal reaches the guest only as the decks checked for the room, and once', async (t) => {
  const lines = [];
  const s = await startServer({ log: (line) => lines.push(line) });
  t.after(() => s.stop());
  const starter = STARTER_CARDS.split('/');
  const community = deal().community.split('/');

  await t.test('the honest deal is relayed once; a second one is refused and the match goes on', async () => {
    const p = await pair(t, s, 'ranked', ['Ada', 'Ben']);
    p.host.emit('set player status', { friends: [], status: 'InMatch' });
    p.host.emit('send cards', deal());
    p.host.emit('send cards', deal({ localCards: STARTER_CARDS }));  // the same deck, dealt again
    p.host.emit('send action', 'Ada/EndTurnAction');
    await settle(p.host);
    await settle(p.guest);
    assert.deepStrictEqual(named(p.guestSeen, 'received cards'), [[deal()]]);
    assert.deepStrictEqual(named(p.guestSeen, 'Opponent sent action'), [['Ada/EndTurnAction']]);
    assert.ok(lines.some((l) => l.includes('refused "send cards" from Ada') && l.includes('has had its deal')), lines.join('\n'));
  });

  // Each forgery ends the room before its match: both members are told, nobody is rewarded.
  const forged = [
    ['a card of the own deck swapped for one never checked', { localCards: [...starter.slice(1), '02-3-001'].join('/') }, 'its own deck'],
    ['a card of the own deck twice', { localCards: [...starter, starter[0]].join('/') }, 'its own deck'],
    ['the own deck short of a card', { localCards: starter.slice(1).join('/') }, 'its own deck'],
    ['the guest\'s deck changed', { opponentCards: [...starter.slice(1), '02-1-001'].join('/') }, "the other player's deck"],
    ['the decks swapped for the guest\'s deck', { localCards: '', opponentCards: '' }, 'its own deck'],
    ['a community card twice instead of another', { community: [community[0], ...community.slice(1, -1), community[0]].join('/') }, 'the community deck'],
  ];
  let n = 0;
  for (const [what, change, reason] of forged) {
    await t.test(`refused: ${what}`, async () => {
      n += 1;
      const names = [`Host${n}`, `Guest${n}`];
      const p = await pair(t, s, 'ranked', names);
      p.host.emit('set player status', { friends: [], status: 'InMatch' });
      const hostTold = once(p.host, 'other player disconnected');
      const guestTold = once(p.guest, 'other player disconnected');
      p.host.emit('send cards', deal(change));
      await Promise.all([hostTold, guestTold]);
      // The room is gone: a later honest deal and a claimed win find nothing.
      p.host.emit('send cards', deal());
      p.host.emit('end game', 'surrenderWin');
      await settle(p.host);
      await settle(p.guest);
      assert.deepStrictEqual(named(p.guestSeen, 'received cards'), []);
      for (const seen of [p.hostSeen, p.guestSeen]) assert.strictEqual(named(seen, 'End Game').length, 0);
      assert.ok(lines.some((l) => l.includes(`refused "send cards" from ${names[0]}: ${reason}`)), lines.join('\n'));
    });
  }
});

test('an ended room frees its members: the two players may challenge each other at once', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const p = await pair(t, s, 'casual', ['Abe', 'Bix']);
  befriend(s, 'Abe', 'Bix');
  const end = once(p.guest, 'End Game');
  await playToEnd(p.host, p.guest, ['Abe', 'Bix']);
  p.host.emit('end game', 'normalWin');
  await end;
  const answer = Promise.race([once(p.guest, 'friend challenge request').then((a) => ['asked', ...a]),
    once(p.host, 'friend cant receive challenges').then(() => ['refused'])]);
  p.host.emit('send friend challenge request', 'Bix');
  assert.deepStrictEqual(await answer, ['asked', 'Abe']);
});

test('each casual and ranked match the server ended is booked in both players\' counters', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const { call } = require('../test-support/server');
  const counters = async (socket, name) => {
    const [record] = JSON.parse((await call(s, `match_stats/${name}`, socket.token)).text);
    return Object.fromEntries(Object.entries(record).filter(([k, v]) => k !== 'username' && v !== 0));
  };

  // A ranked match played to its end, a casual one given up and a match against the computer.
  const p = await pair(t, s, 'ranked', ['Abe', 'Bix']);
  let end = once(p.guest, 'End Game');
  await playToEnd(p.host, p.guest, ['Abe', 'Bix']);
  p.host.emit('end game', 'normalWin');
  await end;
  p.guest.emit('player requestRoom', request('Bix', 'casual'));
  await settle(p.guest);
  const joined = once(p.host, 'joined room');
  p.host.emit('player requestRoom', request('Abe', 'casual'));
  await joined;
  p.host.emit('surrender');
  await settle(p.host);
  end = once(p.host, 'End Game');
  p.guest.emit('end game', 'surrenderWin');  // Bix hosts this room: Abe gave up
  await end;
  const ai = once(p.host, 'joined ai room');
  p.host.emit('request ai room');
  await ai;
  end = once(p.host, 'End Game');
  await playToEnd(p.host, null, ['Abe']);
  p.host.emit('end game', 'tie');
  await end;

  assert.deepStrictEqual(await counters(p.host, 'Abe'), { win_ranked_razorcorp: 1, lose_casual_razorcorp: 1 });
  assert.deepStrictEqual(await counters(p.guest, 'Bix'), { lose_ranked_razorcorp: 1, win_casual_razorcorp: 1 });
  const [profile] = JSON.parse((await call(s, 'get_profile_info/Bix', p.host.token)).text);
  assert.deepStrictEqual([profile.win_casual_razorcorp, profile.lose_ranked_razorcorp], [1, 1], 'the profile reads the same counters');
});
