/*
 * Translates between the catalogue's enums and their texts. The looping parsers turn an index back
 * into an enum value and compare its name exactly, case included, so they need enum values that
 * run from 0 without gaps. Unknown text gives them nullopt, except for FactionFromWireText, which
 * always settles on a faction.
 */
#include "src/account/FactionCatalogue.h"

namespace kyx {

std::string_view FactionCardKindName(FactionCardKind kind) {
    switch (kind) {
        case FactionCardKind::faction:
            return "faction";
        case FactionCardKind::lastingEffect:
            return "lastingEffect";
        case FactionCardKind::roundEffect:
            return "roundEffect";
        case FactionCardKind::interruption:
            return "interruption";
    }
    return "";
}

std::optional<Factions> ParseFactionCodeName(std::string_view text) {
    for (int i = 0; i < 4; ++i)
        if (FactionCodeName(static_cast<Factions>(i)) == text) return static_cast<Factions>(i);
    return std::nullopt;
}

std::optional<Rarities> ParseRarity(std::string_view text) {
    for (int i = 0; i < 4; ++i)
        if (RarityName(static_cast<Rarities>(i)) == text) return static_cast<Rarities>(i);
    return std::nullopt;
}

std::optional<FactionCardKind> ParseFactionCardKind(std::string_view text) {
    for (int i = 0; i < 4; ++i)
        if (FactionCardKindName(static_cast<FactionCardKind>(i)) == text)
            return static_cast<FactionCardKind>(i);
    return std::nullopt;
}

// A name's position in kNames is its FactionPower value: "remove" at index 2 gives value 2. The
// list must therefore keep the enum's order, and a name missing at its end would leave an empty
// entry that matches empty text.
std::optional<FactionPower> ParseFactionPower(std::string_view text) {
    static constexpr std::string_view kNames[kFactionPowerCount] = {
        "none",   "afterlife",   "remove",        "alteration", "freeze",     "kill",    "valuechange",
        "spy",    "protection",  "lastingeffect", "move",       "draw",       "copycat", "reveal",
        "gamble", "roundeffect", "swap",          "bonusplay",  "instantplay"};
    for (int i = 0; i < kFactionPowerCount; ++i)
        if (kNames[i] == text) return static_cast<FactionPower>(i);
    return std::nullopt;
}

std::optional<CardColors> ParseCardColor(std::string_view text) {
    return CardColorFromName(text);
}

Factions FactionFromWireText(std::string_view text) {
    for (int i = 0; i < 4; ++i)
        if (FactionWireText(static_cast<Factions>(i)) == text) return static_cast<Factions>(i);
    return Factions::alphaguard;
}

// Without a "-", find gives npos and substr takes everything; "2-15" gives "2" and "-5" gives
// empty text. The result points into the characters of id and must not outlive them.
std::string_view IdentifierPrefix(std::string_view id) {
    return id.substr(0, id.find('-'));
}

}  // namespace kyx
