#pragma once
// The catalogue record of one faction card, as the catalogue files give it. The match builds its
// card objects from these records by their class name.

#include <string>
#include <vector>

#include "src/match/MatchTypes.h"

// How a card acts once played; decides the card's subtitle and whether it is placed on a row.
enum class FactionCardKind { faction, lastingEffect, roundEffect, interruption };

// What a card does, as its face shows it: one icon per power.
enum class FactionPower : int {
    none = 0,
    afterlife = 1,
    remove = 2,
    alteration = 3,
    freeze = 4,
    kill = 5,
    valuechange = 6,
    spy = 7,
    protection = 8,
    lastingeffect = 9,
    move = 10,
    draw = 11,
    copycat = 12,
    reveal = 13,
    gamble = 14,
    roundeffect = 15,
    swap = 16,
    bonusplay = 17,
    instantplay = 18,
};
constexpr int kFactionPowerCount = 19;

struct FactionCardData {
    std::string cardID;     // "FF-G-NNN"
    std::string className;  // the script class, e.g. "BlackMirror"
    std::string cardName;
    Factions faction = Factions::alphaguard;
    Rarities rarity = Rarities::action;
    FactionCardKind kind = FactionCardKind::faction;
    std::string rule;                         // the rule text shown on the card
    std::string settings = "{}";              // the script's own editor settings, a JSON object
    std::vector<FactionPower> factionPowers;  // in the order the face shows them
    // Only the computer or a lesson plays it: it may not be put in a player's deck.
    bool notInPlayerDecks = false;
};

// The line under a card's name: its faction, rarity and kind ("Razorcorp Epic Faction Card").
std::string FactionCardSubtitle(Factions faction, Rarities rarity, FactionCardKind kind);
