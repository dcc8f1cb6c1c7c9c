'use strict';
// The client's card data, read from its data folder (assets/data) once: the faction cards, the
// community cards and their deck, the extra skins and the achievements. Without the folder the
// stand-in runs alone: the lists are empty and the faction cards null.
const fs = require('node:fs');
const path = require('node:path');

const DATA_DIR = path.join(__dirname, '..', '..', '..', 'assets', 'data');
const dataFile = (name) => path.join(DATA_DIR, name);

// pick(parsed JSON) of a data file, or fallback when the file is missing or unreadable.
function readClientData(name, pick, fallback = []) {
  try {
    return pick(JSON.parse(fs.readFileSync(dataFile(name), 'utf8')));
  } catch {
    return fallback;
  }
}

// read() on the first call; its value after that.
function once(read) {
  let cached;
  return () => (cached ??= { value: read() }).value;
}

// Every faction card record ({cardID, rarity, notInPlayerDecks, ...}), or null without the data.
const factionCards = once(() => readClientData('faction_cards.json', (j) => j.factions.flatMap((f) => f.cards), null));

const factionCardIds = () => (factionCards() ?? []).map((c) => c.cardID);

// The community cards of the catalogue ({cardID, cardName, numberOfCopies, ...}).
const communityCards = once(() => readClientData('community_cards.json',
  (j) => j.communityCards.filter((c) => /^\d\d-\d-\d{3}$/.test(c.cardID))));

// The community deck every two-player match deals, as the client builds it: each catalogue card
// once per copy, its copy number appended.
const communityDeck = once(() => communityCards().flatMap((card) => {
  const copies = Number.isSafeInteger(card.numberOfCopies) && card.numberOfCopies >= 0 ? card.numberOfCopies : 1;
  return Array.from({ length: copies }, (_, copy) => `${card.cardID}${copy}`);
}));

// The skins beyond each community card's default one ({number, type, look}); the art tool draws
// their pictures from the same file.
const extraSkins = once(() => readClientData('community_skins.json', (j) => j.extraSkins.filter(
  (s) => Number.isSafeInteger(s.number) && s.number > 0 && typeof s.type === 'string' && typeof s.look === 'string')));

module.exports = { dataFile, factionCards, factionCardIds, communityCards, communityDeck, extraSkins };
