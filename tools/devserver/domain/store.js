'use strict';
// The shop and the collection's economy, decided here and never by a client's claim: the offers
// and their prices, the packs an account holds, what an opened pack draws, what its kept cards
// unlock or pay, the prices of crafting and extracting a card, and the skins bought and equipped.
const crypto = require('node:crypto');
const { communityCards, extraSkins } = require('./catalogue');
const { splitList } = require('../input');

// What the shop sells. A pack offer adds packs, a credits offer credits; the bonus is only shown
// (it is part of the quantity). Each offer is paid in DNA when it has a DNA price, else in credits.
const OFFERS = [
  { code: 'CARBON_1', description: '1 CARBON PACK ', quantity: 1, bonus: 0, cost_dna: 0, cost_credits: 100 },
  { code: 'CARBON_3', description: '3 CARBON PACKS', quantity: 3, bonus: 0, cost_dna: 30, cost_credits: 0 },
  { code: 'CARBON_10', description: '10 CARBON PACKS', quantity: 10, bonus: 1, cost_dna: 90, cost_credits: 0 },
  { code: 'CREDITS_500', description: '500 CREDITS', quantity: 500, bonus: 0, cost_dna: 40, cost_credits: 0 },
  { code: 'CREDITS_1200', description: '1200 CREDITS', quantity: 1200, bonus: 200, cost_dna: 80, cost_credits: 0 },
];
// A Map, so that a code named like an object's own property ("__proto__") finds nothing.
const OFFER_BY_CODE = new Map(OFFERS.map((o) => [o.code, o]));
const PRICE_COLUMN = new Map([['DNA', ['cost_dna', 'premium_currency']], ['CREDIT', ['cost_credits', 'common_currency']]]);

// By the owned-cards field of a card's rarity: DNA a craft costs and an extract or a duplicate pays.
const ECONOMY = {
  legendaries: { craft: 400, extract: 100 },
  epics: { craft: 200, extract: 20 },
  neutrals: { craft: 100, extract: 10 },
  actions: { craft: 50, extract: 5 },
};
const CARD_FIELDS = Object.keys(ECONOMY);
const CARDS_PER_PACK = 5;
const KEPT_PER_PACK = 3;
// One pack in this many brings a skin the account does not own yet.
const SKIN_ONE_IN = 4;
// Bought skins: their price in credits by type; the other types are not for sale.
const SKIN_PRICE = new Map([['RARE', 250], ['EPIC', 350]]);
const joined = (list) => list.join(',');

// Every community card has its default skin ("-0"), owned by all; the client's data names the
// others, each "<card name> (<look>)".
function seedSkins(db) {
  const insert = db.prepare(`INSERT OR IGNORE INTO skins (skin_code, card_code, skin_default, name, lore, type)
    VALUES (?, ?, ?, ?, ?, ?)`);
  db.transaction(() => {
    for (const card of communityCards()) {
      insert.run(`${card.cardID}-0`, card.cardID, 1, card.cardName, '', 'COMMON');
      for (const s of extraSkins()) {
        insert.run(`${card.cardID}-${s.number}`, card.cardID, 0, `${card.cardName} (${s.look})`, `${card.cardName}, seen in ${s.look.toLowerCase()}.`, s.type);
      }
    }
  })();
}

function createStore({ db, lessons, deckRules }) {
  seedSkins(db);
  const prefixFaction = new Map([...deckRules.FACTION_PREFIX].map(([name, prefix]) => [prefix, name]));
  const q = {
    packages: db.prepare('SELECT packages FROM account_packs WHERE account_id = ?'),
    addPackages: db.prepare(`INSERT INTO account_packs (account_id, packages) VALUES (?, ?)
      ON CONFLICT (account_id) DO UPDATE SET packages = packages + excluded.packages`),
    spendPackage: db.prepare('UPDATE account_packs SET packages = packages - 1 WHERE account_id = ? AND packages >= 1'),
    addCurrency: {
      premium_currency: db.prepare('UPDATE accounts SET premium_currency = premium_currency + ? WHERE id = ?'),
      common_currency: db.prepare('UPDATE accounts SET common_currency = common_currency + ? WHERE id = ?'),
    },
    pay: {
      premium_currency: db.prepare('UPDATE accounts SET premium_currency = premium_currency - ? WHERE id = ? AND premium_currency >= ?'),
      common_currency: db.prepare('UPDATE accounts SET common_currency = common_currency - ? WHERE id = ? AND common_currency >= ?'),
    },
    money: db.prepare('SELECT common_currency, premium_currency FROM accounts WHERE id = ?'),
    oldestPack: db.prepare('SELECT id, random_cards FROM pending_packs WHERE account_id = ? ORDER BY id LIMIT 1'),
    addPack: db.prepare('INSERT INTO pending_packs (account_id, random_cards) VALUES (?, ?)'),
    dropPack: db.prepare('DELETE FROM pending_packs WHERE id = ?'),
    ownedRow: db.prepare('SELECT * FROM unlocked_cards WHERE account_id = ? AND faction = ?'),
    newOwnedRow: db.prepare('INSERT OR IGNORE INTO unlocked_cards (account_id, faction, last_update) VALUES (?, ?, ?)'),
    decks: db.prepare('SELECT * FROM decks WHERE account_id = ?'),
    skin: db.prepare('SELECT * FROM skins WHERE skin_code = ?'),
    skinsOfCard: db.prepare('SELECT skin_code FROM skins WHERE card_code = ?'),
    extraSkinsNotOwned: db.prepare(`SELECT skin_code FROM skins WHERE skin_default = 0
      AND skin_code NOT IN (SELECT skin_code FROM user_skins WHERE account_id = ?) ORDER BY skin_code`),
    ownsSkin: db.prepare('SELECT 1 FROM user_skins WHERE account_id = ? AND skin_code = ?'),
    equipped: db.prepare(`SELECT 1 FROM skins s WHERE s.skin_code = @code AND (s.skin_default = 1 OR EXISTS
      (SELECT 1 FROM user_skins u WHERE u.account_id = @id AND u.skin_code = s.skin_code AND u.active = 1))`),
    addSkin: db.prepare('INSERT OR IGNORE INTO user_skins (account_id, skin_code, active) VALUES (?, ?, 0)'),
    activate: db.prepare('INSERT INTO user_skins (account_id, skin_code, active) VALUES (?, ?, 1) ON CONFLICT DO UPDATE SET active = 1'),
    deactivateCard: db.prepare(`UPDATE user_skins SET active = 0 WHERE account_id = ?
      AND skin_code IN (SELECT skin_code FROM skins WHERE card_code = ?)`),
  };
  q.setField = Object.fromEntries(CARD_FIELDS.map((f) => [f,
    db.prepare(`UPDATE unlocked_cards SET ${f} = ?, last_update = ? WHERE account_id = ? AND faction = ?`)]));
  q.setDeck = db.prepare(`UPDATE decks SET ${CARD_FIELDS.map((f) => `${f} = @${f}`).join(', ')} WHERE id = @id`);

  const packagesOf = (accountId) => q.packages.get(accountId)?.packages ?? 0;
  // What the account holds after a change: the answer a client takes its counters from.
  const balanceOf = (accountId) => ({ ...q.money.get(accountId), packages: packagesOf(accountId) });
  // A faction card a player may own: known to the catalogue and not the computer's or a lesson's.
  const ownableCard = (id) => {
    const card = deckRules.cardOf(id);
    return card && card.playable && prefixFaction.has(id.slice(0, 2)) ? card : undefined;
  };
  const valueOf = (id) => ECONOMY[deckRules.cardOf(id).field];

  function setOwned(accountId, id, owned) {
    const faction = prefixFaction.get(id.slice(0, 2));
    const { field } = deckRules.cardOf(id);
    const now = new Date().toISOString();
    q.newOwnedRow.run(accountId, faction, now);
    const rest = splitList(q.ownedRow.get(accountId, faction)[field]).filter((c) => c !== id);
    q.setField[field].run(joined(owned ? [...rest, id] : rest), now, accountId, faction);
  }

  // "buy item": the offer at the server's price in the named currency; undefined when refused.
  const buy = db.transaction((accountId, code, currency) => {
    const offer = OFFER_BY_CODE.get(code);
    const price = PRICE_COLUMN.get(currency);
    if (!offer || !price || !(offer[price[0]] > 0)) return { refused: 'no such offer in that currency' };
    if (q.pay[price[1]].run(offer[price[0]], accountId, offer[price[0]]).changes !== 1) return { refused: `not enough ${currency}` };
    if (code.startsWith('CARBON')) q.addPackages.run(accountId, offer.quantity);
    else q.addCurrency.common_currency.run(offer.quantity, accountId);
    return { offer };
  });

  // Opening spends a pack and draws five different cards (and now and then a skin), kept pending
  // until the player's choice settles them.
  const seededPacks = new Map();  // account id -> the entries its next pack brings (a test hook's)
  const openPack = db.transaction((accountId, pool) => {
    if (q.spendPackage.run(accountId).changes !== 1) return undefined;
    const cards = [...pool];
    for (let i = 0; i < CARDS_PER_PACK && i < cards.length; i++) {
      const j = i + crypto.randomInt(cards.length - i);
      [cards[i], cards[j]] = [cards[j], cards[i]];
    }
    let entries = cards.slice(0, CARDS_PER_PACK);
    const skins = q.extraSkinsNotOwned.all(accountId);
    if (skins.length > 0 && crypto.randomInt(SKIN_ONE_IN) === 0) entries.push(skins[crypto.randomInt(skins.length)].skin_code);
    if (seededPacks.has(accountId)) {
      entries = seededPacks.get(accountId);
      seededPacks.delete(accountId);
    }
    const { lastInsertRowid } = q.addPack.run(accountId, joined(entries));
    return { id: Number(lastInsertRowid), cards: entries, packages: packagesOf(accountId) };
  });

  // The choice of the oldest pending pack: the new cards the client unlocks and the DNA it counted
  // for the owned ones it kept. Accepted only when three different cards of the pack (every one,
  // when it brought fewer that a player may own) can make it: the named cards new to the
  // account, the rest owned ones worth exactly the claimed DNA.
  const settlePack = db.transaction((accountId, unlockText, claimedDna) => {
    const pack = q.oldestPack.get(accountId);
    if (!pack) return { refused: 'no pack was opened' };
    const entries = splitList(pack.random_cards);
    const drawn = [...new Set(entries.slice(0, CARDS_PER_PACK).filter((id) => ownableCard(id)))];
    const kept = Math.min(KEPT_PER_PACK, drawn.length);
    const owned = deckRules.ownedBy(accountId);
    const unlock = splitList(unlockText);
    if (new Set(unlock).size !== unlock.length || unlock.length > kept) return { refused: 'the choice repeats a card or keeps too many' };
    if (unlock.some((id) => !drawn.includes(id) || owned.has(id))) return { refused: 'it unlocks a card the pack did not bring or the account owns' };
    const duplicates = drawn.filter((id) => owned.has(id)).map((id) => valueOf(id).extract);
    if (kept === 0) return { refused: 'the pack brought no card to keep' };
    if (!Number.isSafeInteger(claimedDna) || !sumOfSome(duplicates, kept - unlock.length, claimedDna)) {
      return { refused: 'its DNA is not what owned cards of the pack pay' };
    }
    for (const id of unlock) setOwned(accountId, id, true);
    q.addCurrency.premium_currency.run(claimedDna, accountId);
    const skin = entries[CARDS_PER_PACK];
    if (skin && q.skin.get(skin)) q.addSkin.run(accountId, skin);
    q.dropPack.run(pack.id);
    return { unlocked: unlock, dna: claimedDna, skin: skin || '' };
  });

  const craft = db.transaction((accountId, id) => {
    const card = ownableCard(id);
    if (!card) return { status: 404, refused: 'not found: no such card' };
    if (deckRules.ownedBy(accountId).has(id)) return { status: 409, refused: 'conflict: the card is owned already' };
    const cost = ECONOMY[card.field].craft;
    if (q.pay.premium_currency.run(cost, accountId, cost).changes !== 1) return { status: 402, refused: 'insufficient funds' };
    setOwned(accountId, id, true);
    return { dna: -cost };
  });

  // An extracted card leaves the account and every one of its decks; starter cards stay.
  const extract = db.transaction((accountId, id) => {
    const card = ownableCard(id);
    if (!card) return { status: 404, refused: 'not found: no such card' };
    if (!deckRules.ownedBy(accountId).has(id)) return { status: 409, refused: 'conflict: the card is not owned' };
    if (splitList(lessons.of(accountId).first_deck).includes(id)) return { status: 403, refused: 'forbidden: a starter card cannot be extracted' };
    setOwned(accountId, id, false);
    for (const deck of q.decks.all(accountId)) {
      const fields = Object.fromEntries(CARD_FIELDS.map((f) => [f, joined(splitList(deck[f]).filter((c) => c !== id))]));
      if (CARD_FIELDS.some((f) => fields[f] !== deck[f])) q.setDeck.run({ id: deck.id, ...fields });
    }
    const gain = ECONOMY[card.field].extract;
    q.addCurrency.premium_currency.run(gain, accountId);
    return { dna: gain };
  });

  const buySkin = db.transaction((accountId, code) => {
    const skin = q.skin.get(code);
    if (!skin) return { status: 404, refused: 'not found: no such skin' };
    const price = SKIN_PRICE.get(skin.type);
    if (price === undefined) return { status: 403, refused: 'forbidden: the skin is not for sale' };
    if (q.ownsSkin.get(accountId, code)) return { status: 409, refused: 'conflict: the skin is owned already' };
    if (q.pay.common_currency.run(price, accountId, price).changes !== 1) return { status: 402, refused: 'insufficient funds' };
    q.addSkin.run(accountId, code);
    return { credits: -price };
  });

  // One equipped skin per card; the default skin is what no equipped skin means.
  const activateSkin = db.transaction((accountId, code) => {
    const skin = q.skin.get(code);
    if (!skin) return { status: 404, refused: 'not found: no such skin' };
    if (!skin.skin_default && !q.ownsSkin.get(accountId, code)) return { status: 403, refused: 'forbidden: skin not owned' };
    q.deactivateCard.run(accountId, skin.card_code);
    if (!skin.skin_default) q.activate.run(accountId, code);
    return {};
  });
  const deactivateSkin = db.transaction((accountId, cardId) => {
    if (q.skinsOfCard.all(cardId).length === 0) return { status: 404, refused: 'not found: no such card' };
    q.deactivateCard.run(accountId, cardId);
    return {};
  });

  // A "/"-joined list of skins, one entry per community card ("" for none), with every skin the
  // account has not equipped emptied: a card's default skin, or an owned one it has active. An
  // emptied entry keeps its place, so the others still line up with their cards.
  const equippedOnly = (accountId, list) => {
    const dropped = [];
    const kept = list.split('/').map((code) => {
      if (!code || q.equipped.get({ code, id: accountId })) return code;
      dropped.push(code);
      return '';
    });
    return { skins: kept.join('/'), dropped };
  };

  const ownedOfFaction = (accountId, faction) => q.ownedRow.get(accountId, faction);

  return {
    packagesOf, balanceOf, buy, openPack, seedNextPack: (accountId, entries) => seededPacks.set(accountId, entries), settlePack, craft, extract, buySkin, activateSkin, deactivateSkin, equippedOnly, ownedOfFaction,
  };
}

// Whether `count` of the values (each used once) add up to `total`.
function sumOfSome(values, count, total) {
  if (count === 0) return total === 0;
  return values.some((v, i) => sumOfSome(values.slice(i + 1), count - 1, total - v));
}

module.exports = { createStore, OFFERS, ECONOMY, SKIN_PRICE, CARD_FIELDS, CARDS_PER_PACK };
