'use strict';
// The deck rules, the one place that says whether a list of cards may be a player's deck: every
// card is a catalogue card a player may put in a deck (not one only the computer or a lesson
// plays), owned by the account, of the deck's faction and there only once, within the slots of
// its rarity. A deck to play must also be complete; a deck to save may be incomplete but not
// empty. The routes: deck validation before a match, and saving a new or an edited deck.
const fs = require('node:fs');
const path = require('node:path');
const express = require('express');

const FACTION_PREFIX = new Map([['veravudare', '01'], ['razorcorp', '02'], ['shadowcell', '03'], ['dawnlight', '04']]);
// By the deck record's card field: the catalogue rarity, the slots and what a complete deck holds.
const FIELDS = {
  legendaries: { rarity: 'legendary', digit: '3', slots: 2, complete: (n) => n === 2 },
  epics: { rarity: 'epic', digit: '2', slots: 5, complete: (n) => n === 5 },
  neutrals: { rarity: 'neutral', digit: '4', slots: 5, complete: (n) => n === 5 },
  actions: { rarity: 'action', digit: '1', slots: 18, complete: (n) => n >= 8 },
};
const FIELD_OF_RARITY = new Map(Object.entries(FIELDS).map(([field, f]) => [f.rarity, field]));
const CARD_ID = /^0[1-4]-[1-4]-\d{3}$/;
const MAX_LIST_TEXT = 2000;
const MAX_DECK_NAME = 40;

// Card id -> { field, playable }. Without the client's catalogue (the stand-in may run alone) the
// id's rarity digit names the field and every card is playable.
function loadCatalogue(file) {
  const cards = new Map();
  try {
    for (const faction of JSON.parse(fs.readFileSync(file, 'utf8')).factions) {
      for (const c of faction.cards) {
        if (CARD_ID.test(c.cardID) && FIELD_OF_RARITY.has(c.rarity)) {
          cards.set(c.cardID, { field: FIELD_OF_RARITY.get(c.rarity), playable: c.notInPlayerDecks !== true });
        }
      }
    }
    return cards;
  } catch {
    return null;
  }
}

const DEFAULT_CATALOGUE = path.join(__dirname, '..', '..', '..', 'assets', 'data', 'faction_cards.json');

function createDeckRules(db, { catalogueFile = DEFAULT_CATALOGUE, seed = () => {} } = {}) {
  const catalogue = loadCatalogue(catalogueFile);
  const ownedRows = db.prepare('SELECT legendaries, epics, actions, neutrals FROM unlocked_cards WHERE account_id = ?');
  const cardOf = (id) => {
    if (!CARD_ID.test(id)) return undefined;
    if (catalogue) return catalogue.get(id);
    return { field: Object.keys(FIELDS).find((f) => FIELDS[f].digit === id[3]), playable: true };
  };
  // An account's starter decks are granted on its first read, whichever read that is.
  const ownedBy = (accountId) => {
    seed(accountId);
    return new Set(ownedRows.all(accountId).flatMap((row) => Object.keys(FIELDS).flatMap((f) => row[f].split(','))).filter(Boolean));
  };

  // The verdict on a list of card ids for the account: the cards that may not be played (unknown,
  // computer-only, not owned, of another faction, repeated), the count of each field and why the
  // deck is refused (empty when it is accepted). The faction is the deck's, or the first card's.
  function check(accountId, ids, { faction, complete }) {
    const owned = ownedBy(accountId);
    const prefix = faction ? FACTION_PREFIX.get(faction) : ids[0]?.slice(0, 2);
    const counts = Object.fromEntries(Object.keys(FIELDS).map((f) => [f, 0]));
    const disabled = [];
    const seen = new Set();
    for (const id of ids) {
      const card = cardOf(id);
      const playable = card && card.playable && owned.has(id) && id.slice(0, 2) === prefix && !seen.has(id);
      seen.add(id);
      if (!playable) {
        if (!disabled.includes(id)) disabled.push(id);
        continue;
      }
      counts[card.field] += 1;
    }
    let reason = '';
    if (disabled.length > 0) reason = `cards that may not be played: ${disabled.join(',')}`;
    else if (ids.length === 0) reason = 'no cards';
    else if (Object.entries(FIELDS).some(([f, rule]) => counts[f] > rule.slots)) reason = 'more cards of a rarity than its slots';
    else if (complete && Object.entries(FIELDS).some(([f, rule]) => !rule.complete(counts[f]))) reason = 'the deck is not complete';
    return { valid: reason === '', disabled, counts, reason };
  }

  // The ids of a list text ("a,b" or "a/b"); an over-long text is one id that no card has.
  const idsOf = (text, separator) => {
    if (typeof text !== 'string' || text.length === 0) return [];
    if (text.length > MAX_LIST_TEXT) return [text.slice(0, 20)];
    return text.split(separator);
  };

  return { check, idsOf, cardOf, ownedBy, FIELDS, FACTION_PREFIX };
}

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
    const deckname = typeof body.deckname === 'string' ? body.deckname.trim() : '';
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

module.exports = { createDeckRules, router };
