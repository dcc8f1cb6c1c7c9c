'use strict';
// Log lines quote what clients send: cut, escaped and never able to throw.
const MAX_QUOTED = 120;
const MAX_LINE = 1000;

const escapeControls = (s) => s.replace(/[\u0000-\u001f\u007f\u2028\u2029]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);

function cut(s, max) {
  return s.length > max ? `${s.slice(0, max)}... (${s.length} characters)` : s;
}

// A short printable description of any value: strings quoted, containers by kind and size.
function quote(value) {
  try {
    if (typeof value === 'string') return `"${escapeControls(cut(value, MAX_QUOTED))}"`;
    if (Array.isArray(value)) return `an array of ${value.length}`;
    if (value === null) return 'null';
    if (typeof value === 'object') return 'an object';
    return escapeControls(cut(String(value), MAX_QUOTED));
  } catch {
    return 'an unprintable value';
  }
}

// Wraps a line writer so that no line is longer than MAX_LINE, holds a control character or throws.
function safeLog(write) {
  return (line) => {
    try {
      write(escapeControls(cut(String(line), MAX_LINE)));
    } catch {
      // Logging must never take the server down.
    }
  };
}

// A log of refusals that a flood cannot turn into a flood of lines: the first refusal of a key
// (a sender and a reason) in an interval is logged at once, and at the interval's end one more line
// counts the others of that key.
const REFUSAL_INTERVAL_MS = 10000;
function refusalLog(log, clock = { setTimeout }, intervalMs = REFUSAL_INTERVAL_MS) {
  const open = new Map();  // key -> { line, more }
  return (key, line) => {
    const entry = open.get(key);
    if (entry) {
      entry.more += 1;
      return;
    }
    log(line);
    const fresh = { line, more: 0 };
    open.set(key, fresh);
    const timer = clock.setTimeout(() => {
      open.delete(key);
      if (fresh.more > 0) log(`${fresh.more} more in ${intervalMs / 1000} s: ${fresh.line}`);
    }, intervalMs);
    timer?.unref?.();  // a pending count keeps no process alive
  };
}

module.exports = { quote, safeLog, refusalLog };
