'use strict';
// Accounts and sessions: scrypt-hashed passwords (hashed on the thread pool, so a login storm
// does not stall the event loop), throttled failed logins, random session tokens stored only as
// hashes, with a lifetime.
const crypto = require('node:crypto');
const { promisify } = require('node:util');

const scrypt = promisify(crypto.scrypt);
const SESSION_LIFETIME_MS = 7 * 24 * 3600 * 1000;

const SCRYPT = { N: 16384, r: 8, p: 1, keylen: 32 };

async function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  const key = await scrypt(password, salt, SCRYPT.keylen, { N: SCRYPT.N, r: SCRYPT.r, p: SCRYPT.p });
  return `scrypt$${SCRYPT.N}$${SCRYPT.r}$${SCRYPT.p}$${salt.toString('base64')}$${key.toString('base64')}`;
}

async function verifyPassword(password, stored) {
  if (typeof stored !== 'string') return false;
  const parts = stored.split('$');
  if (parts.length !== 6 || parts[0] !== 'scrypt') return false;
  const [N, r, p] = parts.slice(1, 4).map(Number);
  const salt = Buffer.from(parts[4], 'base64');
  const expected = Buffer.from(parts[5], 'base64');
  if (![N, r, p].every(Number.isSafeInteger) || expected.length === 0) return false;
  const key = await scrypt(password, salt, expected.length, { N, r, p }).catch(() => null);
  return key !== null && crypto.timingSafeEqual(key, expected);
}

const tokenHash = (token) => crypto.createHash('sha256').update(token).digest('hex');
// A guest's device identifier is its credential: kept only as a hash, like the session tokens.
const guestHash = (guestId) => `sha256$${tokenHash(guestId)}`;

// Letters of other scripts (and Latin small capitals) that read as the Latin letter they map to,
// and Latin look-alikes ("l" for "I", "rn" for "m"), as far as the names the server keeps need.
const LOOK_ALIKES = new Map(Object.entries({
  a: 'аАαΑɑᴀ', c: 'сСϲϹᴄ', e: 'еЕεΕᴇ', h: 'һнНΗʜ', i: 'іІӏӀιΙıɪl|', m: 'мМΜᴍ', n: 'ոΝηɴ',
}).flatMap(([latin, others]) => [...others].map((c) => [c, latin])));

// A name as players tell names apart: compatibility forms folded, accents and invisible
// characters dropped, look-alike letters read as Latin, surrounding space and case ignored.
const foldedName = (name) => [...name.normalize('NFKD').replace(/[\p{M}\p{Cf}]/gu, '')]
  .map((c) => LOOK_ALIKES.get(c) ?? c).join('').trim().toLowerCase().replace(/rn/g, 'm');

// Controls that reorder how a name is shown: "\u202eenihcaM" reads as "Machine".
const BIDI_CONTROLS = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;

// One password rule for registration and for keeping a guest account: at least 6 characters.
const SHORTEST_PASSWORD = 6;
function validPassword(password) {
  return typeof password === 'string' && [...password].length >= SHORTEST_PASSWORD;
}

// Player names: no "/" (the wire joins lists with it), no control characters, not blank, never
// (in any spelling or look-alike letters) "Machine".
function validPlayerName(name) {
  if (typeof name !== 'string' || name.length === 0 || name.length > 32 || /[/\u0000-\u001f\u007f]/.test(name)) return false;
  if (BIDI_CONTROLS.test(name)) return false;
  const folded = foldedName(name);
  return folded.length > 0 && folded !== 'machine';
}

// Failed logins per key: the first `free` failures cost nothing; from the `free`-th on, the key
// waits before its next try, baseMs and double that for each further failure (up to maxMs); a key
// quiet for windowMs starts afresh. Only failures count, yet tries checked at once cannot outrun
// the count: a try is checked while the key's failures and its tries under way stay below `free`,
// and waits for one under way to end otherwise (so that right tries at once all go through).
function createThrottle({ free, baseMs, maxMs, windowMs, maxKeys = 10000 }) {
  const entries = new Map();
  const underWay = new Map();  // key -> tries being checked
  const waiting = new Map();  // key -> resolvers of tries waiting for one of them to end
  const live = (key, now) => {
    const entry = entries.get(key);
    if (entry && now - entry.last < windowMs) return entry;
    entries.delete(key);
    return undefined;
  };
  return {
    // Milliseconds before the key may try again; 0 when it may now.
    waitMs(key, now = Date.now()) {
      const entry = live(key, now);
      if (!entry || entry.failures < free) return 0;
      const delay = Math.min(maxMs, baseMs * 2 ** (entry.failures - free));
      return Math.max(0, entry.last + delay - now);
    },
    fail(key, now = Date.now()) {
      if (entries.size >= maxKeys && !entries.has(key)) {
        for (const [k] of entries) live(k, now);
        if (entries.size >= maxKeys) entries.delete(entries.keys().next().value);
      }
      const entry = live(key, now) || { failures: 0, last: now };
      entry.failures += 1;
      entry.last = now;
      entries.set(key, entry);
    },
    clear(key) {
      entries.delete(key);
    },
    // Resolves once a try of the key may be checked; each one ends with end(key).
    async begin(key, now = Date.now) {
      for (;;) {
        const checking = underWay.get(key) ?? 0;
        if (checking === 0 || (live(key, now())?.failures ?? 0) + checking < free) {
          underWay.set(key, checking + 1);
          return;
        }
        await new Promise((resolve) => {
          if (!waiting.has(key)) waiting.set(key, []);
          waiting.get(key).push(resolve);
        });
      }
    },
    end(key) {
      const left = (underWay.get(key) ?? 1) - 1;
      if (left > 0) underWay.set(key, left);
      else underWay.delete(key);
      const next = waiting.get(key)?.shift();
      if (waiting.get(key)?.length === 0) waiting.delete(key);
      next?.();
    },
  };
}

// now: the throttles' clock (tests give their own).
function createAuth(db, { sessionLifetimeMs = SESSION_LIFETIME_MS, now = Date.now } = {}) {
  const insertSession = db.prepare('INSERT INTO sessions (token_hash, account_id, created_at) VALUES (?, ?, ?)');
  const findSession = db.prepare(
    'SELECT accounts.* FROM sessions JOIN accounts ON accounts.id = sessions.account_id WHERE token_hash = ? AND sessions.created_at > ?');
  const deleteSession = db.prepare('DELETE FROM sessions WHERE token_hash = ?');
  const deleteExpired = db.prepare('DELETE FROM sessions WHERE created_at <= ?');

  const api = {
    hashPassword,
    verifyPassword,
    validPlayerName,
    validPassword,
    guestHash,
    now,
    // Failed logins per account and address together (one address cannot lock an account for
    // everyone) and per address (one address cannot try account after account).
    loginFailures: {
      accountAtAddress: createThrottle({ free: 5, baseMs: 1000, maxMs: 15 * 60 * 1000, windowMs: 60 * 60 * 1000 }),
      address: createThrottle({ free: 20, baseMs: 1000, maxMs: 15 * 60 * 1000, windowMs: 60 * 60 * 1000 }),
    },
    // What an unknown name or an account without a password is checked against, so that it costs
    // one hash like a known one.
    standInHash: hashPassword(crypto.randomBytes(16).toString('hex')),
    issueToken(accountId) {
      const token = crypto.randomBytes(32).toString('hex');
      const now = Date.now();
      deleteExpired.run(now - sessionLifetimeMs);
      insertSession.run(tokenHash(token), accountId, now);
      return token;
    },
    // The account a live token belongs to, or undefined.
    accountForToken(token) {
      if (typeof token !== 'string' || token.length === 0 || token.length > 256) return undefined;
      return findSession.get(tokenHash(token), Date.now() - sessionLifetimeMs);
    },
    revokeToken(token) {
      if (typeof token === 'string') deleteSession.run(tokenHash(token));
    },
    // Express middleware: req.account for a valid "Authorization: Bearer" header, else 401.
    requireAccount(req, res, next) {
      const header = req.get('authorization') || '';
      const match = /^Bearer (\S+)$/.exec(header);
      const account = match && api.accountForToken(match[1]);
      if (!account) return res.status(401).type('text').send('unauthorized');
      req.account = account;
      req.token = match[1];
      next();
    },
  };
  // Express middleware for a path naming a user (":username"): that user must be the token's.
  api.requireSelf = (req, res, next) => api.requireAccount(req, res, () => {
    if (req.params.username.toLowerCase() !== req.account.username.toLowerCase()) {
      return res.status(403).type('text').send('error: forbidden: not your account.');
    }
    next();
  });
  api.requireAccount = api.requireAccount.bind(api);
  return api;
}

module.exports = { createAuth, createThrottle, hashPassword, verifyPassword, validPlayerName, validPassword, SHORTEST_PASSWORD };
