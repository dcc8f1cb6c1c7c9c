#pragma once
// The faction-card catalogue: one plain record per card of the game, grouped by faction. The card
// scripts are built from these records by their class name.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/match/FactionCardData.h"
#include "src/match/MatchTypes.h"

namespace kyx {

using ::FactionCardData;
using ::FactionCardKind;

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

using ::RarityName;

std::string_view FactionCardKindName(FactionCardKind kind);
std::optional<Factions> ParseFactionCodeName(std::string_view text);
std::optional<Rarities> ParseRarity(std::string_view text);
std::optional<FactionCardKind> ParseFactionCardKind(std::string_view text);
// "kill", "draw", ...: the power names as the catalogue writes them.
std::optional<FactionPower> ParseFactionPower(std::string_view text);
std::optional<CardColors> ParseCardColor(std::string_view text);  // the eight colours, not "none"
// A faction as the backend writes it; anything unexpected reads as alphaguard.
Factions FactionFromWireText(std::string_view text);

// The part of a card identifier before its first "-" (the whole text when there is none).
std::string_view IdentifierPrefix(std::string_view id);

}  // namespace kyx
