'use strict';
// Test hook: every request under it answers 200 with an empty body, as a broken backend might.
const express = require('express');

function router() {
  const r = express.Router();
  r.all('/*rest', (req, res) => res.status(200).type('text').send(''));
  return r;
}

module.exports = { router };
