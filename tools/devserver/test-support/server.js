'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { createServer } = require('../app');

// A server on a free loopback port with a fresh database; stop() closes it and removes the files.
// New accounts start past the lessons unless pastLessons is false.
async function startServer(options = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-test-'));
  const server = createServer({ db: path.join(dir, 'test.db'), testHooks: true, pastLessons: true, ...options });
  const port = await server.listen(0);
  return {
    server,
    port,
    dbFile: path.join(dir, 'test.db'),
    base: `http://127.0.0.1:${port}/apikyx/public/api/`,
    async stop() {
      await server.close();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

async function postForm(url, fields, headers = {}) {
  const res = await fetch(url, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded', ...headers },
    body: new URLSearchParams(fields).toString(),
  });
  return { status: res.status, text: await res.text() };
}

module.exports = { startServer, postForm };
