#pragma once
// The data record of a community card: catalogue entries and each match card's private copy.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/match/MatchTypes.h"

// One skin of a community card: an artwork of its own with its name, lore and rarity type.
struct CommunityCardSkin {
    std::string cardName;   // without its blanks it also names the artwork
    std::string skinCode;   // card identifier, "-", the skin's number ("0": the default skin)
    std::string cardLore;   // as loaded; the shown lore is the localised one
    bool selected = false;  // the skin the player has equipped for its card
    bool unlocked = false;  // the player owns it
    std::string type;       // "COMMON", "RARE", "ELITE", "ULTIMATE", "AWARDED" or "EPIC"
};

struct CommunityCardValues {
    std::string cardName;
    // Only catalogue entries carry skins; a match copy has none (nullopt).
    std::optional<std::vector<CommunityCardSkin>> skins;
    std::string cardID;
    int32_t value = 0;
    int32_t startingValue = 0;
    StartingPosition startingPosition = StartingPosition::recruits;
    int32_t numberOfCopies = 1;
    int32_t currentNumberOfCopies = 0;
    // Name of the art currently shown; kept up to date by the face builder.
    std::string artwork;
    CardColors cardColor = CardColors::blue;
    CardColors startingCardColor = CardColors::blue;
    // Move counts indexed by CardColors number; rebuilt from the eight colour fields.
    std::array<int32_t, 8> movements{};
    int32_t blue = 0;
    int32_t black = 0;
    int32_t brown = 0;
    int32_t green = 0;
    int32_t red = 0;
    int32_t orange = 0;
    int32_t grey = 0;
    int32_t purple = 0;
    int32_t communityDraws = 0;
    int32_t factionDraws = 0;
    Sex sex = Sex::unknown;
    bool robot = false;
    float miniHeight = 0.0f;

    CommunityCardValues() = default;

    // Match copy of a catalogue entry: rebuilds the source's movements from its colour counts
    // first, hands out copy numbers from the source's numberOfCopies and drops the skins.
    static CommunityCardValues CopyOf(CommunityCardValues& source) {
        source.StoreMovements();
        CommunityCardValues copy;
        copy.cardName = source.cardName;
        copy.cardID = source.cardID;
        copy.value = source.value;
        copy.startingValue = source.startingValue;
        copy.startingPosition = source.startingPosition;
        copy.numberOfCopies = source.numberOfCopies;
        copy.currentNumberOfCopies = source.numberOfCopies;
        copy.artwork = source.artwork;
        copy.cardColor = source.cardColor;
        copy.startingCardColor = source.startingCardColor;
        copy.movements = source.movements;
        copy.blue = source.blue;
        copy.black = source.black;
        copy.brown = source.brown;
        copy.green = source.green;
        copy.red = source.red;
        copy.orange = source.orange;
        copy.grey = source.grey;
        copy.purple = source.purple;
        copy.communityDraws = source.communityDraws;
        copy.factionDraws = source.factionDraws;
        copy.sex = source.sex;
        copy.robot = source.robot;
        copy.miniHeight = source.miniHeight;
        return copy;
    }

    void StoreMovements() { movements = {blue, black, brown, green, red, orange, grey, purple}; }

    // Debugging label such as "Ada(blue 5)".
    std::string EasyIdentifier() const {
        return cardName + "(" + std::string(CardColorName(cardColor)) + " " + std::to_string(value) + ")";
    }
};
