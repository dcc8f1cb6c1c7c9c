'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { startServer } = require('../test-support/server');

// A raw request, so a transfer cut short is seen as it arrives.
function rawGet(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => socket.end(`GET ${target} HTTP/1.1\r\nHost: x\r\n\r\n`));
    const chunks = [];
    socket.on('data', (c) => chunks.push(c));
    socket.on('close', () => {
      const text = Buffer.concat(chunks).toString('latin1');
      const [head, ...rest] = text.split('\r\n\r\n');
      resolve({ head, body: rest.join('\r\n\r\n') });
    });
    socket.on('error', reject);
  });
}

test('content host', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devserver-content-'));
  fs.mkdirSync(path.join(dir, 'Android'));
  fs.writeFileSync(path.join(dir, 'myVersion.txt'), '{"Sounds":"3"}');
  fs.writeFileSync(path.join(dir, 'Android', 'sounds'), 'x'.repeat(1000));
  fs.writeFileSync(path.join(path.dirname(dir), 'outside-' + path.basename(dir)), 'secret');
  const s = await startServer({ content: dir });
  t.after(async () => {
    await s.stop();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(path.join(path.dirname(dir), 'outside-' + path.basename(dir)), { force: true });
  });
  const origin = `http://127.0.0.1:${s.port}`;

  await t.test('serves the version file and bundles with their length', async () => {
    const version = await fetch(`${origin}/content/myVersion.txt`);
    assert.strictEqual(await version.text(), '{"Sounds":"3"}');
    const bundle = await fetch(`${origin}/content/Android/sounds`);
    assert.strictEqual(bundle.headers.get('content-length'), '1000');
    assert.strictEqual((await bundle.text()).length, 1000);
  });

  await t.test('answers nothing outside the folder', async () => {
    for (const prefix of ['/content', '/content-flaky']) {
      const escaped = await rawGet(s.port, `${prefix}/../outside-${path.basename(dir)}`);
      assert.doesNotMatch(escaped.body, /secret/);
      const encoded = await rawGet(s.port, `${prefix}/%2e%2e/outside-${path.basename(dir)}`);
      assert.doesNotMatch(encoded.body, /secret/);
    }
  });

  await t.test('the flaky host cuts the first transfer of a bundle half-way, then serves it whole', async () => {
    const first = await rawGet(s.port, '/content-flaky/Android/sounds');
    assert.match(first.head, /Content-Length: 1000/i);
    assert.strictEqual(first.body.length, 500);
    const second = await fetch(`${origin}/content-flaky/Android/sounds`);
    assert.strictEqual((await second.text()).length, 1000);
  });
});
