// The main menu's controller on a small menu of its own: the lesson screen on first visits, the
// selector marker's moves and stop, the pack opener's state, and the play button's looks.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx::test {
namespace {

// Drives UIManagerMainMenu through its own calls and reads back what it changed. The fixture puts
// five panels, their five entries, a marker, a play panel and a play button on one canvas, and
// adds a PlayerData that counts as past the lessons. The first test only starts the menu; the
// others run a frame first, then change state and run ticks for the marker or frames for the
// button. The state number ties the parts together: 2 means panels[2] and the shop's entry, -1 the
// play section.
class MainMenuShell : public MenuTest {
  protected:
    void SetUp() override {
        // The base goes first because it sets PlayerData's data folder and loads the texts before
        // the objects below are created.
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.tutorial_completed = true;
        hub->localPlayer.unlocked_decks = {"razorcorp"};
        GameObject* canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        menu = canvas->AddComponent<UIManagerMainMenu>();
        // Notes each call by its argument, so the string tells both how often the screen was asked
        // for and in which way; empty means never.
        menu->tutorialMenuCanvasPF = [this](bool fast) {
            lessonScreens += fast ? "fast " : "slow ";
            return nullptr;
        };
        // The push order gives the state numbers: Home 0, Collection 1, Shop 2, Profile 3,
        // Syndicate 4.
        for (const char* name : {"Home", "Collection", "Shop", "Profile", "Syndicate"})
            menu->panels.push_back(&UIFactory::CreateRect(canvas, name, {})->gameObject());
        menu->playPanel = &UIFactory::CreateRect(canvas, "PlaySection", {})->gameObject();
        auto entry = [&](const char* name, float x) {
            return UIFactory::CreateRect(canvas, name, {{0.5f, 1}, {x, -40}, {100, 40}});
        };
        menu->homeTxt = entry("Home", -300);
        menu->collectionTxt = entry("Collection", -100);
        menu->shopTxt = entry("Shop", 0);
        menu->profileTxt = entry("Profile", 100);
        menu->syndicateTxt = entry("Syndicate", 300);
        // The marker begins at Home's x, -300, the leftmost entry, so a move towards another entry
        // raises its x.
        menu->selectorIndicator = UIFactory::CreateRect(canvas, "Marker", {{0.5f, 1}, {-300, -70}, {100, 4}});
        Button* play = UIFactory::CreateButton(canvas, "PlayButton", "", {{0.5f, 0.5f}, {}, {300, 60}});
        BindKey(play->gameObject().GetComponentInChildren<Text>(), "loc_but_home_play");
        play->gameObject().AddComponent<Outline>()->effectColor = {1, 0.8f, 0, 1};
        menu->playButton = play->gameObject().AddComponent<PlayButton>();
    }
    float MarkerX() const { return menu->selectorIndicator->anchoredPosition.x; }
    PlayerData* hub = nullptr;
    UIManagerMainMenu* menu = nullptr;
    std::string lessonScreens;
};

// tutorial_completed stays true here, so the emptied deck list alone brings the screen up, once in
// the one frame.
TEST_F(MainMenuShell, TheLessonScreenComesFirstWhileNoDeckIsUnlockedEvenAfterTheLessons) {
    hub->localPlayer.unlocked_decks.clear();
    engine.RunFrames(1);
    EXPECT_EQ(lessonScreens, "fast ");
}

TEST_F(MainMenuShell, TheMarkerSlidesUnderItsAreaAndStopsAfterAHundredTicks) {
    engine.RunFrames(1);
    EXPECT_EQ(lessonScreens, "");
    menu->ChangeState(1);
    engine.RunTicks(1);
    EXPECT_TRUE(menu->collectionCurrent);
    EXPECT_FALSE(menu->profileCurrent || menu->syndicateCurrent);
    EXPECT_GT(MarkerX(), -300);
    menu->collectionTxt->anchoredPosition.x = 500;  // far off: it cannot arrive in time
    // One tick has already run since ChangeState, so these 99 complete the hundred.
    engine.RunTicks(99);
    const float stopped = MarkerX();
    EXPECT_LT(stopped, 500);
    engine.RunTicks(20);
    EXPECT_FLOAT_EQ(MarkerX(), stopped) << "still after 100 ticks";
}

// The opener uses the syndicate's state 4, so the state before it has to be kept: the marker goes
// from 0 to 300 and back to 0.
TEST_F(MainMenuShell, ThePackOpenerTakesTheSyndicateEntryAndGivesBackItsPanelsStateAndEntry) {
    engine.RunFrames(1);
    menu->ChangeState(2);
    engine.RunTicks(5);
    menu->OpenPackOpener();
    engine.RunTicks(50);
    EXPECT_EQ(menu->state, 4);
    EXPECT_TRUE(menu->syndicateCurrent);
    EXPECT_NEAR(MarkerX(), 300, 1);
    menu->ClosePackOpener();
    engine.RunTicks(50);
    EXPECT_EQ(menu->state, 2);
    EXPECT_NEAR(MarkerX(), 0, 1) << "back under the shop's entry";
    EXPECT_FALSE(menu->syndicateCurrent);
    EXPECT_TRUE(menu->panels[2]->activeSelf());
}

TEST_F(MainMenuShell, ThePlayButtonsLooksAndTheQueueTitleAcrossPanelChanges) {
    auto* link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
    engine.RunFrames(2);
    Text* title = menu->playButton->gameObject().GetComponentInChildren<Text>();
    EXPECT_EQ(title->text, Localized("loc_but_home_play"));
    menu->ChangeState(-1);
    engine.RunFrames(1);
    EXPECT_FALSE(menu->playButton->relatedButton->interactable) << "inverted and dead in the play section";
    EXPECT_TRUE(menu->playPanel->activeSelf());
    link->isInMatchmaking = true;  // the deck choice entered the queue
    menu->playButton->playButtonState = PlayButtonState::inQueue;
    menu->ChangeState(3);
    engine.RunFrames(1);
    EXPECT_EQ(menu->playButton->playButtonState, PlayButtonState::inQueue);
    EXPECT_EQ(title->text, Localized("loc_txt_queue_title"));
    // Only the link's flag is cleared. The button's state is not touched here, so the returning
    // play title shows that the panel change looks at the link again.
    link->isInMatchmaking = false;
    menu->ChangeState(0);
    engine.RunFrames(1);
    EXPECT_EQ(title->text, Localized("loc_but_home_play"));
    EXPECT_TRUE(menu->playButton->relatedButton->interactable);
}

}  // namespace
}  // namespace kyx::test
