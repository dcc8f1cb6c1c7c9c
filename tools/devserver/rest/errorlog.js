'use strict';
// The clients' error reports: POST errorlog/<text>, the text as one percent-encoded path segment
// (the body repeats it). Reports come before and after login and carry no user name; they are
// stored as plain text, bounded in length and in number.
const express = require('express');

const MAX_TEXT = 4096;
const KEPT = 10000;

function router({ db, log }) {
  const r = express.Router();
  const insert = db.prepare('INSERT INTO error_reports (text, received_at) VALUES (?, ?)');
  const trim = db.prepare('DELETE FROM error_reports WHERE id <= (SELECT MAX(id) FROM error_reports) - ?');

  r.post('/errorlog/:text', (req, res) => {
    const text = String(req.params.text).slice(0, MAX_TEXT);
    insert.run(text, Date.now());
    trim.run(KEPT);
    log(`error report stored (${text.length} characters)`);
    res.type('text').send('ok');
  });
  // A malformed percent-encoding never reaches the route above.
  r.post('/errorlog', (req, res) => res.status(400).type('text').send('error: invalid: no report text.'));

  return r;
}

module.exports = { router };
