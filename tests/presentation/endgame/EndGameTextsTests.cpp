// The end panel's texts and the experience bar's arithmetic: titles by result, statistic values,
// the per-side counts of recorded steps and the bar's steps and level-ups.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "src/account/LevelingSystem.h"
#include "src/presentation/endgame/EndGameStats.h"
#include "src/presentation/endgame/EndGameTexts.h"
#include "src/presentation/endgame/ExperienceBar.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {
namespace {

// Without a table the key stands for its text, so the titles show which key they took.
TEST(EndGameTexts, LiveTitlesTriggersAndTheDrawsRating) {
    // The first row spells out std::tuple so that the loop can deduce the element type; the braced
    // rows after it convert to it. A draw shares the OnDefeat trigger with the defeats but is the
    // one row that removes the rating.
    for (auto [result, key, trigger, removeRating] :
         {std::tuple{GameResults::Victory, "loc_txt_match_endgame_victory", "OnVictory", false},
          {GameResults::SurrenderVictory, "loc_txt_match_endgame_victory", "OnVictory", false},
          {GameResults::TimeVictory, "loc_txt_match_endgame_tvictory", "OnVictory", false},
          {GameResults::Defeat, "loc_txt_match_endgame_defeat", "OnDefeat", false},
          {GameResults::SurrenderDefeat, "loc_txt_match_endgame_defeat", "OnDefeat", false},
          {GameResults::TimeDefeat, "loc_txt_match_endgame_tdefeat", "OnDefeat", false},
          {GameResults::Draw, "loc_txt_match_endgame_draw", "OnDefeat", true}}) {
        const ResultTitle title = LiveResultTitle(result);
        EXPECT_EQ(title.text, key) << static_cast<int>(result);
        // Both sides are C strings, so the characters are compared; EXPECT_EQ would compare the
        // pointers.
        EXPECT_STREQ(title.trigger, trigger) << static_cast<int>(result);
        EXPECT_EQ(title.removeRating, removeRating) << static_cast<int>(result);
    }
}

TEST(EndGameTexts, ReplayTitlesNameTheWinnerInCapitals) {
    // Joins text and trigger so that one comparison checks both. A result without a title gives
    // "none", which fails readably instead of dereferencing an empty optional.
    auto title = [](GameResults reason) {
        auto t = ReplayResultTitle(reason, "Bob ray");
        return t ? t->text + "|" + t->trigger : std::string("none");
    };
    // The stand-in text of a key has no "*": the tables' texts show where the name goes.
    Engine engine{EngineOptions{}};
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    GameObject::Create("LocalizationManager")
        ->AddComponent<LocalizationManager>()
        ->LoadLocalization(Languages::english);
    EXPECT_EQ(title(GameResults::TimeDefeat), "BOB RAY WINS ON TIME|OnVictory") << "the opponent won on time";
    // The name passed in is printed for victories and defeats alike, so the caller must pass the
    // winner's name.
    EXPECT_EQ(title(GameResults::Victory), "BOB RAY WINS|OnVictory");
    EXPECT_EQ(title(GameResults::Draw), "Draw|OnDefeat");
    // A surrender is won by the side that stayed; names outside ASCII are capitalised too.
    EXPECT_EQ(title(GameResults::SurrenderVictory), "BOB RAY WINS BY SURRENDER|OnVictory");
    EXPECT_EQ(title(GameResults::SurrenderDefeat), "BOB RAY WINS BY SURRENDER|OnVictory");
    // The é takes two bytes in UTF-8, so capitalising byte by byte with ASCII rules would leave it
    // small.
    EXPECT_EQ(ReplayResultTitle(GameResults::Victory, "José")->text, "JOSÉ WINS");
    EXPECT_EQ(ResultLabelText(GameResults::TimeVictory, true, "bob"), "BOB TIME VICTORY");
    // An empty optional means that this result supplies no label text, which differs from
    // supplying an empty one.
    EXPECT_EQ(ResultLabelText(GameResults::Defeat, true, "bob"), std::nullopt);
    EXPECT_EQ(ResultLabelText(GameResults::SurrenderDefeat, false, "bob"), std::nullopt);
    EXPECT_EQ(ResultLabelText(GameResults::Draw, false, "bob"), "Draw");
}

TEST(EndGameTexts, StatisticValues) {
    // Only a count of 1 takes the singular card key; 0 takes the plural. Times are seconds split
    // into minutes and seconds: 75 is 1 * 60 + 15, and 3605 gives 60:05 because minutes do not
    // roll over into hours.
    for (auto [stat, value, suffix] : {std::tuple{MatchStats::CommKills, 1, ": 1 loc_txt_matchstats_card"},
                                       {MatchStats::CommKills, 0, ": 0 loc_txt_matchstats_cards"},
                                       {MatchStats::CommModded, 2, ": 2 loc_txt_matchstats_cards"},
                                       {MatchStats::CommShuffles, 1, ": 1 loc_txt_matchstats_shuffles"},
                                       {MatchStats::LongestRound, 4, ": 4"},
                                       {MatchStats::LongestRoundTime, 75, ": 01:15 loc_tit_missions_min"},
                                       {MatchStats::ShortestRoundTime, 3605, ": 60:05 loc_tit_missions_min"}})
        EXPECT_EQ(StatSuffix(stat, value), suffix);
    // Two digits are a minimum width, so longer numbers pass uncut.
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(123), "123");
    EXPECT_EQ(GenericBarText(30, 120), "30 <color=#8E8E8EFF>/ 120</color>");
}

TEST(EndGameTexts, StepsAreCountedPerSideAndStepsOfNeitherAreSkipped) {
    std::vector<RecordMatchAction> steps;
    for (auto [turn, kind] : {std::pair{1, RecordActionType::CommDraw},
                              {1, RecordActionType::CommDraw},
                              {2, RecordActionType::CommDraw},
                              {2, RecordActionType::FactPlay},
                              {0, RecordActionType::CommDraw},
                              {1, RecordActionType::TurnEnd}}) {
        RecordMatchAction step;
        step.playerTurn = turn;
        step.action = kind;
        steps.push_back(step);
    }
    const auto counts = CountActions(steps, {RecordActionType::FactPlay, RecordActionType::CommDraw});
    // The counts follow the order of the kinds asked for, not that of the steps: FactPlay first,
    // then CommDraw. Of the four draws, two go to side 1, one to side 2, and the one with turn 0
    // to neither.
    EXPECT_EQ(counts[0], (std::vector<int>{0, 2}));
    EXPECT_EQ(counts[1], (std::vector<int>{1, 1}));
}

// The bar's arithmetic, tick by tick.
class Bar : public ::testing::Test {
  protected:
    // Ticks until no experience remains; the steps taken.
    std::vector<int> Fill() {
        std::vector<int> steps;
        // The limit keeps a bar that never finishes from hanging the test.
        for (int i = 0; i < 10000 && bar.remainingExperience > 0; ++i) {
            const float before = bar.currentExperience;
            bar.Step();
            // At the top level a gain can be larger than the room left, so a step that adds
            // nothing also ends the loop.
            if (bar.currentExperience == before) break;
            // currentExperience is a running total that a level-up does not reset, so the
            // difference is the step even across a level.
            steps.push_back(static_cast<int>(bar.currentExperience - before));
        }
        return steps;
    }
    ExperienceBarIncreaser bar;
    std::vector<int> levelUps;
};

TEST_F(Bar, AGainFillsInShrinkingStepsAndCrossesItsLevels) {
    bar.levelUpCanvas = [this](int level) { levelUps.push_back(level); };
    bar.maxWidth = 500;
    // Level 4 runs from 1000 to 1500; 700 more ends at 1700, in level 5 (1500 to 2100).
    bar.Begin(4, 1000, 700);
    // The width is measured from the start of the level, so 1000 points at level 4 show an empty
    // bar.
    EXPECT_FLOAT_EQ(bar.Width(), 0);
    const std::vector<int> steps = Fill();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 10) << "the whole part of 700 / 70 + 0.2";
    // Reading backwards, ascending order means that no step is larger than the one before it;
    // equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend())) << "the steps shrink";
    EXPECT_EQ(steps.back(), 1) << "at least 1 at the end";
    EXPECT_FLOAT_EQ(bar.currentExperience, 1700) << "the gain is added exactly once";
    EXPECT_EQ(levelUps, std::vector<int>{5});
    // restateExperience holds the total at which the current level starts, the zero point of the
    // bar.
    EXPECT_FLOAT_EQ(bar.restateExperience, 1500);
    EXPECT_FLOAT_EQ(bar.experienceNeededToLevelUp, LevelingSystem::GetExperienceToNextLevel(5));
    // Level 5 spans 2100 - 1500 = 600 points and 1700 - 1500 = 200 of them are filled, a third of
    // the width.
    EXPECT_NEAR(bar.Width(), 500 * 200.0f / 600, 0.01f);
}

TEST_F(Bar, ALevelUpEmptiesTheBarAndTheTopLevelFillsWithoutOne) {
    bar.levelUpCanvas = [this](int level) { levelUps.push_back(level); };
    bar.Begin(0, 90, 20);  // level 0 runs from nothing to 100
    EXPECT_NEAR(bar.Width(), bar.maxWidth * 0.9f, 0.01f);
    while (levelUps.empty() && bar.remainingExperience > 0) bar.Step();
    // The loop stops at the first level-up, with part of the gain still to come. With so small a
    // gain the steps are 1 each, so the total stands exactly at 100 and the width below is exactly
    // 0.
    ASSERT_EQ(levelUps, std::vector<int>{1});
    EXPECT_FLOAT_EQ(bar.Width(), 0) << "a new level starts empty";
    EXPECT_FLOAT_EQ(bar.experienceNeededToLevelUp, 300);

    // Drops the level 1 entry, so that the emptiness check below covers the top level alone.
    levelUps.clear();
    // GetExperienceToNextLevel returns the total at which a level ends, not the distance to it, so
    // it serves directly as the bar's end value.
    const float top = static_cast<float>(LevelingSystem::GetExperienceToNextLevel(100));
    // Only 50 points of room remain for a gain of 5000, so the fill has to be cut at the end value
    // and the other 4950 are not added.
    bar.Begin(100, static_cast<int>(top) - 50, 5000);
    Fill();
    EXPECT_TRUE(levelUps.empty());
    EXPECT_FLOAT_EQ(bar.currentExperience, top) << "it fills up to the end value";
    EXPECT_FLOAT_EQ(bar.Width(), bar.maxWidth);
}

}  // namespace
}  // namespace kyx
