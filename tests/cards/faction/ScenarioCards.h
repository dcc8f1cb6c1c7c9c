#pragma once
// A scenario whose host holds one scripted card of a family under test, on the two-client
// fixture. The opening's cards 2, 3 and 4 lie in the afterlife, so copies 2.1, 3.1 and 4.1 are
// the ones to lay. Board-text card n has value n and colour n - 1 modulo 8 (1 blue, 2 black, 3 brown,
// 4 green, 5 red, 6 orange, 7 gray, 8 purple, 9 blue ...).
#include <memory>
#include <string>

#include "src/match/CardManager.h"
#include "src/match/FactionCardData.h"
#include "tests/cards/faction/CardScenario.h"
#include "tests/support/TestCards.h"

namespace faction_testing {

inline constexpr const char* kScriptedCardID = "02-9-001";

inline FactionCardData ScriptedCard(const std::string& className) {
    FactionCardData card;
    card.cardID = kScriptedCardID;
    card.className = className;
    card.cardName = className;
    card.faction = Factions::razorcorp;
    card.settings = "{}";
    return card;
}

// The test cards and the scripted card of className.
inline std::vector<FactionCardData> Catalogue(const std::string& className) {
    std::vector<FactionCardData> cards = kyx::test::TestFactionCards();
    cards.push_back(ScriptedCard(className));
    return cards;
}

// The host's hand holds the card of className; the board is laid out from the host's view.
inline std::unique_ptr<CardScenario> ScenarioOf(const std::string& className, const std::string& board) {
    auto s = std::make_unique<CardScenario>(std::vector<std::string>{kScriptedCardID, "02-1-019", "02-1-011"},
                                            std::vector<std::string>{"02-1-011", "02-1-019", "02-1-016"},
                                            Factions::razorcorp,
                                            std::vector<FactionCardData>{ScriptedCard(className)});
    // The opening's neutral cards go to the afterlife, so the board is the text's alone.
    for (kyx::test::MatchClient* client : {&s->host(), &s->guest()})
        s->match.With(*client, [client] {
            CardManager& cards = client->board();
            for (auto& row : cards.cardsOnBoard)
                while (!row.empty()) cards.KillCard(row.front());
        });
    s->SetBoard(board);
    return s;
}

using Names = std::vector<std::string>;

}  // namespace faction_testing
