'use strict';
// The outcomes of the rooms that ended lately, per player, as the server decided them.
function createMatchLedger(kept = 500) {
  const ended = [];
  return {
    noteEnded(room, type, accountId, outcome) {
      ended.push({ room, type, accountId, outcome });
      if (ended.length > kept) ended.shift();
    },
    winsOf: (accountId) => ended.filter((e) => e.accountId === accountId && e.outcome === 'win'),
  };
}

module.exports = { createMatchLedger };
