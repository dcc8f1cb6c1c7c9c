'use strict';
// The deck rules, the one place that says whether a list of cards may be a player's deck: every
// card is a catalogue card a player may put in a deck (not one only the computer or a lesson
// plays), owned by the account, of the deck's faction and there only once, within the slots of
// its rarity. A deck to play must also be complete; a deck to save may be incomplete but not
// empty. Its routes are rest/decks.js.
const { factionCards } = require('./catalogue');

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

// Card id -> { field, playable }. Without the client's catalogue (the stand-in may run alone) the
// id's rarity digit names the field and every card is playable.
function loadCatalogue(records) {
  if (!records) return null;
  const cards = new Map();
  for (const c of records) {
    if (CARD_ID.test(c.cardID) && FIELD_OF_RARITY.has(c.rarity)) {
      cards.set(c.cardID, { field: FIELD_OF_RARITY.get(c.rarity), playable: c.notInPlayerDecks !== true });
    }
  }
  return cards;
}

function createDeckRules(db, { seed = () => {} } = {}) {
  const catalogue = loadCatalogue(factionCards());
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

  // The faction of a deck the rules accepted (all its cards are of one): its wire name.
  const factionOf = (ids) => [...FACTION_PREFIX].find(([, prefix]) => ids[0]?.startsWith(prefix))?.[0] ?? '';

  return { check, idsOf, cardOf, ownedBy, factionOf, FIELDS, FACTION_PREFIX };
}

module.exports = { createDeckRules, FIELDS, FACTION_PREFIX };
