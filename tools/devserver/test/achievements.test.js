'use strict';
// A save the client makes as its match ends may come before the server ends that room: it waits
// for the room's end and then counts by the result the server decided.
const test = require('node:test');
const assert = require('node:assert');
const { startServer, postForm, call } = require('../test-support/server');
const { once, settle, player, request } = require('../test-support/players');

// A computer match played up to its last move; the host's result is left to the caller.
async function playUpToTheEnd(socket, name) {
  const joined = once(socket, 'joined ai room');
  socket.emit('player requestRoom', request(name, 'ai'));
  await joined;
  socket.emit('set player status', { friends: [], status: 'InMatch' });
  socket.emit('send action', `${name}/SelectedTurnOrderAction/${name}`);
  for (let turn = 0; turn < 16; turn++) socket.emit('send action', `${turn % 2 === 0 ? name : 'Machine'}/EndTurnAction`);
  socket.emit('send action', `${name}/EndMatchAction/gameManager/None`);
  await settle(socket);
}

test('an achievement saved as its match ends waits for the room to end and counts by its result', async (t) => {
  const s = await startServer();
  t.after(() => s.stop());
  const eve = await player(t, s, 'Eve');
  const save = async (code) => (await postForm(s.base + `achievement_progress/Eve/${code}/1`, {},
    { authorization: `Bearer ${eve.token}` })).status;
  const progress = async () => Object.fromEntries(JSON.parse((await call(s, 'achievements_progress/Eve', eve.token)).text)
    .map((p) => [p.achievement_code, Number(p.progress_counter)]));

  // Before the host's result: a win by one point and a tie both wait; the won match counts the win only.
  await playUpToTheEnd(eve, 'Eve');
  assert.strictEqual(await save('13-01'), 202);
  assert.strictEqual(await save('15-01'), 202);
  assert.deepStrictEqual(await progress(), {});
  eve.emit('end game', 'normalWin');
  await settle(eve);
  assert.deepStrictEqual(await progress(), { '13-01': 1 });

  // Out of a match nothing waits: a save the ended matches do not support is refused.
  assert.strictEqual(await save('15-01'), 409);
  eve.emit('end game', 'normalWin');
  await settle(eve);
  assert.deepStrictEqual(await progress(), { '13-01': 1 });
});
