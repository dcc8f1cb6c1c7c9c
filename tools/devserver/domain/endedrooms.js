'use strict';
// Ended rooms waiting for their record, oldest dropped first.
const KEPT_ENDED = 1000;

// The rooms that ended and may still get their record: the relay notes each room it finishes.
function createEndedRooms() {
  const ended = [];
  return {
    noteEnded(room, host, guest) {
      ended.push({ room, host, guest, recorded: false });
      if (ended.length > KEPT_ENDED) ended.shift();
    },
    // The oldest ended room of this host against that player without a record yet.
    claim(host, guest) {
      const found = ended.find((e) => !e.recorded && e.host === host && e.guest === guest);
      if (found) found.recorded = true;
      return found;
    },
  };
}

module.exports = { createEndedRooms };
