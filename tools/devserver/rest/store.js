'use strict';
// The shop and collection routes: the offers, opening a pack, one faction's owned cards, crafting,
// extracting, and buying and equipping skins; the economy itself is domain/store.js.
const express = require('express');
const { OFFERS, CARD_FIELDS, CARDS_PER_PACK } = require('../domain/store');
const { factionCardIds } = require('../domain/catalogue');

function router({ auth, store, deckRules, seedStarterDecks }) {
  // The pack's cards: every catalogue card a player may own.
  const pool = factionCardIds().filter((id) => deckRules.cardOf(id)?.playable);
  const r = express.Router();
  const refuse = (res, status, why) => res.status(status).type('text').send(`error: ${why}.`);
  const ok = (res) => res.type('text').send('ok');
  // The user in the path must be the token's user; its starter decks are there before any change.
  const own = [auth.requireSelf, (req, res, next) => {
    seedStarterDecks(req.account.id);
    next();
  }];
  const answer = (res, outcome) => (outcome.refused ? refuse(res, outcome.status, outcome.refused) : ok(res));

  r.get('/packs', auth.requireAccount, (req, res) => res.type('application/json').send(JSON.stringify(OFFERS)));

  // The answer wraps the pack in 12 leading characters and one trailing one, which the client cuts.
  r.post('/store/open_carbon_pack/:username', own, (req, res) => {
    if (pool.length < CARDS_PER_PACK) return refuse(res, 503, 'unavailable: no card catalogue');
    const pack = store.openPack(req.account.id, pool);
    if (!pack) return refuse(res, 409, 'conflict: no pack to open');
    const body = { code: String(pack.id), cards: pack.cards.join(','), package: String(pack.packages) };
    res.type('text').send(`{"response":${JSON.stringify(body)}}`);
  });

  r.get('/unlocked_cards/:username/:faction', own, (req, res) => {
    const faction = req.params.faction;
    if (!deckRules.FACTION_PREFIX.has(faction)) return refuse(res, 404, 'not found: no such faction');
    const row = store.ownedOfFaction(req.account.id, faction);
    const record = { username: req.account.username, faction, last_update: row?.last_update ?? '' };
    for (const f of CARD_FIELDS) record[f] = row?.[f] ?? '';
    res.type('application/json').send(JSON.stringify([record]));
  });

  r.post('/create/:username/:id', own, (req, res) => answer(res, store.craft(req.account.id, req.params.id)));
  r.post('/extract/:username/:id', own, (req, res) => answer(res, store.extract(req.account.id, req.params.id)));
  r.post('/buyskin/:username/:code', own, (req, res) => answer(res, store.buySkin(req.account.id, req.params.code)));
  r.post('/skins/activate_skin/:username/:code', own, (req, res) => answer(res, store.activateSkin(req.account.id, req.params.code)));
  r.post('/skins/deactivate_skin/:username/:card', own, (req, res) => answer(res, store.deactivateSkin(req.account.id, req.params.card)));
  return r;
}

module.exports = { router };
