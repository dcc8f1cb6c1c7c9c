'use strict';
// The lesson routes: each account's progress, the starter decks and the first faction's unlock,
// every path naming the token's own user; the progress itself is domain/lessons.js.
const express = require('express');
const { STARTER_DECKS, LESSON_COUNT, starterIds } = require('../domain/lessons');
const { splitList } = require('../input');

// Progress numbers the server accepts; anything else is a malformed request.
const MAX_NEXT_TUTORIAL = 99;
const FACTION_NAMES = Object.keys(STARTER_DECKS);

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

module.exports = { router };
