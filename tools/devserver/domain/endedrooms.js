'use strict';
// The rooms that ended and may still get their record, with what the server decided of each: the
// relay notes each room it finishes, and the host's upload must agree with one of its rooms.
// Ended rooms waiting for their record, oldest dropped first.
const KEPT_ENDED = 1000;

// The record fields of the result the server decided, in the order a contradiction is named.
const DECIDED = ['winner', 'game_number', 'game_type_number'];

function createEndedRooms() {
  const ended = [];
  return {
    // facts: the result's fields, the factions of the decks the server checked (undefined where
    // it checked none) and game_time, the match's seconds on the server's clock.
    noteEnded(room, host, guest, facts) {
      ended.push({ room, host, guest, facts, recorded: false });
      if (ended.length > KEPT_ENDED) ended.shift();
    },
    // The oldest ended room of this host against that player, without a record yet, whose decided
    // fields the upload agrees with, marked recorded: { facts }, or { refused: why }.
    claim(host, guest, upload) {
      const waiting = ended.filter((e) => !e.recorded && e.host === host && e.guest === guest);
      if (waiting.length === 0) return { refused: `no ended room of ${host} against that player waits for its record` };
      const differs = (e) => DECIDED.find((f) => e.facts[f] !== upload[f]);
      const found = waiting.find((e) => !differs(e));
      if (!found) return { refused: `its ${differs(waiting[0])} is not what the server decided of the match` };
      found.recorded = true;
      return { facts: found.facts };
    },
  };
}

module.exports = { createEndedRooms };
