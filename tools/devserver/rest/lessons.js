'use strict';
// Lesson progress, the four starter decks and the first faction's unlock. Every path that names a
// user must name the token's user. A new account starts before lesson 0 with no deck; with the
// option pastLessons (tests, automated runs) it starts past the lessons with the Razorcorp deck
// (or the pastLessonsFaction's).
const express = require('express');


// The lessons the client has (0 to 4); an account past them has the next one beyond.
const LESSON_COUNT = 5;
// Progress numbers the server accepts; anything else is a malformed request.
const MAX_NEXT_TUTORIAL = 99;

// Each faction's starter deck: 2 legendary, 5 epic, 5 neutral and 8 action cards.
const STARTER_DECKS = {
  veravudare: {
    legendaries: '01-3-001,01-3-006',
    epics: '01-2-001,01-2-002,01-2-003,01-2-009,01-2-010',
    neutrals: '01-4-001,01-4-002,01-4-003,01-4-004,01-4-020',
    actions: '01-1-001,01-1-002,01-1-003,01-1-004,01-1-006,01-1-012,01-1-017,01-1-018',
  },
  razorcorp: {
    legendaries: '02-3-004,02-3-002',
    epics: '02-2-005,02-2-006,02-2-008,02-2-009,02-2-012',
    neutrals: '02-4-001,02-4-007,02-4-010,02-4-019,02-4-022',
    actions: '02-1-002,02-1-003,02-1-004,02-1-006,02-1-011,02-1-015,02-1-016,02-1-019',
  },
  shadowcell: {
    legendaries: '03-3-001,03-3-002',
    epics: '03-2-001,03-2-002,03-2-003,03-2-004,03-2-005',
    neutrals: '03-4-001,03-4-002,03-4-003,03-4-004,03-4-005',
    actions: '03-1-001,03-1-002,03-1-003,03-1-004,03-1-005,03-1-006,03-1-007,03-1-008',
  },
  dawnlight: {
    legendaries: '04-3-001,04-3-002',
    epics: '04-2-001,04-2-002,04-2-003,04-2-004,04-2-005',
    neutrals: '04-4-001,04-4-002,04-4-003,04-4-004,04-4-005',
    actions: '04-1-001,04-1-002,04-1-003,04-1-004,04-1-005,04-1-006,04-1-007,04-1-008',
  },
};
const FACTION_NAMES = Object.keys(STARTER_DECKS);

// A test run's starter decks with one card replaced by another of its faction and rarity
// ("02-4-010=02-4-005"), before any account is made. Returns why the swap is refused, or ''.
function swapStarterCard(swap) {
  const m = /^(0[1-4])-([1-4])-(\d{3})=(0[1-4])-([1-4])-(\d{3})$/.exec(swap || '');
  if (!m || m[1] !== m[4] || m[2] !== m[5]) return `not OLD=NEW of one faction and rarity: ${swap}`;
  const [from, to] = swap.split('=');
  let swapped = 0;
  for (const deck of Object.values(STARTER_DECKS)) {
    for (const field of ['legendaries', 'epics', 'neutrals', 'actions']) {
      const ids = deck[field].split(',');
      if (!ids.includes(from) || ids.includes(to)) continue;
      deck[field] = ids.map((id) => (id === from ? to : id)).join(',');
      swapped += 1;
    }
  }
  return swapped ? '' : `no starter deck holds ${from} without ${to}`;
}

const starterIds = (deck) => [deck.legendaries, deck.epics, deck.neutrals, deck.actions].join(',');
const splitList = (text) => (text ? text.split(',') : []);

function createLessons(db, options = {}) {
  const q = {
    get: db.prepare('SELECT * FROM lesson_progress WHERE account_id = ?'),
    insert: db.prepare(`INSERT OR IGNORE INTO lesson_progress
      (account_id, next_tutorial, tutorial_completed, basic_tutorial_completed, advanced_tutorial_completed, unlocked_decks, first_deck)
      VALUES (@account_id, @next_tutorial, @tutorial_completed, @basic, @advanced, @unlocked_decks, @first_deck)`),
    setNext: db.prepare('UPDATE lesson_progress SET next_tutorial = ? WHERE account_id = ?'),
    setCompleted: db.prepare('UPDATE lesson_progress SET tutorial_completed = ? WHERE account_id = ?'),
    setBasic: db.prepare('UPDATE lesson_progress SET basic_tutorial_completed = ? WHERE account_id = ?'),
    setAdvanced: db.prepare('UPDATE lesson_progress SET advanced_tutorial_completed = ? WHERE account_id = ?'),
    setDecks: db.prepare('UPDATE lesson_progress SET unlocked_decks = ?, first_deck = ? WHERE account_id = ?'),
  };
  // Accounts of a database from before lesson progress existed keep what they owned.
  const ownedFactionsOf = db.prepare('SELECT DISTINCT faction FROM unlocked_cards WHERE account_id = ? ORDER BY faction');
  const ownedFactions = (accountId) => ownedFactionsOf.all(accountId).map((r) => r.faction);

  const past = (factions, first = factions.includes('razorcorp') ? 'razorcorp' : '') => ({
    next_tutorial: LESSON_COUNT, tutorial_completed: 1, basic: 1, advanced: 1,
    unlocked_decks: factions.join(','), first_deck: first ? starterIds(STARTER_DECKS[first]) : '',
  });
  const pastFaction = options.pastLessonsFaction || 'razorcorp';
  const fresh = { next_tutorial: 0, tutorial_completed: 0, basic: 0, advanced: 0, unlocked_decks: '', first_deck: '' };

  return {
    // The account's progress, made on first use.
    of(accountId) {
      let row = q.get.get(accountId);
      if (!row) {
        const owned = ownedFactions(accountId);
        const start = owned.length > 0 ? past(owned) : options.pastLessons ? past([pastFaction], pastFaction) : fresh;
        q.insert.run({ account_id: accountId, ...start });
        row = q.get.get(accountId);
      }
      return row;
    },
    unlockedFactions(accountId) {
      return splitList(this.of(accountId).unlocked_decks);
    },
    q,
  };
}

function router({ db, auth, lessons, grantStarterDeck }) {
  const r = express.Router();
  // The user in the path must be the token's user; req.progress is that account's progress.
  const own = [auth.requireSelf, (req, res, next) => {
    req.progress = lessons.of(req.account.id);
    next();
  }];
  const flag = (req, res) => {
    if (req.params.value !== '0' && req.params.value !== '1') {
      res.status(400).type('text').send('error: invalid: the value is 0 or 1.');
      return undefined;
    }
    return Number(req.params.value);
  };

  r.post('/set_next_tutorial/:username/:next', own, (req, res) => {
    const next = /^\d{1,3}$/.test(req.params.next) ? Number(req.params.next) : -1;
    if (next < 0 || next > MAX_NEXT_TUTORIAL) return res.status(400).type('text').send('error: invalid: not a lesson number.');
    // Progress moves one lesson at a time (played or skipped) and no further than the lessons go;
    // the current number again is a repeat of a request whose answer was lost.
    const current = req.progress.next_tutorial;
    if (next !== current && (next !== current + 1 || next > LESSON_COUNT)) {
      return res.status(409).type('text').send(`error: conflict: the next lesson is ${Math.min(current + 1, LESSON_COUNT)}.`);
    }
    lessons.q.setNext.run(next, req.account.id);
    res.type('text').send(`next tutorial ${next}`);
  });

  r.post('/tutorial_completed/:username/:value', own, (req, res) => {
    const value = flag(req, res);
    if (value === undefined) return;
    lessons.q.setCompleted.run(value, req.account.id);
    res.type('text').send('tutorial completed saved');
  });

  for (const [path, statement] of [['basic_tutorial_completed', 'setBasic'], ['advanced_tutorial_completed', 'setAdvanced']]) {
    r.post(`/users/:username/${path}/:value`, own, (req, res) => {
      const value = flag(req, res);
      if (value === undefined) return;
      lessons.q[statement].run(value, req.account.id);
      res.type('text').send(`${path} saved`);
    });
  }

  r.get('/get_starter_deck/:faction', auth.requireAccount, (req, res) => {
    const deck = Object.hasOwn(STARTER_DECKS, req.params.faction) ? STARTER_DECKS[req.params.faction] : undefined;
    if (!deck) return res.status(404).type('text').send('error: not found: no such faction.');
    res.type('application/json').send(JSON.stringify([{ id: String(FACTION_NAMES.indexOf(req.params.faction) + 1), faction: req.params.faction, ...deck }]));
  });

  // The deck and its cards join the account once; a repeated unlock changes nothing.
  r.post('/unlock_starter_deck/:username/:faction', own, (req, res) => {
    const faction = req.params.faction;
    if (!Object.hasOwn(STARTER_DECKS, faction)) return res.status(404).type('text').send('error: not found: no such faction.');
    const unlocked = splitList(req.progress.unlocked_decks);
    if (unlocked.includes(faction)) return res.type('text').send('already unlocked');
    // The starter deck is the first faction's only: later factions are earned, not chosen again.
    if (unlocked.length > 0) return res.status(409).type('text').send('error: conflict: the first faction is already chosen.');
    db.transaction(() => {
      grantStarterDeck(req.account.id, faction, STARTER_DECKS[faction]);
      const firstDeck = req.progress.first_deck || starterIds(STARTER_DECKS[faction]);
      lessons.q.setDecks.run([...unlocked, faction].join(','), firstDeck, req.account.id);
    })();
    res.type('text').send('unlocked');
  });

  return r;
}

module.exports = { createLessons, router, STARTER_DECKS, LESSON_COUNT, swapStarterCard };
