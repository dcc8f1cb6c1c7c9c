// The lesson map's rules and the scene objects of the older animated tutorial scenes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/lessons/LessonMap.h"
#include "src/lessons/TutorialScenes.h"

namespace {

using kyx::GameObject;
using kyx::LessonMap;
using kyx::LessonProgressState;
using kyx::LessonStartChoice;

// Pins down the lesson map's decisions and the timing and scripts of the older tutorial scenes.
// The map tests pass a progress state to LessonMap and compare the returned looks row by row, so
// they need no engine or scene. The scene tests build their UI objects in code, wire them into a
// component, advance the engine by ticks or frames and read the same objects back. The engine has
// to exist before those objects are created. The driver's hooks are lambdas that answer from local
// variables or record their calls, so no scene is really loaded.
TEST(LessonMap, TheMapFollowsTheProgress) {
    struct Case {
        LessonProgressState progress;
        int lesson;
        bool locked, next, passed, startShown, skipLessonShown;
        LessonStartChoice start;
    };
    // The locked look and the start choice are separate answers: with the tutorial completed and
    // next lesson 2, lesson 3 still looks locked, yet its start button is shown and the choice is
    // Start.
    const std::vector<Case> cases{
        // Next lesson 2: 1 passed (a replay asks first), 2 playable and skippable, 3 locked.
        {{2, false, false}, 1, false, false, true, true, false, LessonStartChoice::ConfirmReplay},
        {{2, false, false}, 2, false, true, false, true, true, LessonStartChoice::Start},
        {{2, false, false}, 3, true, false, false, false, false, LessonStartChoice::Unavailable},
        // A completed tutorial opens every lesson and skips none.
        {{2, true, true}, 3, true, false, false, true, false, LessonStartChoice::Start},
        {{5, true, true}, 1, false, false, true, true, false, LessonStartChoice::Start},
    };
    for (const Case& c : cases) {
        // The trace adds the row's progress and lesson to a failure in this pass. The checks are
        // EXPECTs, so one wrong row does not hide the rows after it.
        SCOPED_TRACE("next " + std::to_string(c.progress.nextTutorial) + " completed " +
                     std::to_string(c.progress.tutorialCompleted) + " lesson " + std::to_string(c.lesson));
        kyx::LessonButtonLook button = LessonMap::ButtonLook(c.lesson, c.progress);
        EXPECT_EQ(button.locked, c.locked);
        EXPECT_EQ(button.next, c.next);
        EXPECT_EQ(button.passed, c.passed);
        EXPECT_FLOAT_EQ(button.scale, c.next ? 1.2f : 1.0f);
        kyx::LessonWindowLook window = LessonMap::WindowLook(c.lesson, c.progress);
        EXPECT_EQ(window.startShown, c.startShown);
        EXPECT_EQ(window.skipLessonShown, c.skipLessonShown);
        EXPECT_EQ(LessonMap::StartChoice(c.lesson, c.progress), c.start);
    }
}

TEST(LessonMap, TheScreenOffersSkipCloseOrTheFactionChoice) {
    struct Case {
        LessonProgressState progress;
        bool intro, skip, close, factionChoice;
    };
    // Completion alone does not bring the close button: the last row is completed too, but with
    // its third flag unset it gets the faction choice instead.
    const std::vector<Case> cases{
        {{1, false, false}, true, true, false, false},  // back from lesson 0: the intro text
        {{3, false, true}, false, true, false, false},  // an open tutorial can be skipped
        {{5, true, true}, false, false, true, false},   // done with a deck: back to the menu
        {{1, true, false}, false, false, false, true},  // done without a deck: the faction choice
    };
    for (const Case& c : cases) {
        kyx::LessonScreenLook look = LessonMap::ScreenLook(c.progress);
        EXPECT_EQ(look.introShown, c.intro) << c.progress.nextTutorial;
        EXPECT_EQ(look.skipShown, c.skip) << c.progress.nextTutorial;
        EXPECT_EQ(look.closeShown, c.close) << c.progress.nextTutorial;
        EXPECT_EQ(look.openFactionChoice, c.factionChoice) << c.progress.nextTutorial;
    }
}

TEST(LessonMap, ALessonPlaysItsOwnDeckOrTheFixedFourCards) {
    kyx::TutorialLevel level;
    EXPECT_EQ(LessonMap::LessonDeck(&level),
              (std::vector<std::string>{"01-1-012", "01-2-009", "01-3-006", "01-4-020"}));
    // The flag switches where the deck comes from. The override's list then comes back entry for
    // entry: two entries stay two and are not filled up to four.
    level.hasPlayerDeckOverride = true;
    level.playerDeckOverride.factionDeck = {"02-1-002", ""};
    EXPECT_EQ(LessonMap::LessonDeck(&level), (std::vector<std::string>{"02-1-002", ""}));
    level.creditsReward = 150;
    level.minutes = 4;
    // The star in each text gives way to the level's number, 150 for the reward and 4 for the
    // time. The expected string also fixes the two leading line breaks, the one size tag and the
    // colour tag before each line.
    EXPECT_EQ(LessonMap::RewardAndTime("Reward: * credits", "Time: * minutes", level),
              "\n\n<size=80%><color=#C4DD46>Reward: 150 credits\n<color=#D8574C>Time: 4 minutes");
}

// ---- The older tutorial scenes

struct Banner {
    // Wires the banner by hand as a scene would, with an image, a text and six sprites, and leaves
    // it inactive so that a test can see YourTurnSprt switch it on.
    Banner() {
        GameObject* canvas = &kyx::UIFactory::CreateCanvas("Canvas")->gameObject();
        GameObject* object = GameObject::Create("YourTurn", canvas);
        banner = object->AddComponent<kyx::TutorialTurnAnimation>();
        banner->yourTurnImg = kyx::UIFactory::CreateImage(object, "Image", kyx::Color::White(), {});
        banner->YourTurnText = kyx::UIFactory::CreateText(object, "Text", "", 30, {});
        // Six separate sprite objects, because SpriteIndex tells them apart by pointer alone.
        for (int i = 0; i < 6; ++i) banner->yourTurnSpr.push_back(std::make_shared<kyx::Sprite>());
        object->SetActive(false);
    }
    // Gives the position of the sprite now on the image, or -1 when the image holds none of the
    // six.
    int SpriteIndex() const {
        for (size_t i = 0; i < banner->yourTurnSpr.size(); ++i)
            if (banner->yourTurnImg->sprite == banner->yourTurnSpr[i]) return int(i);
        return -1;
    }
    // As a member, the engine is built before the constructor body creates its first object.
    kyx::Engine engine;
    kyx::TutorialTurnAnimation* banner = nullptr;
};

// The sprite changes every 3 ticks on the way in, reaching index 5 at tick 15, holds there through
// tick 89, and steps back down from tick 90: 4 at 90, 2 at 96, 0 at 102. The marks sit on both
// sides of the turning point, so a shift of one tick shows up.
TEST(TutorialScenes, TheTurnBannerStepsItsSpritesOnTicksAndLasts102) {
    Banner b;
    b.banner->YourTurnSprt("Your Turn");
    ASSERT_TRUE(b.banner->gameObject().activeSelf());
    EXPECT_EQ(b.SpriteIndex(), 0);
    EXPECT_FALSE(b.banner->YourTurnText->gameObject().activeSelf());
    // tick -> sprite, text shown
    const std::vector<std::tuple<int, int, bool>> marks{{3, 1, false},  {6, 2, true},  {15, 5, true},
                                                        {89, 5, true},  {90, 4, true}, {96, 2, false},
                                                        {101, 1, false}};
    int ticks = 0;
    for (auto [at, sprite, text] : marks) {
        // Marks count from the start of the banner, so only the difference is run: from 89 to 90
        // that is a single tick.
        b.engine.RunTicks(at - ticks);
        ticks = at;
        EXPECT_EQ(b.SpriteIndex(), sprite) << "tick " << at;
        EXPECT_EQ(b.banner->YourTurnText->gameObject().activeSelf(), text) << "tick " << at;
    }
    EXPECT_TRUE(b.banner->gameObject().activeSelf());
    // The loop ended at tick 101 with the banner still active; this tick is the 102nd.
    b.engine.RunTicks(1);
    EXPECT_EQ(b.SpriteIndex(), 0);
    EXPECT_FALSE(b.banner->gameObject().activeSelf()) << "gone after 34 frames of 3 ticks";
    EXPECT_FALSE(b.banner->yourTurnImg->enabled());
}

TEST(TutorialScenes, TheBannerFontSizeFollowsTheTextLength) {
    Banner b;
    // 30 is none of the sizes expected below, so the first row can pass only if the call sets the
    // size.
    b.banner->YourTurnText->fontSize = 30;
    for (auto [text, size] : std::vector<std::pair<std::string, float>>{{"Your Turn", 43},
                                                                        {"twelve chars", 35},
                                                                        {std::string(24, 'x'), 25},
                                                                        {std::string(25, 'x'), 25}}) {
        b.banner->YourTurnSprt(text);
        EXPECT_EQ(b.banner->YourTurnText->fontSize, size) << text.size() << " characters";
    }
    // In the loop the 25-character text followed one that had left the size at 25, which cannot
    // tell "set to 25" from "left alone". Starting again from 30 separates the two.
    b.banner->YourTurnText->fontSize = 30;
    b.banner->YourTurnSprt(std::string(25, 'x'));
    EXPECT_EQ(b.banner->YourTurnText->fontSize, 30) << "a longer text keeps the size it had";
}

TEST(TutorialScenes, TheDriverWaitsForTheBundlesThenStartsAndScriptsItsScores) {
    kyx::Engine engine;
    GameObject* canvas = &kyx::UIFactory::CreateCanvas("Canvas")->gameObject();
    bool downloading = true;
    GameObject* object = GameObject::Create("TutorialAnimatorController");
    // The object stays inactive while its hooks and UI objects are set, so the driver finds them
    // in place when it is activated.
    object->SetActive(false);
    auto* driver = object->AddComponent<kyx::TutorialAnimatorController>();
    // Captured by reference: changing the local variable later is what ends the wait.
    driver->downloading = [&] { return downloading; };
    driver->waitingForDownloadUI = GameObject::Create("Waiting");
    driver->tapToContinue = GameObject::Create("Tap");
    driver->p1Score = kyx::UIFactory::CreateText(canvas, "P1", "", 20, {});
    driver->p2Score = kyx::UIFactory::CreateText(canvas, "P2", "", 20, {});
    std::vector<std::string> loaded;
    std::vector<bool> completed;
    driver->loadScene = [&](const std::string& scene) { loaded.push_back(scene); };
    driver->completeTutorial = [&](bool advanced) { completed.push_back(advanced); };
    bool backToMenu = false;
    driver->goBackToMenuAfterTutorial = [&] { return backToMenu; };
    object->SetActive(true);
    engine.RunFrames(5);
    EXPECT_TRUE(driver->animator.triggers.empty()) << "held while the bundles download";
    EXPECT_TRUE(driver->waitingForDownloadUI->activeSelf());
    downloading = false;
    engine.RunFrames(2);
    EXPECT_EQ(driver->animator.triggers.count("StartTutorial"), 1u);
    EXPECT_FALSE(driver->waitingForDownloadUI->activeSelf());

    std::vector<std::string> p1;
    // The score is scripted call by call and can fall, from 21 to 15; the sixth call leaves 15
    // standing.
    for (int i = 0; i < 6; ++i) {
        driver->UpdateP1Score();
        p1.push_back(driver->p1Score->text);
    }
    EXPECT_EQ(p1, (std::vector<std::string>{"5", "7", "13", "21", "15", "15"}));
    for (int i = 0; i < 4; ++i) driver->UpdateP2Score();
    EXPECT_EQ(driver->p2Score->text, "13");
    EXPECT_EQ(driver->p2ScoreIncrease, 4) << "the counter grows past the script";

    // Pausing stops the animator through its speed and shows the tap prompt; continuing undoes
    // both.
    driver->PauseAnim();
    EXPECT_EQ(driver->animator.speed, 0);
    EXPECT_TRUE(driver->tapToContinue->activeSelf());
    driver->ContinueAnim();
    EXPECT_EQ(driver->animator.speed, 1);
    EXPECT_FALSE(driver->tapToContinue->activeSelf());

    // Both endings report through one hook, and its argument tells them apart: false for the basic
    // tutorial, true for the advanced one.
    driver->CompleteBasicTutorial();
    driver->CompleteAdvancedTutorial();
    EXPECT_EQ(completed, (std::vector<bool>{false, true}));
    // The same call picks its scene by the hook's answer at that moment: "Tutorial" while it is
    // false, "MainMenuNew" once it is true.
    driver->ContinueToTutorialMenu();
    backToMenu = true;
    driver->ContinueToTutorialMenu();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Tutorial", "MainMenuNew"}));
}

}  // namespace
