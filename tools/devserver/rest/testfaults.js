'use strict';
// Test hooks that make a live route fail or answer late, as a broken or slow backend would,
// mounted ahead of the live routes and only with --test-hooks, so that the live routes hold no
// test code. A route is a REST path under the API base ("gamedeck/add"; a rule covers the paths
// beneath it too, "unlocked_cards/Ann" covers "unlocked_cards/Ann/razorcorp") or a socket event's
// name ("buy item", held back by socket/testing.js). Each armed fault takes the next request of
// its route: a refused REST request answers 500 and a refused event is dropped, before the route
// runs, so nothing changes; a held one waits until it is released and then runs as usual.
const express = require('express');
const { quote } = require('../logline');

const FAILED = 'error: request failed.';

function create(log) {
  const armed = new Map();  // route -> the faults ('refuse' or 'hold') of its next requests, in turn
  const held = new Map();  // route -> the held requests' continuations

  const arm = (route, fault, count = 1) => armed.set(route, [...(armed.get(route) ?? []), ...Array(count).fill(fault)]);
  // The longest armed route the path is or lies beneath.
  const ruleFor = (path) => {
    for (let route = path; route; route = route.slice(0, Math.max(0, route.lastIndexOf('/')))) {
      if (armed.get(route)?.length) return route;
    }
    return undefined;
  };
  // Runs go() now, later (held) or never (refused: refuse() answers instead).
  const intercept = (path, go, refuse) => {
    const route = ruleFor(path);
    if (route === undefined) return go();
    const [fault, ...rest] = armed.get(route);
    if (rest.length) armed.set(route, rest);
    else armed.delete(route);
    if (fault === 'refuse') {
      log(`test fault: refused ${quote(path)}`);
      return refuse();
    }
    log(`test fault: holding ${quote(path)}`);
    held.set(route, [...(held.get(route) ?? []), go]);
  };
  const release = (route) => {
    const waiting = held.get(route) ?? [];
    held.delete(route);
    for (const go of waiting) go();
    return waiting.length;
  };
  const heldCount = (route) => (held.get(route) ?? []).length;
  return { arm, intercept, release, heldCount };
}

function router({ testFaults }) {
  const r = express.Router();
  const routeOf = (req) => [].concat(req.params.route).join('/');

  // The next `count` (1 by default, at most 100) record uploads answer 500.
  r.post('/test-records/fail-next-add', (req, res) => {
    testFaults.arm('gamesrecords/add', 'refuse', Math.min(Math.max(parseInt(req.body?.count, 10) || 1, 0), 100));
    res.type('text').send('ok');
  });
  // POST test/answers/refuse/ROUTE or test/answers/hold/ROUTE arms the next request of ROUTE;
  // POST test/answers/release/ROUTE lets the held ones run and answers how many there were;
  // GET test/answers/held/ROUTE answers how many wait.
  for (const fault of ['refuse', 'hold']) {
    r.post(`/test/answers/${fault}/*route`, (req, res) => {
      testFaults.arm(routeOf(req), fault);
      res.type('text').send('armed');
    });
  }
  r.post('/test/answers/release/*route', (req, res) => res.type('text').send(String(testFaults.release(routeOf(req)))));
  r.get('/test/answers/held/*route', (req, res) => res.type('text').send(String(testFaults.heldCount(routeOf(req)))));

  r.use((req, res, next) => {
    let path;
    try {
      path = decodeURIComponent(req.path).replace(/^\/+/, '');
    } catch {
      return next();
    }
    if (path.startsWith('test/')) return next();
    testFaults.intercept(path, next, () => res.status(500).type('text').send(FAILED));
  });
  return r;
}

module.exports = { create, router };
