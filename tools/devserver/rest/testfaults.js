'use strict';
// Test hooks that make a live route fail as a broken backend would, mounted ahead of the live
// routes and only with --test-hooks, so that the live routes hold no test code. Each fault is
// armed by its own test endpoint and answers the next requests of one route in its place.
const express = require('express');

const FAILED = 'error: request failed.';

function router() {
  const r = express.Router();
  // "METHOD /path" -> how many of its next requests answer 500.
  const failing = new Map();
  const failNext = (route, count) => failing.set(route, Math.min(Math.max(parseInt(count, 10) || 1, 0), 100));

  // The next `count` (1 by default, at most 100) record uploads answer 500.
  r.post('/test-records/fail-next-add', (req, res) => {
    failNext('POST /gamesrecords/add', req.body?.count);
    res.type('text').send('ok');
  });

  r.use((req, res, next) => {
    const route = `${req.method} ${req.path}`;
    const left = failing.get(route) ?? 0;
    if (left === 0) return next();
    failing.set(route, left - 1);
    res.status(500).type('text').send(FAILED);
  });
  return r;
}

module.exports = { router };
