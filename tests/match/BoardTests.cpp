/*
 * Checks how the board keeps its rows, deck and afterlife, by placing cards by hand and then
 * reading rows, flags, scores and positions. Rows 0 to 2 score for player 1 and rows 4 to 6 for
 * player 2; row 3 is neutral and row 7 is the plateau. BoardTest owns the cards while the board
 * holds plain pointers to them, and cards enter rows through MoveCard, so its side effects apply
 * in each test that uses InRow. The last three tests run a harness match instead, to check how a
 * community deck is filled or refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/cards/effects/LastingEffectCard.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"

namespace {

// A board with hand-placed cards; no engine needed.
class BoardTest : public ::testing::Test {
  protected:
    CardManager board;
    // Owns the cards that the board points to. Holding them by unique_ptr keeps their addresses
    // fixed while the vector grows.
    std::vector<std::unique_ptr<CommunityCard>> cards;
    kyx::test::LogCapture log;
    std::vector<std::string> Errors() const { return log.Texts(kyx::LogLevel::Error); }

    // The id is a catalogue identifier plus one copy digit: "d20" gives properties.cardID "d2" and
    // cardID "d20". The full id is written after SetProperties, so it is the one that stands.
    CommunityCard* Make(const std::string& id, int value, CardColors color = CardColors::blue) {
        auto card = std::make_unique<CommunityCard>();
        CommunityCardValues v;
        v.cardID = id.substr(0, id.size() - 1);
        v.value = value;
        v.cardColor = color;
        card->SetProperties(v);
        card->cardID = id;
        cards.push_back(std::move(card));
        return cards.back().get();
    }
    // Adds at the back, so the first card made this way stays at the front, which is the top of
    // the deck.
    CommunityCard* InDeck(const std::string& id, int value) {
        CommunityCard* c = Make(id, value);
        c->isInDeck = true;
        board.deckCards.push_back(c);
        return c;
    }
    // The number of cards made so far goes into the id, so ids from this helper differ: after
    // three cards the next is "c30". The move is a real one and can give protection, a skin owner
    // and a new layout.
    CommunityCard* InRow(int row, int value, CardColors color = CardColors::blue) {
        CommunityCard* c = Make("c" + std::to_string(cards.size()) + "0", value, color);
        board.MoveCard(c, row);
        return c;
    }
};

}  // namespace

TEST_F(BoardTest, ProtectionOnEntryIntoTheEndRows) {
    for (int i = 0; i < 4; ++i) InDeck("d" + std::to_string(i) + "0", i);
    // "null" asks for no particular card. The row is clamped to 6, the last one of the board
    // proper; with a first argument of true the card goes to the plateau whatever the row.
    CommunityCard* clamped = board.DrawCommunity(false, 9, "null", false);
    CommunityCard* six = board.DrawCommunity(false, 6, "null", false);
    CommunityCard* zero = board.DrawCommunity(false, 0, "null", false);
    CommunityCard* plateau = board.DrawCommunity(true, 0, "null", false);

    EXPECT_EQ(board.FindCurrentPosition(clamped), 6);
    EXPECT_FALSE(clamped->statusManager.allyProtected);  // judged on the unclamped row
    EXPECT_TRUE(six->statusManager.allyProtected);
    EXPECT_TRUE(zero->statusManager.allyProtected);
    EXPECT_EQ(board.FindCurrentPosition(plateau), 7);
    EXPECT_FALSE(plateau->statusManager.allyProtected);

    CommunityCard* mover = InRow(2, 5);
    EXPECT_FALSE(mover->statusManager.allyProtected);
    // Each move into an end row adds a protection, even from row 0 to row 0, so the two moves give
    // two entries. The later move to row 6 adds the third.
    board.MoveCard(mover, 0);
    board.MoveCard(mover, 0);
    EXPECT_EQ(mover->statusManager.CountOf(StatusKind::Protected), 2u);
    board.MoveCard(mover, 1);
    EXPECT_TRUE(mover->statusManager.allyProtected);  // protection stays after leaving
    board.MoveCard(mover, 6);
    EXPECT_EQ(mover->statusManager.CountOf(StatusKind::Protected), 3u);
}

TEST_F(BoardTest, DrawsThatFindNothingLogAndDrawNothing) {
    // Two different failures, an empty deck and an id that is not in the deck. Each returns null,
    // logs one error and leaves deck and row as they were.
    EXPECT_EQ(board.DrawCommunity(false, 3, "null", true), nullptr);
    InDeck("a0", 1);
    EXPECT_EQ(board.DrawCommunity(false, 3, "zz0", true), nullptr);
    EXPECT_EQ(board.deckCards.size(), 1u);
    EXPECT_TRUE(board.cardsOnBoard[3].empty());
    EXPECT_EQ(Errors().size(), 2u);
    // Takes the last card, so the two draws below meet an empty deck.
    EXPECT_NE(board.DrawCommunity(false, 3, "a0", true), nullptr);
    EXPECT_EQ(board.DrawForLeader(), nullptr);
    EXPECT_EQ(board.DrawCommunityInRowEffect(2), nullptr);
}

TEST_F(BoardTest, NeutralRowHalves) {
    // Left 2 / right 2 -> left; left 3 / right 2 -> right.
    for (int i = 0; i < 4; ++i) InRow(3, i);
    EXPECT_EQ(board.commLeftCards.size(), 2u);
    EXPECT_EQ(board.commRightCards.size(), 2u);
    CommunityCard* fifth = InRow(3, 9);
    EXPECT_EQ(board.commLeftCards.back(), fifth);
    CommunityCard* sixth = InRow(3, 9);
    EXPECT_EQ(board.commRightCards.back(), sixth);
    // The row is not balanced again after a loss: 3/3 becomes 2/3.
    board.KillCard(fifth);
    EXPECT_EQ(board.commLeftCards.size(), 2u);
    EXPECT_EQ(board.cardsOnBoard[3].size(), 5u);
}

TEST_F(BoardTest, BothSidesScores) {
    EXPECT_EQ(board.Player1Score(), 0);
    // A card in the neutral row leaves both scores at 0.
    InRow(3, 9);
    EXPECT_EQ(board.Player1Score(), 0);
    EXPECT_EQ(board.Player2Score(), 0);
    InRow(0, 2);
    InRow(1, 3);
    CommunityCard* boosted = InRow(2, 4);
    InRow(4, 10);
    InRow(6, -1);
    InRow(7, 50);  // the plateau counts for nobody
    boosted->statusManager.Add<AddToValueStatus>(nullptr, 2.0f);
    boosted->statusManager.ModifyCardValue();
    // 2 + 3 + (4 + 2 from the status) = 11 for rows 0 to 2, and 10 - 1 = 9 for rows 4 to 6. A
    // negative value lowers its side's score.
    EXPECT_EQ(board.Player1Score(), 11);
    EXPECT_EQ(board.Player2Score(), 9);
}

TEST_F(BoardTest, KillTakesTheCardOffEveryRowIncludingThePlateau) {
    CommunityCard* staged = InRow(7, 3);
    CommunityCard* rowed = InRow(2, 4);
    rowed->statusManager.Add<FrozenStatus>(nullptr);
    rowed->statusManager.UpdateStatus();
    int kills = 0;
    InGameEvents events;  // raising needs the hub
    // The instance is a local object and the listener captures a local counter, while both are
    // reached through static members. Both have to be undone before the test returns, or later
    // events would use dead objects.
    InGameEvents::instance = &events;
    int id = InGameEvents::_KillCommCard.Add([&](bool, CommunityCard*) { ++kills; });

    board.KillCard(staged);
    board.KillCard(rowed);
    board.KillCard(InRow(5, 1));
    board.KillCard(InRow(5, 1));

    EXPECT_TRUE(board.plateauCards.empty());
    EXPECT_EQ(board.afterlifeCards.size(), 4u);
    EXPECT_EQ(board.afterlifeCards[0], staged);
    EXPECT_FLOAT_EQ(board.afterlifeCards[3]->position.z, board.afterlifePosition.z - 0.2f);
    // Death clears the statuses' effect, so the card is not frozen if it is revived.
    EXPECT_FALSE(rowed->statusManager.frozen);
    EXPECT_EQ(kills, 4);
    InGameEvents::_KillCommCard.Remove(id);
    InGameEvents::instance = nullptr;

    // Revival returns it without a new protection and keeps the afterlife order for the rest.
    board.ReviveCard(rowed, 0);
    EXPECT_EQ(board.FindCurrentPosition(rowed), 0);
    EXPECT_FALSE(rowed->statusManager.allyProtected);
    board.ReviveCard(rowed, 1);  // not in the afterlife any more: nothing moves
    EXPECT_EQ(board.FindCurrentPosition(rowed), 0);
}

TEST_F(BoardTest, PositionQueries) {
    // Puts the card in two places on purpose, to show that the plateau is looked at before the
    // rows.
    CommunityCard* both = InRow(2, 1);
    board.plateauCards.push_back(both);  // never after a complete operation
    EXPECT_EQ(board.FindCurrentPosition(both), 7);
    EXPECT_EQ(board.GetCurrentPosition(both), 7);
    CommunityCard* nowhere = Make("n0", 1);
    EXPECT_EQ(board.FindCurrentPosition(nowhere), -1);
    // This query answers 0 both for a card that is nowhere and for one in row 6, so its 0 does not
    // prove that a card is in row 0. FindCurrentPosition gives -1 for a card that is nowhere.
    EXPECT_EQ(board.GetCardPosition(nowhere), 0);
    EXPECT_EQ(board.GetCardPosition(InRow(6, 1)), 0);
    EXPECT_EQ(board.GetCardPosition(InRow(5, 1)), 5);
    EXPECT_EQ(board.GetCommunityCardFromID("missing0"), nullptr);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back(), "Community Card: missing0 not found.");
}

// Ties go to the first card in row scan order (FirstHighest, FirstLowest) or keep every tied card
// in that order (AllHighest, AllLowest); no passing card gives none.
TEST_F(BoardTest, BestByValueOfAFilter) {
    CommunityCard* first7 = InRow(1, 7);
    CommunityCard* second7 = InRow(2, 7);
    // A frozen card passes Unprotected but not Movable, so the two filters give different winners
    // in the same rows.
    CommunityCard* frozen9 = InRow(2, 9, CardColors::red);
    frozen9->statusManager.Add<FrozenStatus>(nullptr);
    frozen9->statusManager.UpdateStatus();
    // Values far out on both sides, so a search that began from a fixed bound such as -100 or 100
    // would show up here.
    CommunityCard* low = InRow(1, -120);
    CommunityCard* high = InRow(4, 150);
    auto rows = [&](int first, int last) { return CardFilter().On(board).InRowRange(first, last); };
    using V = std::vector<CommunityCard*>;

    EXPECT_EQ(rows(1, 2).Unprotected().FirstHighest(), frozen9);
    EXPECT_EQ(rows(1, 2).Movable().FirstHighest(), first7);
    EXPECT_EQ(rows(1, 2).Movable().AllHighest(), (V{first7, second7}));
    // A range whose first row is above its last holds no rows and gives no card.
    EXPECT_EQ(rows(2, 1).FirstHighest(), nullptr);
    EXPECT_EQ(rows(1, 2).Movable().Except(first7).FirstHighest(), second7);
    // Row 1 holds just the 7 and the -120, and both are excepted.
    EXPECT_EQ(rows(1, 1).Colour(CardColors::blue).Except(first7).Except(low).FirstHighest(), nullptr);
    EXPECT_EQ(rows(0, 6).FirstLowest(), low);
    // Both bounds are strict: the two 7s and the 150 fall out, and 9 is what remains.
    EXPECT_EQ(rows(0, 6).Value(Compare::Greater, 7).Value(Compare::Less, 150).AllLowest(), (V{frozen9}))
        << "two bounds make a range";
    EXPECT_EQ(CardFilter().On(board).InRows({4}).AllHighest(), (V{high}));
    EXPECT_EQ(rows(0, 6).Count(), 5u);
    EXPECT_EQ(rows(3, 3).First(), nullptr);

    // A list keeps its own order; the afterlife is read in its order.
    V list{Make("a0", 4), Make("b0", 7), Make("c0", 7), Make("d0", 2)};
    EXPECT_EQ(CardFilter().Among(list).AllHighest(), (V{list[1], list[2]}));
    // The same tie with the list turned round gives the other card, so the order of the list
    // decides.
    EXPECT_EQ(CardFilter().Among({list[2], list[1]}).FirstHighest(), list[2]);
    EXPECT_EQ(CardFilter().Among(list).AllLowest(), (V{list[3]}));
    EXPECT_TRUE(CardFilter().Among({}).AllHighest().empty());
    board.afterlifeCards = {list[0], list[3], list[1]};
    EXPECT_EQ(CardFilter().On(board).InAfterlife().FirstLowest(), list[3]);
    EXPECT_EQ(CardFilter().On(board).InAfterlife().Value(Compare::Greater, 10).FirstHighest(), nullptr);
}

TEST_F(BoardTest, ColourNumbers) {
    // Numbers outside the colour range, too high or negative, give black.
    EXPECT_EQ(CardManager::GetCardColors(9), CardColors::black);
    EXPECT_EQ(CardManager::GetCardColors(-1), CardColors::black);
    EXPECT_EQ(CardManager::GetCardColors(7), CardColors::purple);
}

TEST_F(BoardTest, RowLayout) {
    // Row 1 (distance 2) with 4 cards: spacing of a quarter; with 6: spread to the far end.
    const float max = board.maxLimits[2], min = board.minLimits[2];
    std::vector<CommunityCard*> row;
    for (int i = 0; i < 4; ++i) row.push_back(InRow(1, i));
    // The first card lies at max. With four cards the step is a quarter of the span, so the fourth
    // lies three steps down.
    EXPECT_FLOAT_EQ(row[3]->position.y, max - 0.75f * (max - min));
    row.push_back(InRow(1, 5));
    row.push_back(InRow(1, 6));
    // With six cards the step is the span divided by 5, the number of gaps, so the sixth card ends
    // exactly at min.
    EXPECT_FLOAT_EQ(row[1]->position.y, max - (max - min) / 5);
    EXPECT_FLOAT_EQ(row[5]->position.y, min);
    EXPECT_FLOAT_EQ(row[2]->position.z, board.zPositions[1] - 0.2f);

    // A row laid out from an empty or single-card list divides by nothing.
    std::vector<CommunityCard*> empty;
    board.AlignCards(empty, 0);
    std::vector<CommunityCard*> one{Make("o0", 1)};
    board.AlignCards(one, 0);
    EXPECT_FLOAT_EQ(one[0]->position.y, board.maxLimits[3]);

    // Plateau of five: three above at -2H, 0, +2H and two below at -H, +H.
    for (int i = 0; i < 5; ++i) InRow(7, i);
    const float h = 0.85f * board.commSeparation, v = 1.4f * board.commSeparation;
    EXPECT_FLOAT_EQ(board.plateauCards[0]->position.x, board.plateauPosition.x - 2 * h);
    EXPECT_FLOAT_EQ(board.plateauCards[0]->position.y, board.plateauPosition.y + v);
    EXPECT_FLOAT_EQ(board.plateauCards[4]->position.x, board.plateauPosition.x + h);
    EXPECT_FLOAT_EQ(board.plateauCards[4]->position.y, board.plateauPosition.y - v);
}

TEST_F(BoardTest, MovesSetTheSkinOwnerOnceAndDropLastingEffectsOnlyOnARowChange) {
    kyx::test::TestHub hub{kyx::test::MatchConfig{}};
    // The hub supplies the two player names and is local to this test, so it is taken out again at
    // the end. The checks are EXPECT and not ASSERT, so a failed one still reaches that line.
    MatchHub::Set(&hub);
    LastingEffectCard lasting;
    CommunityCard* staged = InRow(3, 1);
    EXPECT_EQ(staged->statusManager.activeSkinOwner, "");  // the neutral row gives nobody
    board.MoveCard(staged, 7);
    EXPECT_EQ(staged->statusManager.activeSkinOwner, "Bob");  // the plateau counts as the opponent's
    board.MoveCard(staged, 1);
    EXPECT_EQ(staged->statusManager.activeSkinOwner, "Bob");  // kept once set
    EXPECT_EQ(InRow(1, 1)->statusManager.activeSkinOwner, "Alice");

    CommunityCard* card = InRow(2, 3);
    CommunityCard* other = InRow(2, 4);
    card->statusManager.Add<AddToValueStatus>(&lasting, 2.0f);
    card->statusManager.Add<ActiveDrawIconsStatus>();
    card->statusManager.ModifyCardValue();
    card->statusManager.UpdateStatus();
    // A move within the same row puts the card at the back but keeps its statuses: 3 + 2 stays 5.
    // The move to row 1 below drops the lasting effect and the value is 3 again.
    board.MoveCard(card, 2);
    EXPECT_EQ(board.cardsOnBoard[2].back(), card);
    EXPECT_EQ(board.cardsOnBoard[2].front(), other);
    EXPECT_EQ(card->properties.value, 5);
    EXPECT_TRUE(card->statusManager.activeDraws);
    board.MoveCard(card, 1);
    EXPECT_EQ(card->properties.value, 3);
    EXPECT_FALSE(card->statusManager.activeDraws);
    MatchHub::Set(nullptr);
}

TEST_F(BoardTest, ZoomAndItsReturn) {
    FactionManager factions;
    FactionCard inHand;
    // Being in the hand decides how the card returns: it gets the hand rotation back after being
    // shown straight.
    factions.P1Hand.push_back(&inHand);
    CommunityCard* card = InRow(2, 3);

    board.ShowCard(card);
    EXPECT_EQ(board.CardShowing(), card);
    EXPECT_EQ(card->displaySize, DisplaySize::show);
    board.ShowCard(&inHand);  // replaces the zoomed card
    EXPECT_EQ(card->displaySize, DisplaySize::normal);
    EXPECT_EQ(inHand.displayRotation, DisplayRotation::straight);
    board.StopShowingCard();
    EXPECT_EQ(board.CardShowing(), nullptr);
    EXPECT_EQ(inHand.displaySize, DisplaySize::normal);
    EXPECT_EQ(inHand.displayRotation, DisplayRotation::hand);

    FactionCard onBoard;
    // Shows two cards as a pair, top and bottom. Stopping returns both to smallSlow, not to the
    // normal size that follows a single zoom.
    board.ShowRowCard(card, &onBoard);
    EXPECT_EQ(card->displaySize, DisplaySize::showTop);
    EXPECT_EQ(onBoard.displaySize, DisplaySize::showBot);
    board.StopShowingCard();
    EXPECT_EQ(card->displaySize, DisplaySize::smallSlow);
    EXPECT_EQ(onBoard.displaySize, DisplaySize::smallSlow);

    // With the flag off a request to show a card is ignored, and nothing is zoomed.
    board.canShowCard = false;
    board.ShowCard(card);
    EXPECT_EQ(board.CardShowing(), nullptr);
}

TEST(CommunityDeck, RefusesAnIdentifierWithoutCatalogueEntry) {
    kyx::test::MatchConfig config;
    // One unknown identifier between two others refuses the whole deck: no card is kept, and the
    // match ends at once as a draw with a single EndMatch event.
    config.communityDeck = {"05-1-0010", "99-9-9990", "05-1-0020"};
    kyx::test::MatchHarness match(config);
    kyx::test::LogCapture log;
    EXPECT_TRUE(match.RunUntil(kyx::test::MatchStep::Finished, 10));
    std::vector<std::string> errors = log.Texts(kyx::LogLevel::Error);
    EXPECT_TRUE(match.game().setupRefused);
    EXPECT_TRUE(match.board().deckCards.empty());
    EXPECT_EQ(match.game().gameResult, GameResults::Draw);
    EXPECT_EQ(match.events().Count("EndMatch"), 1u);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("99-9-9990"), std::string::npos);
}

TEST(CommunityDeck, RefusesMalformedCopyNumbers) {
    // A last character that is no digit, a copy digit with no identifier before it, and an empty
    // text. Each gets its own match, since a refusal ends it.
    for (const char* bad : {"05-1-001x", "0", ""}) {
        kyx::test::MatchConfig badConfig;
        badConfig.communityDeck = {bad};
        kyx::test::MatchHarness badMatch(badConfig);
        EXPECT_TRUE(badMatch.RunUntil(kyx::test::MatchStep::Finished, 10)) << bad;
    }
}

TEST(CommunityDeck, FillsCopiesTopLowestAndKeepsTheCatalogueApart) {
    kyx::test::MatchConfig config;
    kyx::test::MatchHarness match(config);
    ASSERT_TRUE(match.RunUntil(kyx::test::MatchStep::DeckFilled, 10));
    CardManager& board = match.board();
    const auto& ids = match.hub().CommunityDeck();
    ASSERT_EQ(board.deckCards.size(), 32u);
    EXPECT_EQ(board.deckCards.front()->cardID, ids.front());
    const float n = static_cast<float>(ids.size());
    // The deck is stacked in steps of 0.03 along z, with the last card one step from deckPosition
    // and the top card n steps. For 32 ids that is 0.96.
    EXPECT_NEAR(board.deckCards.front()->transform().position().z, board.deckPosition.z - 0.03f * n, 1e-4);
    EXPECT_NEAR(board.deckCards.back()->transform().position().z, board.deckPosition.z - 0.03f, 1e-4);
    CommunityCard* top = board.deckCards.front();
    // Changing a card of the deck must not reach the catalogue, so no entry there may show 77.
    top->properties.value = 77;
    for (const auto& entry : match.hub().CommunityCards()) EXPECT_NE(entry.value, 77);
    EXPECT_EQ(top->properties.cardID + top->cardID.back(), top->cardID);
}
