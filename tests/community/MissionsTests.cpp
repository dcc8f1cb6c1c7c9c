// Missions: rules in the player's language, progress counted from the match's events of the local
// turn and advanced only by the backend's acceptance, completion paying the reward, and the day timer.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "engine/core/Strings.h"
#include "engine/text/Utf8.h"

#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/MissionsManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/MatchTypes.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// Builds a daily mission with only the fields a test cares about. The server time is noon, which
// leaves twelve hours on the day timer, so a test that runs a few frames never reaches the reload
// at midnight.
KyxMission Mission(const std::string& code, const std::string& trigger, int target, int progress = 0,
                   const std::string& rewardType = "Credits", int reward = 10, int inOneMatch = 0) {
    KyxMission m;
    m.mision_code = code;
    m.trigger = trigger;
    m.target = target;
    m.progress_counter = progress;
    m.reward_type = rewardType;
    m.reward = reward;
    m.in_one_match = inOneMatch;
    m.term = "D";
    m.server_time = "2026-12-27 12:00:00";
    return m;
}

// Fixture with Ann logged in and a manager whose rows are bare items. Completion pop-ups are kept
// as text such as "Carbon 2", so a test can check both how many there were and what they paid.
class Missions : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        manager = GameObject::Create("MissionsManager")->AddComponent<MissionsManager>();
        manager->missionObj = [](GameObject* pivot) {
            return GameObject::Create("Mission", pivot)->AddComponent<MissionsItem>();
        };
        manager->missionCompleted = [this](const std::string&, const std::string&, const std::string& type,
                                           int n) { popUps.push_back(type + " " + std::to_string(n)); };
    }
    void TearDown() override {
        // The events are reached without an instance, so handlers left on them could outlast the
        // manager. They are taken off before the base class tears down, also when a test has
        // already done so itself.
        manager->UnsuscribeToEvent();
        MenuTest::TearDown();
    }
    // Returns nullptr when no listed mission has the code, which is how a test sees that a
    // completed row has gone. Look the row up again after each answer instead of keeping the
    // pointer.
    MissionsItem* Row(const std::string& code) {
        for (MissionsItem* item : manager->missionsItems)
            if (item->relatedMision.mision_code == code) return item;
        return nullptr;
    }
    // Requests are counted by their path in the log. The match is on part of a line, so "K/1"
    // means mission K with value 1, while "P/" finds a post for P with whatever value.
    size_t Posts(const test::LogCapture& log, const std::string& codeAndValue) {
        return log.CountContaining("misions/Ann/" + codeAndValue);
    }
    PlayerData* hub = nullptr;
    MissionsManager* manager = nullptr;
    std::vector<std::string> popUps;
};

TEST_F(Missions, RulesAreTranslatedLongerPhrasesFirst) {
    // The whole ending "in 1 match" has to be found as one phrase to become "in one match". The
    // same effects phrase is checked below without that ending.
    EXPECT_EQ(MissionsManager::GetRule("Place 3 Lasting Effects in 1 match"),
              "Place 3 lasting effects in one match");
    EXPECT_EQ(MissionsManager::GetRule("Place 3 Lasting Effects"), "Place 3 lasting effects");
    EXPECT_EQ(MissionsManager::GetRule("Win 2 PVP Matches"), "Win 2 PVP matches");
    EXPECT_EQ(MissionsManager::GetRule("Kill 5 cards in 1 match"), "Kill 5 cards in one match");
}

// In every language the client has, a rule keeps no English word: the stand-in server's rules and
// one of each phrase the translation knows.
TEST_F(Missions, RulesKeepNoEnglishWordInSpanishOrRussian) {
    const char* const rules[] = {"Win 1 match",
                                 "Win 3 matches",
                                 "Play 5 PVP Matches",
                                 "Win 3 PVP Matches",
                                 "Play 2 AI Matches",
                                 "Kill 10 cards",
                                 "Move 20 different cards",
                                 "Restore 3 cards",
                                 "Freeze 5 cards",
                                 "Swap 5 cards",
                                 "Protect 4 cards not including Allies",
                                 "Change the value of 6 cards",
                                 "Remove 2 special cards",
                                 "Place 3 Round Effects",
                                 "Place 2 Lasting Effects in 1 match",
                                 "Play 8 cards in 1 match"};
    // English is left out because there the shown words are bound to match those of the rule.
    for (const Languages language : {Languages::spanish, Languages::russian}) {
        LocalizationManager::instance->LoadLocalization(language);
        for (const char* rule : rules) {
            // The words are compared in lower case, so an English word that only changed its
            // capitals still counts as left over.
            std::set<std::string> english;
            for (const std::string& word : SplitList(rule, ' ')) english.insert(Utf8::ToLower(word));
            const std::string shown = MissionsManager::GetRule(rule);
            // Numbers are exempt, since the 10 of "Kill 10 cards" belongs in every language. The
            // cast is there because isdigit is undefined for negative values, which the bytes of
            // non-ASCII letters can be where char is signed.
            for (const std::string& word : SplitList(shown, ' '))
                EXPECT_FALSE(english.count(Utf8::ToLower(word)) &&
                             !std::isdigit(static_cast<unsigned char>(word[0])))
                    << "\"" << shown << "\" keeps \"" << word << "\" of \"" << rule << "\"";
        }
    }
    // The localization instance is shared, so English is put back for whatever runs next and
    // expects English text.
    LocalizationManager::instance->LoadLocalization(Languages::english);
}

TEST_F(Missions, OnlyTheLocalTurnsEventsPostAndEachCardMovesOnce) {
    // Each listed mission has a trigger of its own, so a post can be traced to one kind of event.
    // "Done" stands at 2 of 2 and is dropped when the missions are taken, which leaves six rows.
    manager->TakeMissions({Mission("K", "kill", 5), Mission("M", "move", 5), Mission("P", "play_pvp", 5),
                           Mission("A", "play_ai", 5), Mission("W", "win_match", 5),
                           Mission("V", "win_pvp", 5), Mission("Done", "kill", 2, 2)});
    EXPECT_EQ(manager->missionsItems.size(), 6u) << "a finished mission is not listed";
    manager->SuscribeToEvent();
    test::LogCapture log;
    // These are made-up addresses with no card behind them. They serve only to tell two cards
    // apart, so a handler that reads through the pointer would break this test.
    CommunityCard* one = reinterpret_cast<CommunityCard*>(0x10);
    CommunityCard* two = reinterpret_cast<CommunityCard*>(0x20);
    // The first argument says whether it is the local player's turn. Of these two kills only the
    // second may post.
    InGameEvents::_KillCommCard.Raise(false, one);
    InGameEvents::_KillCommCard.Raise(true, one);
    InGameEvents::_MoveCard.Raise(true, one, 0, 1);
    InGameEvents::_MoveCard.Raise(true, one, 1, 2);
    // A move outside the local turn neither posts nor marks the card as moved, so the next move of
    // the same card still counts. With the first card's two moves counted once, that makes two
    // posts.
    InGameEvents::_MoveCard.Raise(false, two, 4, 5);
    InGameEvents::_MoveCard.Raise(true, two, 3, 2);
    // A friend match plays no "play" mission and wins only "win_match".
    InGameEvents::_StartMatch.Raise(TypeOfMatch::friendMatch);
    // A win by surrender in a friend match posts for "win_match" but not for "win_pvp". The casual
    // draw after it posts for neither.
    InGameEvents::_EndMatch.Raise(TypeOfMatch::friendMatch, GameResults::SurrenderVictory);
    InGameEvents::_EndMatch.Raise(TypeOfMatch::casual, GameResults::Draw);
    // The frames run before the log is counted, so that posts made a little later than the event
    // are included in the counts.
    engine.RunFrames(2);
    EXPECT_EQ(Posts(log, "K/1"), 1u);
    EXPECT_EQ(Posts(log, "M/1"), 2u) << "two cards, each once";
    EXPECT_EQ(Posts(log, "P/"), 0u);
    EXPECT_EQ(Posts(log, "A/"), 0u);
    EXPECT_EQ(Posts(log, "W/1"), 1u) << "a surrender win counts, a draw does not";
    EXPECT_EQ(Posts(log, "V/"), 0u);
    EXPECT_EQ(Posts(log, "Done/"), 0u);
    EXPECT_EQ(Row("K")->relatedMision.progress_counter, 0) << "only the backend's answer advances it";

    // Once the handlers are off, the same kill that posted before must leave the count at 1.
    manager->UnsuscribeToEvent();
    InGameEvents::_KillCommCard.Raise(true, one);
    engine.RunFrames(2);
    EXPECT_EQ(Posts(log, "K/1"), 1u) << "no handlers outside a match";
}

TEST_F(Missions, AcceptedProgressAdvancesCompletesAndPaysOnce) {
    // K stands one step short of its target of 10 and pays 2 Carbon, while F starts from nothing,
    // so one can complete while the other only advances.
    manager->TakeMissions({Mission("K", "kill", 10, 9, "Carbon", 2), Mission("F", "freeze", 3)});
    // The count is read first, so the checks hold whatever number of packages the player starts
    // with. The Carbon reward is paid into this field.
    const int packs = hub->localPlayer.packages;
    // The first argument is the backend's answer: 3 leaves the counter alone, while 5 below moves
    // F from 0 to 1.
    manager->TakeProgressAnswer(3, "K");
    EXPECT_EQ(Row("K")->relatedMision.progress_counter, 9) << "a refusal changes nothing";
    manager->TakeProgressAnswer(5, "F");
    EXPECT_EQ(Row("F")->relatedMision.progress_counter, 1);
    Row("K")->relatedMision.progress_counter = 11;  // beyond the target: clamped and completed
    manager->TakeProgressAnswer(10, "K");
    EXPECT_EQ(Row("K"), nullptr) << "the completed row leaves the list";
    EXPECT_EQ(hub->localPlayer.packages, packs + 2);
    EXPECT_EQ(popUps, (std::vector<std::string>{"Carbon 2"}));
    // Payment depends on finding the row. The first acceptance removed it, so a repeated answer
    // cannot pay the reward again.
    manager->TakeProgressAnswer(10, "K");
    EXPECT_EQ(hub->localPlayer.packages, packs + 2) << "a late answer finds no row";
}

TEST_F(Missions, AOneMatchMissionStartsAgainWhenTheMatchEndsShort) {
    // The last argument marks a mission that has to be done within one match. Its target is 3, so
    // the two accepted steps below leave it one short.
    manager->TakeMissions({Mission("LE", "place_lastingEffect", 3, 0, "Credits", 5, 1)});
    manager->TakeProgressAnswer(5, "LE");
    manager->TakeProgressAnswer(5, "LE");
    ASSERT_EQ(Row("LE")->relatedMision.progress_counter, 2);
    // The reset comes from the handler of the match's end, so without subscribing the counter
    // would stay at 2.
    manager->SuscribeToEvent();
    InGameEvents::_EndMatch.Raise(TypeOfMatch::AI, GameResults::Defeat);
    EXPECT_EQ(Row("LE")->relatedMision.progress_counter, 0);
}

TEST_F(Missions, TheDayTimerShowsSecondsAndLoadsAgainAfterMidnight) {
    // Ten seconds are left at 23:59:50, and midnight itself counts as a full day of 86400 seconds,
    // not as 0. Both the form with a space and the one with T and Z are read, and text that is no
    // time gives a negative number.
    EXPECT_EQ(MissionsManager::SecondsToMidnight("2026-12-27 23:59:50"), 10);
    EXPECT_EQ(MissionsManager::SecondsToMidnight("2026-12-27T00:00:00Z"), 24 * 3600);
    EXPECT_LT(MissionsManager::SecondsToMidnight("tomorrow"), 0);
    KyxMission late = Mission("K", "kill", 5);
    late.server_time = "2026-12-27 23:59:50";
    manager->TakeMissions({late});
    EXPECT_TRUE(manager->checkRemainingTime);
    test::LogCapture log;
    // Ten seconds were left, so about seven remain after three. The check accepts six to allow for
    // one more tick, and nothing may be loaded yet.
    engine.RunFor(3);
    EXPECT_EQ(manager->hoursLeft, 0);
    EXPECT_EQ(manager->minutesLeft, 0);
    EXPECT_GE(manager->secondsLeft, 6);
    EXPECT_EQ(log.CountContaining("misions/assigned/"), 0u);
    // This makes 16 seconds in all, just past the 10 to midnight plus the 5 of waiting. The
    // missions are asked for once, and the timer stays off afterwards, so the request is not
    // repeated on later ticks.
    engine.RunFor(13);
    EXPECT_EQ(log.CountContaining("misions/assigned/Ann"), 1u) << "loaded again five seconds after midnight";
    EXPECT_FALSE(manager->checkRemainingTime);
}

}  // namespace
}  // namespace kyx::test
