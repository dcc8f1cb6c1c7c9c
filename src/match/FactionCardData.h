#pragma once
// The catalogue record of one faction card, as the catalogue files give it. The match builds its
// card objects from these records by their class name.

#include <string>

#include "src/match/MatchTypes.h"

// How a card acts once played; decides the card's subtitle and whether it is placed on a row.
enum class FactionCardKind { faction, lastingEffect, roundEffect, interruption };

struct FactionCardData {
    std::string cardID;     // "FF-G-NNN"
    std::string className;  // the script class, e.g. "BlackMirror"
    std::string cardName;
    Factions faction = Factions::alphaguard;
    Rarities rarity = Rarities::action;
    FactionCardKind kind = FactionCardKind::faction;
    std::string rule;             // the rule text shown on the card
    std::string settings = "{}";  // the script's own editor settings, a JSON object
    // Only the computer or a lesson plays it: it may not be put in a player's deck.
    bool notInPlayerDecks = false;
};

// The line under a card's name: its faction, rarity and kind ("Razorcorp Epic Faction Card").
std::string FactionCardSubtitle(Factions faction, Rarities rarity, FactionCardKind kind);
