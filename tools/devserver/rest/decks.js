'use strict';
// The deck routes: the check of a deck before a match ("validate_cards"), and saving a new or an
// edited deck; the rules themselves are domain/deckrules.js.
const express = require('express');
const { FIELDS, FACTION_PREFIX } = require('../domain/deckrules');
const { text } = require('../input');

const MAX_DECK_NAME = 40;

function router({ db, auth, deckRules, log }) {
  const q = {
    deck: db.prepare('SELECT * FROM decks WHERE id = ?'),
    add: db.prepare('INSERT INTO decks (account_id, deckname, faction, legendaries, epics, actions, neutrals, date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)'),
    edit: db.prepare('UPDATE decks SET deckname = ?, legendaries = ?, epics = ?, actions = ?, neutrals = ?, date = ? WHERE id = ?'),
  };
  const refuse = (res, status, why) => res.status(status).type('text').send(`error: ${why}.`);

  // The saved deck of a form: its name and its four card fields, each holding only cards of its
  // rarity. Returns { fields } or { error }.
  const deckOfForm = (account, body, faction) => {
    const deckname = text(body.deckname).trim();
    if (deckname.length === 0 || deckname.length > MAX_DECK_NAME) return { error: 'bad request: the deck needs a name of 1 to 40 characters' };
    const fields = {};
    const ids = [];
    for (const field of Object.keys(FIELDS)) {
      const list = deckRules.idsOf(body[field] ?? '', ',');
      const misplaced = list.find((id) => deckRules.cardOf(id) && deckRules.cardOf(id).field !== field);
      if (misplaced) return { error: `bad request: ${misplaced} is not one of the ${field}` };
      fields[field] = list.join(',');
      ids.push(...list);
    }
    const verdict = deckRules.check(account.id, ids, { faction, complete: false });
    if (!verdict.valid) return { error: `deck refused: ${verdict.reason}` };
    return { deckname, fields };
  };

  const r = express.Router();
  r.get('/validate_cards/:list', auth.requireAccount, (req, res) => {
    const verdict = deckRules.check(req.account.id, deckRules.idsOf(req.params.list, ','), { complete: true });
    if (!verdict.valid) log(`deck of ${req.account.username} not valid: ${verdict.reason}`);
    res.type('application/json').send(JSON.stringify({ valid: verdict.valid ? 1 : 0, disabled_cards: verdict.disabled }));
  });

  r.post('/gamedeck/add', auth.requireAccount, (req, res) => {
    const body = req.body ?? {};
    if (typeof body.username !== 'string' || body.username.toLowerCase() !== req.account.username.toLowerCase()) {
      return refuse(res, 403, 'forbidden: not your account');
    }
    if (!FACTION_PREFIX.has(body.faction)) return refuse(res, 400, 'bad request: no such faction');
    const deck = deckOfForm(req.account, body, body.faction);
    if (deck.error) return refuse(res, 400, deck.error);
    const { legendaries, epics, actions, neutrals } = deck.fields;
    const id = q.add.run(req.account.id, deck.deckname, body.faction, legendaries, epics, actions, neutrals, new Date().toISOString()).lastInsertRowid;
    res.type('application/json').send(JSON.stringify({ id: Number(id) }));
  });

  r.post('/gamedeck/edit/:id', auth.requireAccount, (req, res) => {
    const stored = /^\d{1,15}$/.test(req.params.id) ? q.deck.get(Number(req.params.id)) : undefined;
    if (!stored) return refuse(res, 404, 'not found: no such deck');
    if (stored.account_id !== req.account.id) return refuse(res, 403, 'forbidden: not your deck');
    const deck = deckOfForm(req.account, req.body ?? {}, stored.faction);
    if (deck.error) return refuse(res, 400, deck.error);
    const { legendaries, epics, actions, neutrals } = deck.fields;
    q.edit.run(deck.deckname, legendaries, epics, actions, neutrals, new Date().toISOString(), stored.id);
    res.type('application/json').send(JSON.stringify({ id: stored.id }));
  });
  return r;
}

module.exports = { router };
