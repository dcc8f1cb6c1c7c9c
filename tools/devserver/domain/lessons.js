'use strict';
// Lesson progress and the four starter decks. A new account starts before lesson 0 with no deck;
// with the option pastLessons (tests, automated runs) it starts past the lessons with the
// Razorcorp deck (or the pastLessonsFaction's). Its routes are rest/lessons.js.
const { splitList } = require('../input');

// The lessons the client has (0 to 4); an account past them has the next one beyond.
const LESSON_COUNT = 5;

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

// Gives an account a faction's starter deck and its cards.
function starterDeckGrant(db) {
  const insertDeck = db.prepare('INSERT INTO decks (account_id, deckname, faction, legendaries, epics, actions, neutrals, date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)');
  const insertUnlocked = db.prepare('INSERT OR IGNORE INTO unlocked_cards (account_id, faction, legendaries, epics, actions, neutrals, last_update) VALUES (?, ?, ?, ?, ?, ?, ?)');
  return (accountId, faction, deck) => {
    const now = new Date().toISOString();
    insertDeck.run(accountId, 'Starter', faction, deck.legendaries, deck.epics, deck.actions, deck.neutrals, now);
    insertUnlocked.run(accountId, faction, deck.legendaries, deck.epics, deck.actions, deck.neutrals, now);
  };
}

// Every unlocked faction has its starter deck the first time the account's data is read.
function starterDeckSeed(db, lessons, grantStarterDeck) {
  const unlocked = db.prepare('SELECT faction FROM unlocked_cards WHERE account_id = ?');
  return db.transaction((accountId) => {
    const owned = new Set(unlocked.all(accountId).map((u) => u.faction));
    for (const faction of lessons.unlockedFactions(accountId)) {
      if (!owned.has(faction) && Object.hasOwn(STARTER_DECKS, faction)) grantStarterDeck(accountId, faction, STARTER_DECKS[faction]);
    }
  });
}

module.exports = { createLessons, starterDeckGrant, starterDeckSeed, STARTER_DECKS, LESSON_COUNT, starterIds, swapStarterCard };
