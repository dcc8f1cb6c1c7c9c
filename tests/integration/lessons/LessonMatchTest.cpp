// The lesson flow with lesson 0 played: a new guest plays it against the scripted computer
// through the real stand-in server to its end, the server stores the progress, the next start
// shows the lesson map, and skipping the rest leads to the faction choice and the main menu with
// that faction's deck.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>

#include "src/lessons/LessonProgress.h"
#include "src/lessons/TutorialMenuScreen.h"
#include "src/lessons/TutorialWindow.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/GameManager.h"
#include "src/lessons/LessonActions.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/services/KyxAlertManager.h"
#include "tests/integration/lessons/LessonFlowFixture.h"
#include "tests/support/MatchClient.h"
#include "tests/support/RecordingHooks.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TwoClientMatch.h"

namespace kyx::test {
namespace {

// The turn hooks of the match scene as far as the lesson's end needs them.
struct LessonEndHooks : test::RecordingTurnHooks {
    std::optional<GameResults> endResult;
    void StartEndGamePresentation(GameResults r) override {
        test::RecordingTurnHooks::StartEndGamePresentation(r);
        endResult = r;
    }
    void SaveLessonProgress() override {
        if (const TutorialManagerNew* lesson = TutorialManagerNew::instance; lesson && lesson->Level())
            LessonProgress::Save(lesson->Number(), lesson->Level()->finishTutorial);
    }
};

class LessonMatch : public LessonFlow {
  protected:
    void TearDown() override {
        match.reset();
        LessonFlow::TearDown();
    }

    // From the match scene on: the lesson on one client, its moves through the room's relay, the
    // lines read as a player following them does; true once the result is in and saved.
    bool PlayLessonZero() {
        onMatchScene = [this] {
            test::MatchConfig config = test::WholeMatchConfig();
            match = std::make_unique<test::MatchClient>(config);
            match->installedHub = hub;
            match->installedTurnHooks = &turnHooks;
            turnHooks.opponentReady = true;  // the computer is ready at once
        };
        link->hooks.actionHandler = [this](const std::string& wire) { inbox.push_back(wire); };
        hub->actionSender = [this](const std::string& wire) { link->SendAction(wire); };
        if (!Until([&] { return match != nullptr; })) return false;
        match->Build();
        match->Activate();
        // Only a safety limit for a match that hangs (the sanitizer build on a loaded machine is slow).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        auto over = [&] { return turnHooks.endResult && hub->localPlayer.next_tutorial == 1; };
        while (!over() && std::chrono::steady_clock::now() < deadline) {
            if (TutorialManagerNew* lesson = TutorialManagerNew::instance) {
                KyXAction* current = match->game().GetCurrentAction();
                const bool waitsForTheReader =
                    current && current->inProcess &&
                    (dynamic_cast<TutorialAction*>(current) || dynamic_cast<WaitForTutorialSkip*>(current) ||
                     current->IsShowAction() || current->IsHighlightUIAction());
                if (lesson->SkipShown() && waitsForTheReader) lesson->SkipTutorialText();
            }
            if (test::ScriptedMove move = test::NextScriptedMove(*match))
                test::MakeScriptedMove(*match, move);
            engine.RunTicks(1);
            while (!inbox.empty()) {
                std::string wire = std::move(inbox.front());
                inbox.pop_front();
                MoveDispatcher::handleActions(wire);
            }
            net.WaitForActivity(0);
        }
        return over();
    }

    LessonEndHooks turnHooks;
    std::unique_ptr<test::MatchClient> match;
    std::deque<std::string> inbox;
};

TEST_F(LessonMatch, LessonFlowANewGuestPlaysLessonZeroThenSkipsToTheFactionChoiceAndTheMainMenu) {
    ChooseGuestName();
    ASSERT_TRUE(Until([&] { return !RoomRequests().empty(); }));
    ASSERT_TRUE(PlayLessonZero()) << "round " << (GameManager::instance ? GameManager::instance->round : -1);
    EXPECT_EQ(*turnHooks.endResult, GameResults::Victory);
    EXPECT_FALSE(match->game().setupRefused);
    EXPECT_EQ(ServerRecord().value("next_tutorial", -1), 1) << "the server stored the progress";

    // The next start shows the map; skipping the rest leads to the faction choice.
    engine.LoadScene("MainMenuNew");
    engine.RunFrames(2);
    match.reset();
    RestartClient();
    ASSERT_TRUE(Until([&] { return InMenu() && LessonScreen(); }));
    engine.RunFrames(3);
    TutorialMenuScreen* map = LessonScreen();
    EXPECT_TRUE(RoomRequests().empty()) << "the map waits for the player";
    map->PressedSkip();
    ASSERT_TRUE(Confirm(Localized("loc_tlt_tutorial_skip")));
    ASSERT_TRUE(Until([&] { return map->selectFactionWindow->shown; }));
    TutorialWindow* choice = map->selectFactionWindow;
    ASSERT_TRUE(Until([&] { return choice->starterDeckAnswered[1]; }));
    ASSERT_TRUE(choice->screenFactionSelect) << "the skip's question was the only one";
    choice->OpenFactionIntroduction(1);
    ASSERT_TRUE(Confirm("RAZORCORP FACTION"));
    const std::vector<std::string> starter = choice->starterDecks[1];  // the window goes with the map
    ASSERT_TRUE(AcceptDeck("RAZORCORP STARTER DECK"));
    ASSERT_TRUE(Until([&] { return !LessonScreen() && !hub->selectedDeck.factionCardsID.empty(); }));
    EXPECT_EQ(hub->selectedDeck.factions, Factions::razorcorp);
    EXPECT_EQ(hub->selectedDeck.factionCardsID.size(), starter.size());
}

}  // namespace
}  // namespace kyx::test
