// The lessons through the real stand-in server, from a new guest's first start: lesson 0 at once,
// the lesson map at the next start, skipping, the first faction choice with its unlock and the
// main menu with that faction's deck.
#include <gtest/gtest.h>

#include "src/menus/UIManagerMainMenu.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/lessons/LessonProgress.h"
#include "src/lessons/TutorialMenuScreen.h"
#include "src/lessons/TutorialWindow.h"
#include "src/lessons/LessonMap.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/services/KyxAlertManager.h"
#include "tests/integration/lessons/LessonFlowFixture.h"

namespace kyx::test {
namespace {

TEST_F(LessonFlow, LessonScreensSkippingLeadsThroughTheFactionChoiceToTheMainMenuWithThatDeck) {
    ChooseGuestName();
    // A new guest never sees the map first: lesson 0 starts as the menu opens.
    ASSERT_TRUE(Until([&] { return !RoomRequests().empty(); })) << engine.activeSceneName();
    ASSERT_TRUE(lessons->Level(0));
    // Kept: the lesson data goes with each run of the client.
    const std::vector<std::string> lessonDeck = LessonMap::LessonDeck(lessons->Level(0));
    EXPECT_EQ(RoomRequests().front(), std::make_pair(Joined(lessonDeck), std::string("ai")));
    EXPECT_EQ(hub->tutorialNumber, 0);
    EXPECT_EQ(hub->CurrentMatchType(), TypeOfMatch::AI);

    // Lesson 0 won or lost, as the end of its match records it; the next start shows the map.
    LessonProgress::Save(0, false);
    ASSERT_TRUE(Until([&] { return hub->localPlayer.next_tutorial == 1; }));
    EXPECT_EQ(ServerRecord().value("next_tutorial", -1), 1);
    RestartClient();
    ASSERT_TRUE(Until([&] { return InMenu() && LessonScreen(); }));
    engine.RunFrames(3);
    TutorialMenuScreen* map = LessonScreen();
    EXPECT_TRUE(RoomRequests().empty()) << "the map waits for the player";
    EXPECT_TRUE(map->screen.introShown && map->screen.skipShown);
    EXPECT_TRUE(GameObject::Find("Lesson1") && GameObject::Find("Lesson1")->activeInHierarchy());

    // A locked lesson is refused with a dialog; the next one can be skipped.
    map->SetUpTrainingWindow(2);
    EXPECT_FALSE(map->window.startShown);
    map->PressedStartTraining();
    EXPECT_TRUE(Dialog(Localized("loc_tit_tutorial_unavailable")));
    Dialog(Localized("loc_tit_tutorial_unavailable"))->Confirm();
    map->SetUpTrainingWindow(1);
    ASSERT_TRUE(map->window.skipLessonShown);
    map->PressedSkipLesson();
    ASSERT_TRUE(Confirm(Localized("loc_tit_tutorial_skiplesson")));
    ASSERT_TRUE(Until([&] { return hub->localPlayer.next_tutorial == 2 && !map->loading; }));
    EXPECT_EQ(ServerRecord().value("next_tutorial", -1), 2);

    // Skipping the rest completes the tutorial; without a deck the faction choice opens.
    map->PressedSkip();
    ASSERT_TRUE(Confirm(Localized("loc_tlt_tutorial_skip")));
    ASSERT_TRUE(Until([&] { return hub->localPlayer.tutorial_completed && !map->loading; }));
    EXPECT_EQ(ServerRecord().value("tutorial_completed", 0), 1);
    TutorialWindow* choice = map->selectFactionWindow;
    ASSERT_TRUE(choice->shown);
    ASSERT_TRUE(Until([&] {
        return choice->starterDeckAnswered == std::array<bool, 4>{true, true, true, true};
    }));
    for (auto& deck : choice->starterDecks) EXPECT_EQ(deck.size(), 20u);

    ASSERT_TRUE(choice->screenFactionSelect) << "the skip's question was the only one";
    choice->OpenFactionIntroduction(3);
    ASSERT_TRUE(Confirm("DAWNLIGHT FACTION"));
    const std::string deckTitle = "DAWNLIGHT STARTER DECK";
    ASSERT_TRUE(DeckDialog(deckTitle));
    EXPECT_EQ(DeckDialog(deckTitle)->cardIds, choice->starterDecks[3]) << "the deck is shown as its cards";
    EXPECT_EQ(hub->localPlayer.first_deck, choice->starterDecks[3]);
    ASSERT_TRUE(AcceptDeck(deckTitle));

    // The unlock: the reward, the lesson screen gone, the main menu with the faction's deck.
    std::string rewardTitle = Localized("loc_tlt_tutorial_reward");
    rewardTitle.replace(rewardTitle.find('*'), 1, "DAWNLIGHT");
    ASSERT_TRUE(Until([&] { return Dialog(rewardTitle) != nullptr; }));
    ASSERT_TRUE(Until([&] { return !LessonScreen() && !hub->selectedDeck.factionCardsID.empty(); }));
    EXPECT_EQ(hub->selectedDeck.factions, Factions::dawnlight);
    EXPECT_EQ(hub->localPlayer.unlocked_decks, std::vector<std::string>{"dawnlight"});
    EXPECT_EQ(ServerRecord().value("unlocked_decks", ""), "dawnlight");
    engine.RunFrames(2);
    EXPECT_NE(GameObject::Find("Deck")->GetComponent<Text>()->text.find("(20 "), std::string::npos)
        << GameObject::Find("Deck")->GetComponent<Text>()->text;

    // "Against the computer" is an ordinary computer match with that deck, whatever lesson came last.
    hub->tutorialNumber = 0;
    hub->localPlayer.cards = lessonDeck;
    emitted.clear();
    engine.FindObjectOfType<UIManagerMainMenu>()->ChangeState(-1);  // the play section
    engine.RunFrames(1);
    GameObject::Find("SingleplayerTab")->GetComponent<Button>()->Press();
    engine.RunFrames(1);
    GameObject::Find("AIButton")->GetComponent<Button>()->Press();
    // The deck chooser lists the deck; a tap validates it with the server, then queues.
    ASSERT_TRUE(Until([&] { return GameObject::Find("DeckObj") != nullptr; }));
    GameObject::Find("DeckObj")->GetComponent<Button>()->Press();
    ASSERT_TRUE(Until([&] { return !RoomRequests().empty(); }));
    ASSERT_EQ(RoomRequests().size(), 1u);
    EXPECT_EQ(RoomRequests().front(),
              std::make_pair(Joined(hub->selectedDeck.factionCardsID), std::string("ai")));
    EXPECT_EQ(hub->tutorialNumber, -1);
    EXPECT_FALSE(TutorialManagerNew::PlayingTutorial(hub->CurrentMatchType(), hub->tutorialNumber));

    // And the next start goes to the main menu without the lessons.
    RestartClient();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
    engine.RunFrames(3);
    EXPECT_EQ(LessonScreen(), nullptr);
    EXPECT_TRUE(RoomRequests().empty());
}

}  // namespace
}  // namespace kyx::test
