'use strict';
// What the server saw of each account's matches lately: the outcomes of the rooms that ended, as
// the server decided them, and the room requests it took. Missions and achievements count by it.
const crypto = require('node:crypto');

function createMatchLedger(kept = 500) {
  const ended = [];
  const requests = new Map();  // account id -> room requests taken since the server started
  // Room names start again with each run of the server: a key names a room of this run alone.
  const run = crypto.randomBytes(4).toString('hex');
  return {
    noteEnded(room, type, accountId, outcome) {
      ended.push({ room, key: `${run}/${room}`, type, accountId, outcome });
      if (ended.length > kept) ended.shift();
      for (const watch of this.endWatchers) watch(accountId);
    },
    // Who waits for an account's room to end (rest/achievements.js) pushes a function (accountId).
    endWatchers: [],
    winsOf: (accountId) => ended.filter((e) => e.accountId === accountId && e.outcome === 'win'),
    // The account's ended rooms, oldest first.
    endedOf: (accountId) => ended.filter((e) => e.accountId === accountId),
    noteRequest(accountId) {
      requests.set(accountId, (requests.get(accountId) ?? 0) + 1);
      for (const watch of this.requestWatchers) watch(accountId);
    },
    // Who counts room requests as they come (rest/achievements.js) pushes a function (accountId).
    requestWatchers: [],
    requestsOf: (accountId) => requests.get(accountId) ?? 0,
  };
}

module.exports = { createMatchLedger };
