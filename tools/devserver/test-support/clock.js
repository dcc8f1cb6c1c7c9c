'use strict';
// A clock the test moves by hand.
function manualClock() {
  const clock = { time: 0, timers: new Map(), next: 1 };
  clock.now = () => clock.time;
  clock.setTimeout = (fn, ms) => {
    clock.timers.set(clock.next, { at: clock.time + ms, fn });
    return clock.next++;
  };
  clock.clearTimeout = (id) => clock.timers.delete(id);
  clock.advance = (seconds) => {
    const until = clock.time + seconds * 1000;
    for (;;) {
      const due = [...clock.timers.entries()].filter(([, t]) => t.at <= until).sort((a, b) => a[1].at - b[1].at)[0];
      if (!due) break;
      clock.timers.delete(due[0]);
      clock.time = due[1].at;
      due[1].fn();
    }
    clock.time = until;
  };
  return clock;
}

module.exports = { manualClock };
