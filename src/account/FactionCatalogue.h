#pragma once
// The faction-card catalogue: one plain record per card of the game, grouped by faction. The card
// scripts are built from these records by their class name.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/match/MatchTypes.h"

namespace kyx {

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
};

// One faction's card array. A null card stands for a hole in the data; the start-up check reports it.
struct Faction {
    std::string name;
    std::vector<std::shared_ptr<FactionCardData>> cards;
};

// One entry per `Factions` value, in order; a null entry is a missing array.
using FactionArrays = std::array<std::shared_ptr<Faction>, 4>;

// Code names as the data files spell them ("alphaguard", ...). Wire texts: FactionWireText.
constexpr std::string_view FactionCodeName(Factions faction) {
    switch (faction) {
        case Factions::alphaguard:
            return "alphaguard";
        case Factions::razorcorp:
            return "razorcorp";
        case Factions::shadowcell:
            return "shadowcell";
        case Factions::dawnlight:
            return "dawnlight";
    }
    return "";
}

constexpr std::string_view RarityName(Rarities rarity) {
    switch (rarity) {
        case Rarities::action:
            return "action";
        case Rarities::neutral:
            return "neutral";
        case Rarities::epic:
            return "epic";
        case Rarities::legendary:
            return "legendary";
    }
    return "";
}

std::string_view FactionCardKindName(FactionCardKind kind);
std::optional<Factions> ParseFactionCodeName(std::string_view text);
std::optional<Rarities> ParseRarity(std::string_view text);
std::optional<FactionCardKind> ParseFactionCardKind(std::string_view text);
std::optional<CardColors> ParseCardColor(std::string_view text);  // the eight colours, not "none"
// A faction as the backend writes it; anything unexpected reads as alphaguard.
Factions FactionFromWireText(std::string_view text);

// The part of a card identifier before its first "-" (the whole text when there is none).
std::string_view IdentifierPrefix(std::string_view id);

}  // namespace kyx
