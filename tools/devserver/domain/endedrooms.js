'use strict';
// The rooms that ended and may still get their record, with what the server decided of each: the
// relay notes each room it finishes, and the host's upload must agree with one of its rooms. Kept
// in the database (table ended_rooms), so a record sent again after a restart of the server is
// still taken once; the oldest beyond KEPT_ENDED are dropped.
const KEPT_ENDED = 1000;

// The record fields of the result the server decided, in the order a contradiction is named.
const DECIDED = ['winner', 'game_number', 'game_type_number'];

function createEndedRooms(db) {
  const insert = db.prepare('INSERT INTO ended_rooms (room, host, guest, facts, ended_at) VALUES (?, ?, ?, ?, ?)');
  const trim = db.prepare('DELETE FROM ended_rooms WHERE id <= (SELECT MAX(id) FROM ended_rooms) - ?');
  const waitingOf = db.prepare(`SELECT id, facts FROM ended_rooms WHERE host = ? AND guest = ? AND recorded = 0
    ORDER BY id`);
  const mark = db.prepare('UPDATE ended_rooms SET recorded = 1 WHERE id = ? AND recorded = 0');
  return {
    // facts: the result's fields, the factions of the decks the server checked (undefined where
    // it checked none) and game_time, the match's seconds on the server's clock.
    noteEnded(room, host, guest, facts) {
      insert.run(room, host, guest, JSON.stringify(facts ?? {}), Date.now());
      trim.run(KEPT_ENDED);
    },
    // The oldest ended room of this host against that player, without a record yet, whose decided
    // fields the upload agrees with, marked recorded: { facts }, or { refused: why }.
    claim(host, guest, upload) {
      const waiting = waitingOf.all(host, guest).map((e) => ({ id: e.id, facts: JSON.parse(e.facts) }));
      if (waiting.length === 0) return { refused: `no ended room of ${host} against that player waits for its record` };
      const differs = (e) => DECIDED.find((f) => e.facts[f] !== upload[f]);
      const found = waiting.find((e) => !differs(e));
      if (!found) return { refused: `its ${differs(waiting[0])} is not what the server decided of the match` };
      if (mark.run(found.id).changes !== 1) return { refused: 'its room was recorded meanwhile' };
      return { facts: found.facts };
    },
  };
}

module.exports = { createEndedRooms, KEPT_ENDED };
