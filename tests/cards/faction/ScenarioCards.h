#pragma once
// A scenario whose host holds one scripted card of a family under test, on the two-client
// fixture. The opening's cards 2, 3 and 4 lie in the afterlife, so copies 2.1, 3.1 and 4.1 are
// the ones to lay. Board-text card n has value n and colour n - 1 modulo 8 (1 blue, 2 black, 3 brown,
// 4 green, 5 red, 6 orange, 7 gray, 8 purple, 9 blue ...).
#include <algorithm>
#include <memory>
#include <string>

#include "src/match/CardManager.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionCardData.h"
#include "src/match/FactionManager.h"
#include "tests/cards/faction/CardScenario.h"
#include "tests/support/TestCards.h"

namespace kyx::test {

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

// The host's hand holds card; the board is laid out from the host's view.
inline std::unique_ptr<CardScenario> ScenarioOf(FactionCardData card, const std::string& board) {
    std::vector<std::string> hostDeck{card.cardID, "02-1-019", "02-1-011"};
    auto s = std::make_unique<CardScenario>(
        std::move(hostDeck), std::vector<std::string>{"02-1-011", "02-1-019", "02-1-016"},
        Factions::razorcorp, std::vector<FactionCardData>{std::move(card)});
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

// The host's hand holds the card of className.
inline std::unique_ptr<CardScenario> ScenarioOf(const std::string& className, const std::string& board) {
    return ScenarioOf(ScriptedCard(className), board);
}

using Names = std::vector<std::string>;

// Whether the host may play the card of className on the board text.
inline bool Playable(const std::string& className, const std::string& board) {
    auto s = ScenarioOf(className, board);
    bool playable = false;
    s->match.With(s->host(), [&] {
        FactionCard* card = s->host().factions().FindInHand(s->host().name(), kScriptedCardID);
        playable = card && card->CanPlayRightNow();
    });
    return playable;
}

// A lasting-effect card as a status's father: its statuses stay last and outlive value changes.
struct LastingStandIn : FactionCard {
    bool IsLastingEffectCard() const override { return true; }
};

}  // namespace kyx::test
