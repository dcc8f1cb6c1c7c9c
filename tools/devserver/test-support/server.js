'use strict';
const fs = require('node:fs');
const http = require('node:http');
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

// postForm from another loopback address (127.0.0.2 and on): the server sees another client.
function postFormFrom(localAddress, url, fields) {
  const body = new URLSearchParams(fields).toString();
  return new Promise((resolve, reject) => {
    const req = http.request(url, {
      method: 'POST', localAddress,
      headers: { 'content-type': 'application/x-www-form-urlencoded', 'content-length': Buffer.byteLength(body) },
    }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => resolve({ status: res.statusCode, text }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

// A REST call of the API under s.base, with the session token when one is given.
async function call(s, path, token, method = 'GET') {
  const res = await fetch(s.base + path, {
    method, headers: token ? { authorization: `Bearer ${token}` } : {}, body: method === 'POST' ? 'POST' : undefined,
  });
  return { status: res.status, text: await res.text() };
}

// The account record of a guest login for the device id.
async function guestLogin(s, id) {
  return JSON.parse((await postForm(s.base + 'login_guest', { id_guest: id })).text)[0];
}

module.exports = { startServer, postForm, postFormFrom, call, guestLogin };
