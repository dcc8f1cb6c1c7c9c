// The replay's bookkeeping: steps per player and round with the order check and the index checks,
// the speeds and their label, and the verdict on a jump to a round.
#include <gtest/gtest.h>

#include "src/recording/ReplaySteps.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/LogCapture.h"

namespace kyx {
namespace {

RecordMatchAction Step(int turn, int round, RecordActionType action) {
    RecordMatchAction step;
    step.playerTurn = turn;
    step.round = round;
    step.action = action;
    return step;
}

// A missing list and an empty one both come out as no kinds, so a test that cares about the
// difference must look at the optional itself.
std::vector<RecordActionType> Kinds(const std::optional<std::vector<RecordMatchAction>>& list) {
    std::vector<RecordActionType> kinds;
    if (list)
        for (const RecordMatchAction& step : *list) kinds.push_back(step.action);
    return kinds;
}

TEST(ReplaySteps, StepsGoToTheirPlayerAndRoundAndATurnEndMovesToTheEnd) {
    using K = RecordActionType;
    test::LogCapture log;
    // With a limit of 8 the table gets nine entries per player, and round r goes to entry r - 1.
    // The MatchEnd with player 0 lands in neither player's list.
    ReplaySteps split =
        DistributeSteps({Step(1, 1, K::TurnStart), Step(1, 1, K::CommMove), Step(1, 1, K::TurnEnd),
                         Step(1, 1, K::FactDiscard), Step(2, 1, K::CommDraw), Step(2, 1, K::TurnEnd),
                         Step(0, 1, K::MatchEnd), Step(2, 4, K::MatchEnd), Step(1, 0, K::CommMove),
                         Step(2, 99, K::CommMove), Step(1, 6, K::CommMove), Step(1, 6, K::MatchEnd)},
                        8);
    ASSERT_EQ(split.players[0].size(), 9u);
    // The discard was recorded after the turn end but is listed before it. A player stops feeding
    // at the turn end, so anything left behind it would be lost.
    EXPECT_EQ(Kinds(split.players[0][0]),
              (std::vector<K>{K::TurnStart, K::CommMove, K::FactDiscard, K::TurnEnd}));
    EXPECT_EQ(Kinds(split.players[1][0]), (std::vector<K>{K::CommDraw, K::TurnEnd}));
    EXPECT_EQ(Kinds(split.players[1][3]), (std::vector<K>{K::MatchEnd}));
    EXPECT_FALSE(split.players[0][1]) << "no list where nothing was recorded";
    // MatchEnd occurs for rounds 1, 4 and 6 in recorded order, and the latest one gives 6.
    EXPECT_EQ(split.maxRound, 6) << "the last MatchEnd decides";
    EXPECT_EQ(log.CountContaining("outside the match's rounds"), 2u) << "rounds 0 and 99";
}

TEST(ReplaySteps, SpeedsStepThroughTheTableAndNameThemselves) {
    const std::string text = Localized("loc_txt_recordmatch_currentspeed");
    ReplaySpeed speed(1);
    EXPECT_EQ(speed.Current(), 1.0f);
    // At normal speed the label is the bare text, without a factor in front.
    EXPECT_EQ(speed.label(), text);
    EXPECT_TRUE(speed.Increase());
    // Two increases from position 1 reach position 3, the end of a table of four speeds.
    EXPECT_TRUE(speed.Increase());
    EXPECT_EQ(speed.label(), "2.00x" + text);
    EXPECT_FALSE(speed.Increase()) << "the last speed";
    ReplaySpeed slower(1);
    EXPECT_TRUE(slower.Decrease());
    EXPECT_EQ(slower.label(), "0.75x " + text);
    EXPECT_FALSE(slower.Decrease());
    // Positions outside 0 to 3 fall back to normal speed instead of reading past the table.
    for (int stored : {-1, 4, 99}) EXPECT_EQ(ReplaySpeed(stored).Current(), 1.0f) << stored;
    EXPECT_EQ(ReplaySpeed(3).Current(), 2.0f);
}

TEST(ReplaySteps, JumpsToARound) {
    // Holds the wanted round, the last recorded round, the round being played and whether a jump
    // is already under way. The match's round limit is 8 in each case.
    struct Case {
        int round, maxRound, current;
        bool jumping;
        RoundJump verdict;
    };
    // Round 0 already counts as negative. Round 9 breaks the limit of 8, while 7 keeps within it
    // but lies past the 6 recorded rounds and is ignored. Round 3 from round 1 is a forward jump,
    // yet ignored while another jump runs.
    const Case cases[] = {
        {0, 6, 3, false, RoundJump::Negative}, {9, 8, 3, false, RoundJump::OverLimit},
        {7, 6, 3, false, RoundJump::Ignored},  {3, 6, 1, true, RoundJump::Ignored},
        {3, 6, 1, false, RoundJump::Forward},  {1, 6, 3, false, RoundJump::Backward},
        {2, 6, 2, false, RoundJump::Same},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        EXPECT_EQ(JudgeRoundJump(c.round, 8, c.maxRound, c.current, c.jumping), c.verdict) << c.round;
        if (c.verdict == RoundJump::Negative)
            EXPECT_TRUE(log.Has("Can't play a negative round", LogLevel::Error));
    }
}

}  // namespace
}  // namespace kyx
