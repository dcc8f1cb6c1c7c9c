// Moves that name cards the board does not hold, or carry fields that are not what their type
// reads, change nothing and say why in the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/actions/MoveDispatcher.h"
#include "tests/actions/board/BoardChangeFixture.h"

using kyx::test::BoardChange;
using kyx::test::ErrorLog;

namespace {

TEST(BoardChangeMoves, EveryTypeHasItsAction) {
    BoardChange c;
    // The fixture is not read again, but it must exist first: its started match is what has the
    // action families registered.
    for (WireType type :
         {WireType::CommFreezeAction, WireType::CommProtectAction, WireType::CommValueAddAction,
          WireType::CommValueChangeAction, WireType::ChangeColorAction, WireType::AddPointsToListAction,
          WireType::ChangeValuesToListAction, WireType::AddActiveDrawsStatusAction, WireType::CardKillAction,
          WireType::CardReviveAction, WireType::CardShuffleAction, WireType::EvenDealShuffleAction,
          WireType::SwapCommCardsAction, WireType::SwapWithAfterlifeAction, WireType::DupeCommCardAction})
        EXPECT_TRUE(MoveDispatcher::HasFactory(type)) << MoveWire::TypeName(type);
}

TEST(BoardChangeMoves, AMoveNamingACardThatIsNotThereChangesNothing) {
    BoardChange c;
    CommunityCard* onBoard = c.Deal(2);
    CommunityCard* dead = c.Dead();
    // The three IDs cover a card in a row, a card in the afterlife and a card that exists nowhere.
    // The dead card is dealt and then killed, so its ID is real but wrong for moves that expect a
    // board card.
    const std::string B = onBoard->cardID, D = dead->cardID, X = "05-1-9990";
    // These strings have readable fields, so they are accepted and fail only when the action looks
    // up its cards. The list moves pair a present card with an absent one in both orders: B must
    // keep its value even when it comes before X.
    const std::string cases[] = {
        "Bob/CardKillAction/" + X + "/faction/None/0",
        "Bob/CardKillAction/" + D + "/faction/None/0",    // in the afterlife, not on the board
        "Bob/CardReviveAction/" + B + "/2/faction/None",  // on the board, not in the afterlife
        "Bob/CommFreezeAction/" + X + "/null/null/faction/None",
        "Bob/CommProtectAction/" + X + "/null/null/faction/None",
        "Bob/CommValueAddAction/" + X + "/3/null/null/faction",
        "Bob/CommValueChangeAction/" + X + "/3/null/null/faction/None",
        "Bob/ChangeColorAction/" + X + "/null/null/faction/2/None",
        "Bob/AddPointsToListAction/faction/None/2/null/null/" + B + "/" + X,
        "Bob/ChangeValuesToListAction/faction/None/2/null/null/" + X + "/" + B,
        "Bob/SwapCommCardsAction/" + B + "/" + X + "/4/1/faction/None",
        "Bob/SwapWithAfterlifeAction/" + B + "/" + X + "/faction/4",
        "Bob/SwapWithAfterlifeAction/" + X + "/" + D + "/faction/4",
        "Bob/DupeCommCardAction/faction/" + X + "/2",
    };
    for (const std::string& wire : cases) {
        std::string before = c.b.BoardSnapshot();
        int value = onBoard->properties.value;
        size_t statuses = onBoard->statusManager.statusList.size();
        // A fresh capture for each string, so an error logged for an earlier move cannot satisfy
        // the check below.
        ErrorLog errors;
        c.Feed(wire);
        // One queued action proves the string passed the field checks; the single tick after it is
        // the action finding no card and leaving.
        ASSERT_EQ(c.F().size(), 1u) << wire;
        EXPECT_EQ(c.RunOut(), 1) << wire;
        EXPECT_EQ(c.b.BoardSnapshot(), before) << wire;
        EXPECT_EQ(onBoard->properties.value, value) << wire;
        EXPECT_EQ(onBoard->statusManager.statusList.size(), statuses) << wire;
        EXPECT_TRUE(c.hooks.records.empty()) << wire;
        EXPECT_TRUE(errors.Has("not found") || errors.Has("not in the afterlife")) << wire;
    }
}

// Unlike the moves above, these never become actions: the list is checked right after feeding,
// without a tick.
TEST(BoardChangeMoves, FieldsThatAreNotWhatTheTypeReadsDropTheMove) {
    BoardChange c;
    const std::string B = c.Deal(2)->cardID;
    // Each string has one thing wrong, such as a row outside the range, a word where a number
    // belongs, an empty card ID or a player who is not in this match. Colour 8 is one past purple,
    // which is sent as 7. The revive uses x because a row that is merely too large, such as 9, is
    // clamped and accepted.
    const std::string cases[] = {
        "Bob/CardShuffleAction/faction/7/None/" + B,  // the staging row would land apart on each side
        "Bob/EvenDealShuffleAction/faction/1/-1/" + B,
        "Bob/SwapCommCardsAction/" + B + "/" + B + "/4/9/faction/None",
        "Bob/SwapWithAfterlifeAction/" + B + "/" + B + "/faction/x",
        "Bob/CardReviveAction/" + B + "/x/faction/None",
        "Bob/CardKillAction//faction/None/0",
        "Bob/CardKillAction/" + B + "/faction/None/x",
        "Bob/DupeCommCardAction/faction/" + B + "/8",
        "Bob/ChangeColorAction/" + B + "/null/null/faction/8/None",
        "Bob/CommFreezeAction/" + B + "/01-1-001/Eve/faction/None",
        "Bob/CommValueChangeAction/" + B + "/many/null/null/faction/None",
        "Bob/AddPointsToListAction/faction/None/2/null/null/" + B + "//" + B,
    };
    for (const std::string& wire : cases) {
        ErrorLog errors;
        c.Feed(wire);
        EXPECT_TRUE(c.F().empty()) << wire;
        EXPECT_TRUE(errors.Has("Bad move dropped")) << wire;
    }
}

}  // namespace
