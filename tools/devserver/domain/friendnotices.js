'use strict';
// The friend changes recorded over REST (rest/friendlists.js) and not yet told to the other
// player: the socket event that follows each change (socket/social.js) notifies once, and only
// when such a change was recorded. kind: "request", "accept" or "delete".
function createFriendNotices() {
  const pending = new Set();
  const key = (kind, player, other) => `${kind}\n${player}\n${other}`;
  return {
    add(kind, player, other) {
      pending.add(key(kind, player, other));
    },
    // True, once, when that change waits to be told.
    take(kind, player, other) {
      return pending.delete(key(kind, player, other));
    },
  };
}

module.exports = { createFriendNotices };
