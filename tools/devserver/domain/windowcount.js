'use strict';
// How many times a key did something in the last window of time (an account's paid results, its
// friend requests): take(key) counts one more and answers true while the key stays within limit.
function createWindowCount({ limit, windowMs, now }) {
  const times = new Map();  // key -> the times of its counted takes within the window
  return {
    take(key) {
      const at = now();
      const recent = (times.get(key) ?? []).filter((t) => at - t < windowMs);
      if (recent.length >= limit) {
        times.set(key, recent);
        return false;
      }
      times.set(key, [...recent, at]);
      return true;
    },
  };
}

module.exports = { createWindowCount };
