'use strict';
// The player-data loads: owned cards, statistics, decks (with deletion), skins, profile
// backgrounds and pending packs. Every path that names a user must name the token's user, and a
// deck is deleted only by its owner. Lists answer as top-level arrays, statistics as one-element
// arrays.
const express = require('express');
const { STARTER_DECKS } = require('../domain/lessons');


const RESULTS = ['win', 'lose', 'tie'];
const KINDS = ['ranked', 'casual'];
const FACTIONS = ['veravudare', 'razorcorp', 'dawnlight', 'shadowcell'];
const COUNTERS = KINDS.flatMap((kind) => FACTIONS.flatMap((f) => RESULTS.map((r) => `${r}_${kind}_${f}`)));

// The Razorcorp starter deck (an account past the lessons starts with it).
const STARTER = { deckname: 'Starter', faction: 'razorcorp', ...STARTER_DECKS.razorcorp };

const BACKGROUNDS = [
  { bg_number: '0', name: 'Default', bg_default: 1, rarity: 'common', available: 1, price: 0 },
  { bg_number: '1', name: 'Night city', bg_default: 0, rarity: 'rare', available: 1, price: 300 },
];

function router({ db, auth, seedStarterDecks }) {
  const insertBg = db.prepare('INSERT OR IGNORE INTO backgrounds (bg_number, name, bg_default, rarity, available, price) VALUES (@bg_number, @name, @bg_default, @rarity, @available, @price)');
  for (const bg of BACKGROUNDS) insertBg.run(bg);

  const q = {
    decks: db.prepare('SELECT * FROM decks WHERE account_id = ? ORDER BY id'),
    deck: db.prepare('SELECT * FROM decks WHERE id = ?'),
    deleteDeck: db.prepare('DELETE FROM decks WHERE id = ?'),
    unlocked: db.prepare('SELECT * FROM unlocked_cards WHERE account_id = ? ORDER BY faction'),
    stats: db.prepare('SELECT counter, value FROM match_stats WHERE account_id = ?'),
    skins: db.prepare('SELECT * FROM skins ORDER BY skin_code'),
    userSkins: db.prepare('SELECT skins.*, user_skins.active FROM user_skins JOIN skins USING (skin_code) WHERE account_id = ?'),
    // The equipped skin of every card: an equipped one, else the card's default skin.
    activeSkins: db.prepare(`SELECT skins.*, 1 AS active FROM skins WHERE skin_code IN
      (SELECT skin_code FROM user_skins WHERE account_id = @id AND active = 1)
      OR (skin_default = 1 AND card_code NOT IN (SELECT s.card_code FROM user_skins u JOIN skins s USING (skin_code)
        WHERE u.account_id = @id AND u.active = 1)) ORDER BY skin_code`),
    backgrounds: db.prepare('SELECT * FROM backgrounds ORDER BY bg_number'),
    userBackgrounds: db.prepare('SELECT backgrounds.* FROM user_backgrounds JOIN backgrounds USING (bg_number) WHERE account_id = ?'),
    packs: db.prepare('SELECT id, random_cards FROM pending_packs WHERE account_id = ? ORDER BY id'),
  };

  const seed = (account) => seedStarterDecks(account.id);

  const r = express.Router();
  // The user in the path must be the token's user; its starter decks are seeded first.
  const own = [auth.requireSelf, (req, res, next) => {
    seed(req.account);
    next();
  }];
  const list = (res, rows) => res.type('application/json').send(JSON.stringify(rows));

  r.get('/gamedecks/:username', own, (req, res) => {
    list(res, q.decks.all(req.account.id).map((d) => ({
      id: d.id, username: req.account.username, deckname: d.deckname, date: d.date, faction: d.faction,
      legendaries: d.legendaries, actions: d.actions, neutrals: d.neutrals, epics: d.epics,
    })));
  });

  r.delete('/gamedeck/delete/:id', auth.requireAccount, (req, res) => {
    const deck = /^\d+$/.test(req.params.id) ? q.deck.get(Number(req.params.id)) : undefined;
    if (!deck) return res.status(404).type('text').send('error: not found: no such deck.');
    if (deck.account_id !== req.account.id) return res.status(403).type('text').send('error: forbidden: not your deck.');
    q.deleteDeck.run(deck.id);
    res.status(200).type('text').send('deleted');
  });

  r.get('/unlocked_cards/:username', own, (req, res) => {
    list(res, q.unlocked.all(req.account.id).map((u) => ({
      username: req.account.username, faction: u.faction, last_update: u.last_update,
      legendaries: u.legendaries, actions: u.actions, epics: u.epics, neutrals: u.neutrals,
    })));
  });

  r.get('/match_stats/:username', own, (req, res) => {
    const record = { username: req.account.username };
    for (const c of COUNTERS) record[c] = 0;
    for (const row of q.stats.all(req.account.id)) if (Object.hasOwn(record, row.counter)) record[row.counter] = row.value;
    list(res, [record]);
  });

  const skinRecord = (s) => ({
    skin_code: s.skin_code, card_code: s.card_code, skin_default: s.skin_default, name: s.name, lore: s.lore, type: s.type,
    active_skin: s.active ? s.skin_code : '', unlock_skin: s.skin_code,
  });
  r.get('/skins', auth.requireAccount, (req, res) => list(res, q.skins.all().map((s) => ({ ...skinRecord(s), active_skin: '', unlock_skin: '' }))));
  r.get('/unlocked_user_skins/:username', own, (req, res) => list(res, q.userSkins.all(req.account.id).map(skinRecord)));
  r.get('/active_user_skins/:username', own, (req, res) => list(res, q.activeSkins.all({ id: req.account.id }).map(skinRecord)));

  r.get('/bg/available_backgrounds', auth.requireAccount, (req, res) => list(res, q.backgrounds.all()));
  r.get('/bg/unlocked_backgrounds/:username', own, (req, res) => list(res, q.userBackgrounds.all(req.account.id)));

  r.get('/store/get_opened_carbon_packs/:username', own, (req, res) => list(res, q.packs.all(req.account.id)));

  return r;
}

module.exports = { router, STARTER, COUNTERS };
