// Scenarios of the cards with no effect of their own and the data-driven movement cards, played
// by the host with the guest replaying every echoed step in its placeholder.
#include <gtest/gtest.h>

#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "tests/cards/faction/CardScenario.h"
#include "tests/support/TestCards.h"

using namespace kyx::test;

namespace {

// "2: 7 | 4: 15" -> the ids in row r of the host's board.
std::vector<std::string> RowIds(CardScenario& s, int row) {
    std::vector<std::string> ids;
    for (CommunityCard* card : s.host().board().cardsOnBoard[static_cast<size_t>(row)])
        ids.push_back(card->cardID);
    return ids;
}

bool Has(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A card without an effect is played, sends its removal and leaves the pending cards on both.
void PlaysWithoutEffect(const std::string& cardID) {
    CardScenario s({cardID, "02-1-011", "02-1-015", "02-1-019"}, {"02-1-016", "02-1-015", "02-1-011"});
    const std::string before = s.match.Board(s.host());
    s.Play(cardID);
    EXPECT_TRUE(s.PlayOver());
    EXPECT_EQ(s.HostSentTypes(), (std::vector<std::string>{"InsertFactionCardAction", "RemoveFactionCard"}));
    // Only the faction side changed: the card went from the hand to the discard.
    const std::string after = s.match.Board(s.host());
    EXPECT_EQ(before.substr(0, before.find('\n')), after.substr(0, after.find('\n')));
    EXPECT_EQ(s.host().factions().p1Discard.size(), 1u);
}

TEST(KyxConvert, FinishesOnceItsOnlyStepIsDoneOnBothClients) {
    PlaysWithoutEffect("02-1-019");
}

TEST(UselessAICard, PlayedByAPersonItFinishesAtItsSecondStep) {
    PlaysWithoutEffect("02-1-011");
}

TEST(EmptyFactionCard, ThePlaceholderRunsTheEchoedStepsInOrderAndGoesInactiveOnlyOnTheRemoval) {
    CardScenario s({"02-1-016", "02-1-019", "02-1-011"}, {"02-1-015", "02-1-011", "02-1-019"});
    s.SetBoard("1: 7 | 2: 5 | 4: 15");
    s.Play("02-1-016");
    FactionCard* placeholder = s.guest().factions().FirstPending();
    ASSERT_TRUE(placeholder && placeholder->IsEmptyFactionCard());
    EXPECT_TRUE(placeholder->PlaceholderActive()) << "the play's steps run on the guest";
    s.Drop("7", 0);
    s.Drop("5", 3);
    EXPECT_TRUE(placeholder->PlaceholderActive());
    s.Drop("15", 5);
    s.Drop("5", 2);
    EXPECT_TRUE(s.PlayOver());
    EXPECT_FALSE(placeholder->PlaceholderActive());
    EXPECT_EQ(s.guest().factions().FirstPending(), placeholder) << "it stays first, inactive";
}

TEST(MoveCards, EachMovementOffersTheMovableInnerCardsOfItsColour) {
    // Card 7 and 15 are gray; 15 in the allies row is protected and not offered.
    CardScenario s({"02-1-015", "02-1-019", "02-1-011"}, {"02-1-011", "02-1-019", "02-1-016"});
    s.SetBoard("0: 15 | 2: 7 | 4: 6");
    s.Play("02-1-015");
    FactionCard* card = s.Playing();
    ASSERT_TRUE(card);
    auto* drag = dynamic_cast<CommDragConsequenceBase*>(card->actions.front().get());
    ASSERT_TRUE(drag);
    ASSERT_EQ(drag->possibleDrags.size(), 1u);
    EXPECT_EQ(drag->possibleDrags.front()->cardID, kyx::test::CardId(7));
    s.Drop("7", 3);  // one row, away from the player's side: either way is allowed
    EXPECT_TRUE(Has(RowIds(s, 3), kyx::test::CardId(7)));
    EXPECT_TRUE(s.PlayOver());
}

TEST(MoveCommCard, FourMovesThenItsDrawsIntoTheNeutralRowAndTheFinish) {
    CardScenario s({"02-1-016", "02-1-019", "02-1-011"}, {"02-1-015", "02-1-011", "02-1-019"});
    s.SetBoard("1: 7 | 2: 5 | 4: 15");
    const size_t neutral = RowIds(s, 3).size();
    const size_t deck = s.host().board().deckCards.size();
    s.Play("02-1-016");
    s.Drop("7", 0);
    s.Drop("5", 3);
    s.Drop("15", 5);
    s.Drop("5", 2);
    // The two draws follow the moves; the card ends with the finish, not by leaving early.
    ASSERT_TRUE(s.match.RunUntil([&] { return s.PlayOver(); }, 2000));
    EXPECT_TRUE(s.Agree("after the draws"));
    EXPECT_EQ(RowIds(s, 3).size(), neutral + 2);
    EXPECT_EQ(s.host().board().deckCards.size(), deck - 2);
    const auto types = s.HostSentTypes();
    EXPECT_EQ(std::count(types.begin(), types.end(), "CommDragConsequence"), 4);
    EXPECT_EQ(std::count(types.begin(), types.end(), "CommDrawAction"), 2);
    EXPECT_EQ(types.back(), "RemoveFactionCard");
}

TEST(MoveToAllies, DragsACardOfItsColourIntoTheAlliesRowAndFinishes) {
    // Both copies of card 9 are blue; one sits on the opponent's side.
    CardScenario s({"01-1-017", "01-1-017", "01-1-017"}, {"02-1-011", "02-1-019", "02-1-016"},
                   Factions::alphaguard);
    s.SetBoard("2: 9.1 | 4: 9 | 5: 10");
    s.Play("01-1-017");
    s.Drop("9", 0);
    EXPECT_TRUE(Has(RowIds(s, 0), kyx::test::CardId(9)));
    EXPECT_TRUE(s.host().board().GetCommunityCardFromID(kyx::test::CardId(9))->statusManager.allyProtected);
    EXPECT_TRUE(s.PlayOver());
    EXPECT_EQ(s.HostSentTypes().back(), "RemoveFactionCard");
}

TEST(MoveToAllies, WithNoCardOfItsColourTheEmptyDragEndsAndTheCardLeaves) {
    CardScenario s({"01-1-017", "01-1-017", "01-1-017"}, {"02-1-011", "02-1-019", "02-1-016"},
                   Factions::alphaguard);
    s.SetBoard("2: 10 | 4: 11");
    s.Play("01-1-017");
    EXPECT_TRUE(s.PlayOver());
    EXPECT_EQ(s.HostSentTypes(), (std::vector<std::string>{"InsertFactionCardAction", "RemoveFactionCard"}));
}

}  // namespace
