'use strict';
// Accounts and sessions: scrypt-hashed passwords, random session tokens stored only as hashes.
const crypto = require('node:crypto');

const SCRYPT = { N: 16384, r: 8, p: 1, keylen: 32 };

function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  const key = crypto.scryptSync(password, salt, SCRYPT.keylen, { N: SCRYPT.N, r: SCRYPT.r, p: SCRYPT.p });
  return `scrypt$${SCRYPT.N}$${SCRYPT.r}$${SCRYPT.p}$${salt.toString('base64')}$${key.toString('base64')}`;
}

function verifyPassword(password, stored) {
  if (typeof stored !== 'string') return false;
  const parts = stored.split('$');
  if (parts.length !== 6 || parts[0] !== 'scrypt') return false;
  const [N, r, p] = parts.slice(1, 4).map(Number);
  const salt = Buffer.from(parts[4], 'base64');
  const expected = Buffer.from(parts[5], 'base64');
  const key = crypto.scryptSync(password, salt, expected.length, { N, r, p });
  return crypto.timingSafeEqual(key, expected);
}

const tokenHash = (token) => crypto.createHash('sha256').update(token).digest('hex');
// A guest's device identifier is its credential: kept only as a hash, like the session tokens.
const guestHash = (guestId) => `sha256$${tokenHash(guestId)}`;

// Player names: no "/" (the wire joins lists with it), no control characters, never "Machine".
function validPlayerName(name) {
  return typeof name === 'string' && name.length > 0 && name.length <= 32 && !/[\/\u0000-\u001f\u007f]/.test(name) &&
    name !== 'Machine';
}

function createAuth(db) {
  const insertSession = db.prepare('INSERT INTO sessions (token_hash, account_id, created_at) VALUES (?, ?, ?)');
  const findSession = db.prepare(
    'SELECT accounts.* FROM sessions JOIN accounts ON accounts.id = sessions.account_id WHERE token_hash = ?');

  const api = {
    hashPassword,
    verifyPassword,
    validPlayerName,
    guestHash,
    issueToken(accountId) {
      const token = crypto.randomBytes(32).toString('hex');
      insertSession.run(tokenHash(token), accountId, Date.now());
      return token;
    },
    // The account a token belongs to, or undefined.
    accountForToken(token) {
      if (typeof token !== 'string' || token.length === 0 || token.length > 256) return undefined;
      return findSession.get(tokenHash(token));
    },
    // Express middleware: req.account for a valid "Authorization: Bearer" header, else 401.
    requireAccount(req, res, next) {
      const header = req.get('authorization') || '';
      const match = /^Bearer (\S+)$/.exec(header);
      const account = match && api.accountForToken(match[1]);
      if (!account) return res.status(401).type('text').send('unauthorized');
      req.account = account;
      next();
    },
  };
  api.requireAccount = api.requireAccount.bind(api);
  return api;
}

module.exports = { createAuth, hashPassword, verifyPassword, validPlayerName };
