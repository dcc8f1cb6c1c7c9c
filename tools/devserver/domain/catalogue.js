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

// Each lesson's deck as the client sends it in its room request ("/"-joined; a lesson without a deck
// of its own plays the fixed four cards), the turns its rounds take (two a round, one in the last
// when its rounds are not even; eight rounds without a limit of its own) and the credits its card
// on the lesson map promises.
const LESSON_FIXED_DECK = ['01-1-012', '01-2-009', '01-3-006', '01-4-020'];
const lessonTurns = (lesson) => {
  const rounds = Number.isSafeInteger(lesson.roundLimitOverride) && lesson.roundLimitOverride > 0 ? lesson.roundLimitOverride : 8;
  return 2 * rounds - (lesson.evenRounds === false ? 1 : 0);
};
const lessonRules = once(() => readClientData('lessons.json', (j) => j.lessons.map((lesson) => ({
  deck: (Array.isArray(lesson.playerDeck?.cards) ? lesson.playerDeck.cards : LESSON_FIXED_DECK).join('/'),
  turns: lessonTurns(lesson),
  credits: Number.isSafeInteger(lesson.creditsReward) && lesson.creditsReward > 0 ? lesson.creditsReward : 0,
}))));

module.exports = { dataFile, factionCards, factionCardIds, communityCards, communityDeck, extraSkins, lessonRules };
