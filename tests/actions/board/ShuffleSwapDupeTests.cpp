/*
 * Checks the moves that rearrange cards: shuffle, even deal, swap, swap with the afterlife and
 * duplicate. A queued request sends a string, leaves when that string comes back, and the action
 * built from it runs behind it in the same list, which is why totals include two ticks for the
 * request. Fed strings skip the request and start with the action. Card order and row contents are
 * compared by ID, because the order sent must be the order every receiver lays out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "tests/actions/board/BoardChangeFixture.h"

using kyx::test::BoardChange;

namespace {

// Puts a slash before each ID, the first included, so the result can be appended straight to a
// wire string and an empty list adds nothing.
std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += "/" + id;
    return out;
}

std::vector<std::string> Ids(const std::vector<CommunityCard*>& cards) {
    std::vector<std::string> ids;
    for (auto* card : cards) ids.push_back(card->cardID);
    return ids;
}

class Rearrange : public ::testing::Test {
  protected:
    BoardChange c;
};

TEST(ShuffleOrder, IsAPermutationFixedByTheSeed) {
    std::vector<std::string> ids{"a", "b", "c", "d", "e"};
    // Two sources with the same seed stand for two machines that must arrive at the same order.
    kyx::RandomSource r1(3), r2(3);
    auto one = ids, two = ids;
    ShuffleCardIds(one, r1);
    ShuffleCardIds(two, r2);
    EXPECT_EQ(one, two);
    // A shuffle may return its input unchanged; this holds for the seed used here, so another seed
    // could need another check.
    EXPECT_NE(one, ids);
    // Sorting brings back the original list only if no ID was lost or repeated.
    std::sort(one.begin(), one.end());
    EXPECT_EQ(one, ids);
    std::vector<std::string> single{"a"}, none;
    ShuffleCardIds(single, r1);
    ShuffleCardIds(none, r1);
    EXPECT_EQ(single, std::vector<std::string>{"a"});
}

TEST_F(Rearrange, AShuffleRequestSendsItsOrderAndTheCardsJoinTheRowInThatOrder) {
    std::vector<CommunityCard*> cards{c.Deal(1), c.Deal(3), c.Deal(5)};
    c.Queue<CardShuffleRequest>(Ids(cards), 2);
    c.Tick();
    const std::string& sent = c.b.SentStrings().back();
    ASSERT_EQ(sent.rfind("Alice/CardShuffleAction/faction/2/None/", 0), 0u) << sent;
    // The cut leaves the slash before the first ID in place, to match what Join produces.
    std::string order = sent.substr(std::string("Alice/CardShuffleAction/faction/2/None").size());
    int ticks = 1 + c.RunOut();
    EXPECT_EQ(ticks, 254) << "the request's two ticks and the shuffle's 252";
    // Row 2 was empty before, as the cards came from rows 1, 3 and 5, so the whole row must equal
    // the order sent.
    EXPECT_EQ(Join(c.b.Row(2)), order);
    EXPECT_EQ(c.hooks.TicksOf("shuffle on").size(), 1u);
}

TEST_F(Rearrange, AnEvenDealOfFiveCardsAlternatesRowsEveryTwentyTicks) {
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(c.Deal(4)->cardID);
    c.Feed("Alice/EvenDealShuffleAction/faction/1/2" + Join(ids));
    auto deal = std::dynamic_pointer_cast<EvenDealShuffleAction>(c.F().front());
    ASSERT_TRUE(deal);
    // Dealing takes 20 ticks a card plus 20 more: 5 * 20 + 20 = 120. The 200 ticks of gathering
    // before it make 320, and the action leaves the list one tick later.
    EXPECT_EQ(deal->count, 120);
    EXPECT_EQ(deal->processTicks, 320);
    CommunityCard* first = c.board().GetCommunityCardFromID(ids[0]);
    CommunityCard* last = c.board().GetCommunityCardFromID(ids[4]);
    c.Tick(200);
    EXPECT_NE(first->displayFace, DisplayFace::front);
    // Each card turns face up one tick before it changes rows, so the first turns at 201 and moves
    // at 202.
    c.Tick();  // 201
    EXPECT_EQ(first->displayFace, DisplayFace::front);
    EXPECT_EQ(c.board().FindCurrentPosition(first), 4);
    c.Tick();  // 202
    EXPECT_EQ(c.board().FindCurrentPosition(first), 1);
    // The fifth card follows the first by 4 * 20 = 80 ticks, so it turns at 281 and moves at 282.
    c.Tick(79);  // 281
    EXPECT_EQ(c.board().FindCurrentPosition(last), 4);
    c.Tick();  // 282
    EXPECT_EQ(c.board().FindCurrentPosition(last), 1);
    EXPECT_EQ(282 + c.RunOut(), 321);
    // Cards at even positions go to the first row named and those at odd positions to the second,
    // so an odd count gives the first row one more.
    EXPECT_EQ(c.b.Row(1), (std::vector<std::string>{ids[0], ids[2], ids[4]}));
    EXPECT_EQ(c.b.Row(2), (std::vector<std::string>{ids[1], ids[3]}));
}

TEST_F(Rearrange, AnEmptyEvenDealEndsAfterGatheringAndTwentyDealingTicks) {
    c.Feed("Alice/EvenDealShuffleAction/faction/1/2");
    // Without cards only the fixed parts remain: 200 + 20, and one tick to leave the list.
    EXPECT_EQ(c.RunOut(), 221);
}

TEST_F(Rearrange, ASwapExchangesTheRowsAtTick71AndShowsTheCardsSideBySide) {
    CommunityCard* a = c.Deal(5);
    CommunityCard* b = c.Deal(1);
    c.Queue<SwapCommCardsRequest>(a, b);
    c.Tick();
    EXPECT_EQ(c.b.SentStrings().back(),
              "Alice/SwapCommCardsAction/" + a->cardID + "/" + b->cardID + "/5/1/faction/None");
    // After these two ticks the swap has run once, so the 69 below bring it to tick 70, the last
    // with the old rows.
    c.Tick(2);  // the request leaves on its echo; the swap starts behind it
    EXPECT_EQ(a->displaySize, DisplaySize::bigRight);
    EXPECT_EQ(b->displaySize, DisplaySize::big);
    c.Tick(69);
    EXPECT_EQ(c.board().FindCurrentPosition(a), 5);
    c.Tick();
    EXPECT_EQ(c.board().FindCurrentPosition(a), 1);
    EXPECT_EQ(c.board().FindCurrentPosition(b), 5);
    // The display sizes trade places together with the rows.
    EXPECT_EQ(a->displaySize, DisplaySize::big);
    EXPECT_EQ(b->displaySize, DisplaySize::bigRight);
    EXPECT_EQ(71 + c.RunOut(), 171);
}

TEST_F(Rearrange, ASwapWithTheAfterlifeProtectsInTheOuterRowsOnly) {
    for (int row : {6, 3}) {
        // In the first case the card stands in row 2 while the string names row 6, which shows
        // that the dead card's landing row is read from the move and not from where the other card
        // was.
        CommunityCard* onBoard = c.Deal(row == 6 ? 2 : 3);
        CommunityCard* dead = c.Dead();
        // Rows are sent in the sender's numbering: Bob's row 0 is this board's 6.
        c.Feed("Bob/SwapWithAfterlifeAction/" + onBoard->cardID + "/" + dead->cardID + "/faction/" +
               std::to_string(6 - row));
        EXPECT_EQ(c.RunOut(), 171);
        EXPECT_EQ(c.board().FindCurrentPosition(dead), row);
        EXPECT_NE(std::find(c.board().afterlifeCards.begin(), c.board().afterlifeCards.end(), onBoard),
                  c.board().afterlifeCards.end());
        EXPECT_EQ(dead->statusManager.allyProtected, row == 6);
        // Holds for row 3 as well, where a revived card would get its draw icons.
        EXPECT_FALSE(dead->statusManager.activeDraws);
    }
}

TEST_F(Rearrange, ADuplicateTakesTheNextCopyNumberAndTheSourcesStatuses) {
    CommunityCard* source = c.Deal(2);
    // A card ID is the catalogue ID followed by one digit for the copy, so dropping the last
    // character gives the entry to look up.
    std::string base = source->cardID.substr(0, source->cardID.size() - 1);
    auto& catalogue = c.b.hub().catalogue;
    auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](auto& e) { return e.cardID == base; });
    ASSERT_NE(entry, catalogue.end());
    // The counter holds the next number to hand out: the copy's ID ends in 3 and the counter moves
    // on to 4.
    entry->currentNumberOfCopies = 3;
    source->statusManager.Add<FrozenStatus>(nullptr);
    // This status is the exception: the frozen state and the changed value carry over to the copy,
    // but this one must not.
    source->statusManager.Add<AlreadyDidLECEffectStatus>(nullptr);
    source->statusManager.Add<AddToValueStatus>(nullptr, 4.f);
    source->statusManager.ModifyCardValue();
    source->statusManager.UpdateStatus();

    // Row 9 is clamped to 7, the staging row, so the copy is found among the plateau cards.
    c.Queue<DupeCommCardRequest>(source, 9);
    c.Tick();
    EXPECT_EQ(c.b.SentStrings().back(), "Alice/DupeCommCardAction/faction/" + source->cardID + "/7");
    EXPECT_EQ(1 + c.RunOut(), 123) << "the request's two ticks and the duplicate's 121";
    ASSERT_EQ(c.board().plateauCards.size(), 1u);
    CommunityCard* copy = c.board().plateauCards.front();
    EXPECT_EQ(copy->cardID, base + "3");
    EXPECT_EQ(entry->currentNumberOfCopies, 4);
    EXPECT_EQ(copy->properties.value, source->properties.value);
    EXPECT_TRUE(copy->statusManager.frozen);
    EXPECT_EQ(copy->statusManager.CountOf(StatusKind::AlreadyDidLECEffect), 0u);
}

TEST_F(Rearrange, ADuplicatePastTheLastOneDigitCopyNumberIsRefused) {
    CommunityCard* source = c.Deal(2);
    std::string base = source->cardID.substr(0, source->cardID.size() - 1);
    auto& catalogue = c.b.hub().catalogue;
    auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](auto& e) { return e.cardID == base; });
    // The number has to fit the single digit at the end of the ID, so 9 is the last that can be
    // given out. The first feed uses it and lands in row 6 - 4 = 2.
    entry->currentNumberOfCopies = 9;
    c.Feed("Bob/DupeCommCardAction/faction/" + source->cardID + "/4");
    c.RunOut();
    EXPECT_EQ(c.b.Row(2).back(), base + "9");

    kyx::test::ErrorLog errors;
    std::string before = c.b.BoardSnapshot();
    c.Feed("Bob/DupeCommCardAction/faction/" + source->cardID + "/4");
    // The refused duplicate leaves after one tick. It must not advance the counter, which stays at
    // the 10 left by the first feed.
    EXPECT_EQ(c.RunOut(), 1);
    EXPECT_EQ(c.b.BoardSnapshot(), before);
    EXPECT_EQ(entry->currentNumberOfCopies, 10);
    EXPECT_TRUE(errors.Has("not duplicated"));
}

}  // namespace
