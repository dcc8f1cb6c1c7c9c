#include "tests/cards/faction/KillScenario.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "src/actions/SelectionActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/MatchSkip.h"
#include "tests/support/TestCards.h"

namespace faction_testing {

namespace {

// "7" is default card 7, copy 0; "7.1" copy 1.
std::string IdOf(const std::string& card) {
    int n = 0, copy = 0;
    return std::sscanf(card.c_str(), "%d.%d", &n, &copy) >= 1 ? kyx::test::CardId(n, copy) : card;
}

std::string CardOf(const std::string& id) {
    for (int n = 1; n <= 16; ++n)
        for (int copy = 0; copy < 10; ++copy)
            if (kyx::test::CardId(n, copy) == id)
                return copy ? std::to_string(n) + "." + std::to_string(copy) : std::to_string(n);
    return id;
}

std::vector<std::string> Names(const std::vector<CommunityCard*>& cards) {
    std::vector<std::string> out;
    for (const CommunityCard* card : cards) out.push_back(CardOf(card->cardID));
    return out;
}

}  // namespace

KillScenario::KillScenario(std::vector<std::string> hostDeck, Factions hostFaction,
                           std::vector<std::string> guestDeck)
    : CardScenario(std::move(hostDeck), std::move(guestDeck), hostFaction, GameFactionCards()) {}

void KillScenario::Pick(const std::string& card) {
    match.With(host(), [&] {
        CommunityCard* found = host().board().GetCommunityCardFromID(IdOf(card));
        if (!found) {
            ADD_FAILURE() << "no card " << card << " to pick";
            return;
        }
        found->OnClick();  // a click on a card on offer presses its button
    });
    LeaveChoice();
    Agree("after the pick of " + card);
}

void KillScenario::PickRow(int row) {
    match.With(host(), [&] {
        auto* choice = dynamic_cast<SelectRow*>(host().game().GetCurrentAction());
        if (choice)
            choice->Select(row);
        else
            ADD_FAILURE() << "no row choice to answer with row " << row;
    });
    LeaveChoice();
    Agree("after the pick of row " + std::to_string(row));
}

void KillScenario::LeaveChoice() {
    // The answer is read at the card's next tick; the choice then leaves its list.
    const KyXAction* choice = nullptr;
    match.With(host(), [&] { choice = host().game().GetCurrentAction(); });
    match.RunUntil(
        [&] {
            FactionCard* card = Playing();
            return !card || card->actions.empty() || card->actions.front().get() != choice;
        },
        50);
}

void KillScenario::Skip() {
    bool skipped = false;
    match.With(host(), [&] { skipped = SkipCurrentAction(); });
    EXPECT_TRUE(skipped) << "nothing to skip";
    Agree("after the skip");
}

std::vector<std::string> KillScenario::Offered() {
    std::vector<std::string> offered;
    match.With(host(), [&] {
        if (auto* choice = dynamic_cast<CommSelectAction*>(host().game().GetCurrentAction()))
            offered = Names(choice->possiblePicks);
    });
    return offered;
}

void KillScenario::SetSex(const std::string& card, Sex sex) {
    for (kyx::test::MatchClient* c : {&host(), &guest()})
        match.With(*c, [&] {
            for (const auto& row : c->board().cardsOnBoard)
                for (CommunityCard* found : row)
                    if (found->cardID == IdOf(card)) found->properties.sex = sex;
        });
}

bool KillScenario::Over() {
    bool over = match.RunUntil([&] { return PlayOver(); }, 3000);
    EXPECT_TRUE(over) << "the play is not over";
    return over && Agree("at the end of the play");
}

}  // namespace faction_testing
