'use strict';
// What the socket layer accepts from a client: frames up to a size, payloads up to a nesting
// depth, and handlers whose failure is a logged refusal instead of an uncaught exception.
const { quote } = require('../logline');

const MAX_FRAME_BYTES = 64 * 1024;
const MAX_DEPTH = 16;

// True when no array or object inside value is nested deeper than limit (iterative: a hostile
// payload must not exhaust the stack here either).
function withinDepth(value, limit = MAX_DEPTH) {
  const stack = [[value, 0]];
  while (stack.length > 0) {
    const [item, depth] = stack.pop();
    if (item === null || typeof item !== 'object') continue;
    if (depth >= limit) return false;
    for (const child of Object.values(item)) if (child !== null && typeof child === 'object') stack.push([child, depth + 1]);
  }
  return true;
}

function guard(socket, log) {
  const name = socket.data.account.username;
  socket.use(([event, ...args], next) => {
    if (withinDepth(args)) return next();
    log(`refused ${quote(event)} from ${name}: payload nested too deep`);
    next(new Error('refused'));
  });
  // A middleware refusal arrives here; without a listener socket.io would print a stack trace.
  socket.on('error', () => {});
  const on = socket.on.bind(socket);
  socket.on = (event, listener) => on(event, (...args) => {
    try {
      const result = listener(...args);
      if (result && typeof result.catch === 'function') result.catch((err) => log(`refused ${quote(event)} from ${name}: ${quote(err?.message)}`));
    } catch (err) {
      log(`refused ${quote(event)} from ${name}: ${quote(err?.message)}`);
    }
  });
}

// At most `perSecond` calls of the returned function answer true in each second of the clock;
// onFirstRefusal runs once in a second that refuses any (a flood costs a line a second).
function rateBound(perSecond, onFirstRefusal, now = Date.now) {
  let second = -1;
  let taken = 0;
  return () => {
    const current = Math.floor(now() / 1000);
    if (current !== second) {
      second = current;
      taken = 0;
    }
    taken += 1;
    if (taken <= perSecond) return true;
    if (taken === perSecond + 1) onFirstRefusal();
    return false;
  };
}


module.exports = { guard, withinDepth, rateBound, MAX_FRAME_BYTES, MAX_DEPTH };
