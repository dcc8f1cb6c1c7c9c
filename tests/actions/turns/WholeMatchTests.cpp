#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/TurnGraphServices.h"
#include "tests/actions/turns/WholeMatchDriver.h"

using match_testing::MatchConfig;
using match_testing::MatchPair;
using turns_testing::WholeMatchDriver;

namespace {

// Row r of the host is row 6 - r of the guest, card for card.
void ExpectSameBoard(MatchPair& pair) {
    CardManager& a = *pair.host().board;
    CardManager& b = *pair.guest().board;
    for (size_t r = 0; r < 7; ++r) {
        std::vector<std::string> mine, theirs;
        for (auto* c : a.cardsOnBoard[r]) mine.push_back(c->cardID);
        for (auto* c : b.cardsOnBoard[6 - r]) theirs.push_back(c->cardID);
        std::sort(mine.begin(), mine.end());
        std::sort(theirs.begin(), theirs.end());
        EXPECT_EQ(mine, theirs) << "host row " << r;
    }
    EXPECT_EQ(a.deckCards.size(), b.deckCards.size());
}

long Count(const std::vector<std::string>& strings, const std::string& part) {
    return std::count_if(strings.begin(), strings.end(),
                         [&part](const std::string& w) { return w.find(part) != std::string::npos; });
}

TEST(WholeMatch, EightRoundsOfScriptedPicksEndLevelWithTheSameResultOnBoth) {
    WholeMatchDriver match(turns_testing::LevelMatch());
    ASSERT_TRUE(match.PlayUntilFinished());
    MatchPair& pair = match.pair();
    EXPECT_EQ(pair.host().game->gameResult, GameResults::Draw);
    EXPECT_EQ(pair.guest().game->gameResult, GameResults::Draw);
    EXPECT_EQ(pair.host().board->Player1Score(), 40);
    EXPECT_EQ(pair.host().board->Player2Score(), 40);
    EXPECT_EQ(pair.guest().board->Player1Score(), 40);
    EXPECT_EQ(match.host().hooks.presented, std::vector<std::string>{"Draw"});
    EXPECT_EQ(match.guest().hooks.presented, std::vector<std::string>{"Draw"});
    ExpectSameBoard(pair);
    // Sixteen turn ends and picks, one overtime at the game-end round, one end of match.
    const auto& relayed = pair.host().delivered;
    EXPECT_EQ(Count(relayed, "/EndTurnAction"), 16);
    EXPECT_EQ(Count(relayed, "/CommDrag/"), 16);
    EXPECT_EQ(Count(relayed, "/StartOvertimeAction/"), 1);
    EXPECT_EQ(Count(relayed, "/EndMatchAction/"), 1);
    EXPECT_EQ(pair.host().delivered, pair.guest().delivered) << "one relay, one order";
}

TEST(WholeMatch, MovesByColourKeepBothBoardsEqualAndTheResultsMirrored) {
    MatchConfig config;
    config.communityDeck = turns_testing::HostLeadsDeck();
    WholeMatchDriver match(config);
    ASSERT_TRUE(match.PlayUntilFinished());
    MatchPair& pair = match.pair();
    ExpectSameBoard(pair);
    const int local = pair.host().board->Player1Score();
    const int opponent = pair.host().board->Player2Score();
    EXPECT_EQ(pair.guest().board->Player1Score(), opponent);
    auto result = [](int mine, int theirs) {
        return mine > theirs ? GameResults::Victory : mine < theirs ? GameResults::Defeat : GameResults::Draw;
    };
    EXPECT_EQ(pair.host().game->gameResult, result(local, opponent));
    EXPECT_EQ(pair.guest().game->gameResult, result(opponent, local));
    EXPECT_GT(Count(pair.host().delivered, "/CommDragConsequence/"), 0);
}

TEST(WholeMatch, TurnOrderTimeOutReleasesTheWaitingClient) {
    WholeMatchDriver match(turns_testing::LevelMatch());
    match.clickTurnOrder = false;
    MatchPair& pair = match.pair();
    ASSERT_TRUE(pair.RunUntil(
        [&pair] { return pair.host().game->round >= 1 && pair.guest().game->round >= 1; }, 5000));
    EXPECT_FALSE(pair.guest().hub.IsWaitingForPlayer());
    EXPECT_NE(pair.host().game->inverseTurnOrder, pair.guest().game->inverseTurnOrder);
    EXPECT_NE(pair.host().game->turn, pair.guest().game->turn);
}

}  // namespace

namespace {

TEST(WholeMatch, GameEndOrderIsChosenOnOneClientAndHeldOnBoth) {
    WholeMatchDriver match(turns_testing::LevelMatch());
    // Both players hold a game-end interruption card, so the player on turn chooses the order.
    TurnGraphServices::Get().hasInterruptionCard = [](const std::string&, InterruptionMoment m, int) {
        return m == InterruptionMoment::GameEnd;
    };
    MatchPair& pair = match.pair();
    bool guestWaited = false;
    for (int tick = 0; tick < 200000 && !match.Finished(); ++tick) {
        match.PlayUntilFinished(1);
        const GameManager& guest = *pair.guest().game;
        guestWaited =
            guestWaited || (guest.round == guest.RoundLimit() + 1 && pair.guest().hub.IsWaitingForPlayer());
    }
    ASSERT_TRUE(match.Finished());
    const auto& relayed = pair.host().delivered;
    ASSERT_EQ(Count(relayed, "/SelectEOGOrderAction/Alice/gameManager/"), 1) << "the host was on turn";
    auto chosen = std::find_if(relayed.begin(), relayed.end(), [](const std::string& w) {
        return w.find("/SelectedEOGOrderAction/") != std::string::npos;
    });
    ASSERT_NE(chosen, relayed.end());
    const bool aliceFirst = chosen->find("/SelectedEOGOrderAction/Alice/") != std::string::npos;
    EXPECT_TRUE(guestWaited) << "the other client waits for the chooser";
    EXPECT_FALSE(pair.guest().hub.IsWaitingForPlayer());
    EXPECT_EQ(pair.guest().game->gameEndTurnControl->opponentInterruptTurn, aliceFirst);
    EXPECT_EQ(pair.host().game->gameResult, GameResults::Draw);
    EXPECT_EQ(pair.guest().game->gameResult, GameResults::Draw);
}

}  // namespace
