'use strict';
// Test hook: answers a broken or hostile backend might give to any request under it, by kind:
// a record with one member nested 66000 deep, an account answer cut off after its token, a small
// gzip answer that unpacks to 24 MB, and no answer at all.
const express = require('express');
const zlib = require('node:zlib');

let bomb;
const gzipBomb = () => (bomb ??= zlib.gzipSync(Buffer.alloc(24 * 1024 * 1024, 0x20)));

function router() {
  const r = express.Router();
  r.all('/deep/*rest', (req, res) =>
    res.type('text').send(`[{"id":1,"username":"Ann","token":"t0ken-secret","x":${'['.repeat(66000)}${']'.repeat(66000)}}]`));
  r.all('/token-first/*rest', (req, res) => res.type('text').send('[{"token":"t0ken-secret","username":"Ann",'));
  r.all('/gzip/*rest', (req, res) => res.set('content-encoding', 'gzip').type('text').send(gzipBomb()));
  r.all('/stall/*rest', () => {});
  return r;
}

module.exports = { router };
