'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { TurnClock } = require('../domain/turnclock');
const { startServer } = require('../test-support/server');
const { once, collect, settle, player, pair } = require('../test-support/players');
const { manualClock } = require('../test-support/clock');

test('turn clock: round timer, bank, pauses and the end of a bank', () => {
  const clock = manualClock();
  const seen = [];
  const turnClock = new TurnClock(['Ann', 'Bob'], (...e) => seen.push(e), clock);
  turnClock.start('Bob');
  clock.advance(100);
  turnClock.pause();
  assert.deepStrictEqual(seen, [['timeStart'], ['remainingTime', 20]]);
  turnClock.resume();
  clock.advance(20);
  assert.deepStrictEqual(seen.at(-1), ['timeOut']);
  clock.advance(25);
  turnClock.pause();  // Bob's bank counts; both banks go out, the host's first
  assert.deepStrictEqual(seen.at(-1), ['remainingBankTime', 60, 35]);
  turnClock.resume();
  clock.advance(34);
  assert.strictEqual(turnClock.bankOutOf, undefined);
  clock.advance(1);
  assert.deepStrictEqual(seen.at(-1), ['timeBankOut', 'Bob']);
  // Once a bank is out the clock starts nothing more.
  turnClock.start('Ann');
  assert.deepStrictEqual(seen.at(-1), ['timeBankOut', 'Bob']);
});

test('turn clock: a forced bank is the other player\'s', () => {
  const clock = manualClock();
  const seen = [];
  const turnClock = new TurnClock(['Ann', 'Bob'], (...e) => seen.push(e), clock);
  turnClock.start('Ann');
  turnClock.forceBank('Ann');
  clock.advance(60);
  assert.deepStrictEqual(seen.at(-1), ['timeBankOut', 'Bob']);
});

test('clock events through the server', async (t) => {
  const s = await startServer({ turnClock: { round: 0.05, bank: 0.05 } });
  t.after(() => s.stop());

  await t.test('only the two players of a match drive its clock, and both hear it', async () => {
    const p = await pair(t, s, 'casual', ['Cat', 'Dan']);
    const loner = await player(t, s, 'Eve');
    const loneSeen = collect(loner);
    loner.emit('start timer');
    await settle(loner);
    assert.deepStrictEqual(loneSeen, []);
    const out = [once(p.host, 'timeBankOut'), once(p.guest, 'timeBankOut')];
    p.guest.emit('start timer');
    const [host, guest] = await Promise.all(out);
    assert.deepStrictEqual([host, guest], [['Dan'], ['Dan']]);
    for (const seen of [p.hostSeen, p.guestSeen])
      assert.deepStrictEqual(seen.filter(([e]) => e.startsWith('time')).map(([e]) => e), ['timeStart', 'timeOut', 'timeBankOut']);
  });

  await t.test('a bank-out order counts only from the player on turn, and decides the time result', async () => {
    const p = await pair(t, s, 'casual', ['Fay', 'Gil']);
    p.host.emit('set player status', { friends: [], status: 'InMatch' });
    p.guest.emit('send action', 'Gil/LocalTimerOrder/0// /False');
    p.host.emit('send action', 'Fay/LocalTimerOrder/4/1/ /False');  // not Fay's turn: refused
    p.host.emit('end game', 'timeDefeat');
    await settle(p.host);
    assert.ok(!p.guestSeen.some(([e, w]) => e === 'Opponent sent action' && w.startsWith('Fay/LocalTimerOrder/4')));
    assert.strictEqual(p.hostSeen.filter(([e]) => e === 'End Game').length, 0);
    p.guest.emit('send action', 'Gil/LocalTimerOrder/4/1/ /False');  // Gil's own bank ran out
    await settle(p.guest);
    p.host.emit('end game', 'timeDefeat');  // the wrong way round
    await settle(p.host);
    assert.strictEqual(p.hostSeen.filter(([e]) => e === 'End Game').length, 0);
    const end = once(p.guest, 'End Game');
    p.host.emit('end game', 'timeWin');
    assert.strictEqual(JSON.parse((await end)[0]).result, 'timeDefeat');
  });
});

test('a bank-out for the other player counts once the server\'s own clock saw that bank run out', async (t) => {
  const clock = manualClock();
  const s = await startServer({ clock });
  t.after(() => s.stop());
  const p = await pair(t, s, 'ranked', ['Hal', 'Ida']);
  const ends = () => p.hostSeen.filter(([e]) => e === 'End Game').length;
  p.host.emit('set player status', { friends: [], status: 'InMatch' });
  p.host.emit('send action', 'Hal/LocalTimerOrder/0// /False');
  // Ida's bank does not count: Hal's word alone is refused, and so is his time victory.
  p.host.emit('send action', 'Hal/LocalTimerOrder/4/2/ /False');
  p.host.emit('end game', 'timeWin');
  await settle(p.host);
  assert.ok(!p.guestSeen.some(([e, w]) => e === 'Opponent sent action' && w.startsWith('Hal/LocalTimerOrder/4')));
  assert.strictEqual(ends(), 0);

  // Ida's decision bubble runs out into her bank; Hal says it ran out ten seconds later.
  p.guest.emit('send action', 'Ida/LocalTimerOrder/3/True/ /False');
  await settle(p.guest);
  clock.advance(10);
  p.host.emit('send action', 'Hal/LocalTimerOrder/4/2/ /False');
  p.host.emit('end game', 'timeWin');
  await settle(p.host);
  assert.strictEqual(ends(), 0, 'the result waits for the server\'s clock');
  const end = once(p.guest, 'End Game');
  clock.advance(50);
  assert.strictEqual(JSON.parse((await end)[0]).result, 'timeDefeat');
});
