'use strict';
// The content host: the version file and the bundles of a folder, as plain static files under
// /content/. With the test hooks, /content-flaky/ serves the same files but breaks the first
// transfer of each bundle half-way (the connection closes before the announced length), so the
// client's discard-and-retry path can be exercised.
const fs = require('node:fs');
const path = require('node:path');
const express = require('express');

function flakyRouter(dir) {
  const broken = new Set();
  const router = express.Router();
  router.get(/.*/, (req, res, next) => {
    const relative = path.normalize(decodeURIComponent(req.path)).replace(/^([/\\])+/, '');
    const file = path.join(dir, relative);
    if (relative.startsWith('..') || !file.startsWith(dir + path.sep) || !relative.startsWith('Android' + path.sep) ||
        broken.has(relative) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      return next();
    }
    broken.add(relative);
    const bytes = fs.readFileSync(file);
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': bytes.length });
    res.write(bytes.subarray(0, Math.floor(bytes.length / 2)), () => res.socket.destroy());
  });
  router.use(express.static(dir, { dotfiles: 'deny', index: false }));
  return router;
}

function mount(app, { content, testHooks }) {
  if (!content) return;
  const dir = path.resolve(content);
  app.use('/content', express.static(dir, { dotfiles: 'deny', index: false }));
  if (testHooks) app.use('/content-flaky', flakyRouter(dir));
}

module.exports = { mount };
