/*
 * Builds the fixed card data and decks that the match tests share. A catalogue entry has an id
 * without a copy digit, while the decks hold ids with the digit appended, so the two forms are not
 * interchangeable. LevelCatalogue is derived from DefaultCatalogue, and the fixed decks name cards
 * through CardId, which must keep the catalogue's id format.
 */
#include "tests/support/TestCards.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"

namespace kyx::test {

std::vector<CommunityCardValues> DefaultCatalogue() {
    std::vector<CommunityCardValues> catalogue;
    for (int i = 0; i < 16; ++i) {
        CommunityCardValues v;
        const std::string number = std::to_string(i + 1);
        // Pads the number to three digits: 7 gives "007" and 16 gives "016". A number of more than
        // three digits would make the pad length wrap around.
        v.cardID = "05-1-" + std::string(3 - number.size(), '0') + number;
        v.cardName = "Card" + std::to_string(i + 1);
        v.value = i + 1;
        // Eight colours repeat over sixteen cards, so cards 1 and 9 share one.
        v.cardColor = static_cast<CardColors>(i % 8);
        // The positions run 1, 2, 3, 1 and so on; the enum's value 0 is not used.
        v.startingPosition = static_cast<StartingPosition>(1 + i % 3);
        v.numberOfCopies = 2;
        // Cards 1, 5, 9 and 13 grant a community draw; cards 1, 6, 11 and 16 below grant a faction
        // draw.
        v.communityDraws = i % 4 == 0 ? 1 : 0;
        v.factionDraws = i % 5 == 0 ? 1 : 0;
        // Moves one card of its own colour.
        switch (v.cardColor) {
            case CardColors::blue:
                v.blue = 1;
                break;
            case CardColors::black:
                v.black = 1;
                break;
            case CardColors::brown:
                v.brown = 1;
                break;
            case CardColors::green:
                v.green = 1;
                break;
            case CardColors::red:
                v.red = 1;
                break;
            case CardColors::orange:
                v.orange = 1;
                break;
            case CardColors::gray:
                v.grey = 1;
                break;
            case CardColors::purple:
                v.purple = 1;
                break;
            case CardColors::none:
                break;
        }
        // Takes no arguments, so the colour counts must be set before it.
        v.StoreMovements();
        catalogue.push_back(v);
    }
    return catalogue;
}

std::vector<CommunityCardValues> LevelCatalogue() {
    std::vector<CommunityCardValues> catalogue = DefaultCatalogue();
    for (auto& card : catalogue) {
        // Cards 1 and 16 keep their values because HostLeadsDeck deals them as the two leaders.
        if (card.value != 1 && card.value != 16) card.value = 5;
        card.blue = card.black = card.brown = card.green = card.red = card.orange = card.grey = card.purple =
            0;
        // Repeated after clearing the counts, or the movements stored by DefaultCatalogue would
        // remain.
        card.StoreMovements();
        card.communityDraws = card.factionDraws = 0;
    }
    return catalogue;
}

// CardId(3, 1) gives "05-1-0031". The copy has to be a single digit to match the deck ids.
std::string CardId(int n, int copy) {
    char id[24];
    std::snprintf(id, sizeof id, "05-1-%03d%d", n, copy);
    return id;
}

std::vector<std::string> BuildCommunityDeck(const std::vector<CommunityCardValues>& catalogue,
                                            uint64_t seed) {
    std::vector<std::string> deck;
    for (const auto& entry : catalogue)
        for (int copy = 0; copy < entry.numberOfCopies; ++copy)
            deck.push_back(entry.cardID + std::to_string(copy));
    // The order depends on the seed alone. The default catalogue gives 32 ids, two for each of its
    // sixteen cards.
    RandomSource random(seed);
    random.Shuffle(deck);
    return deck;
}

// Holds 30 ids: the two leaders and two copies of cards 2 to 15. The second copies of cards 1 and
// 16 are left out.
std::vector<std::string> HostLeadsDeck() {
    std::vector<std::string> deck = {CardId(16), CardId(1)};
    for (int copy = 0; copy < 2; ++copy)
        for (int n = 2; n <= 15; ++n) deck.push_back(CardId(n, copy));
    return deck;
}

std::vector<std::string> DeckStartingWith(std::vector<std::string> top) {
    std::vector<std::string> deck = top;
    // Only copy 0 is compared, so a top holding CardId(3, 1) still gets CardId(3) below it. A top
    // of cards 3 and 16 gives 15 ids.
    for (int n = 2; n <= 15; ++n)
        if (std::find(top.begin(), top.end(), CardId(n)) == top.end()) deck.push_back(CardId(n));
    return deck;
}

std::vector<FactionCardData> TestFactionCards() {
    auto card = [](std::string id, std::string className, Factions faction, std::string settings = "{}") {
        FactionCardData d;
        d.cardID = std::move(id);
        d.className = std::move(className);
        // Read from d.className, because className itself has just been moved from.
        d.cardName = d.className;
        d.faction = faction;
        d.settings = std::move(settings);
        return d;
    };
    return {
        card("01-1-017", "MoveToAllies", Factions::alphaguard, R"({"color": "blue"})"),
        card("02-1-011", "UselessAICard", Factions::razorcorp),
        card("02-1-015", "MoveCards", Factions::razorcorp,
             R"({"cardMovements": [{"movementColor": "gray", "ambivalent": true, "indivisible": true,
                 "movementSize": 1, "assymmetrical": false, "possiblePositions": []}]})"),
        card("02-1-016", "MoveCommCard", Factions::razorcorp, R"({"commDraws": 2})"),
        card("02-1-019", "KyxConvert", Factions::razorcorp),
        card("02-1-050", "NotScriptedYet", Factions::razorcorp),
        card("03-1-027", "MoveToAllies", Factions::shadowcell, R"({"color": "black"})"),
    };
}

}  // namespace kyx::test
