// Scene changes behind the loading overlay, the intro video and its skip, and the layout fixers.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/video/VideoPlayer.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/scenes/LayoutFixers.h"
#include "src/services/scenes/SceneLoader.h"
#include "src/services/scenes/TrailerController.h"

namespace kyx::test {
namespace {

// Each registered scene does nothing but append its name to built, which turns the order of scene
// loads into something a test can compare. SetUp loads Start, so that name comes first in every
// list.
class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        // name is captured by value, since the loop variable is gone when the scene is built
        // later; the string literal it points to stays valid.
        for (const char* name : {"EmptyScene", "Login", "OnlineMatch", "Start"})
            engine.RegisterScene(name, [this, name](Scene&) { built.push_back(name); });
        engine.LoadScene("Start");
    }
    Engine engine;
    std::vector<std::string> built;
};

// ---- scene loader

TEST_F(Scenes, AComputerMatchPassesTheWaitForBothPlayersAtOnce) {
    GameObject* object = GameObject::Create("SceneLoader");
    // The overlay has to be in place before the loader is added, because the loader's child is
    // checked right afterwards, with no frame in between.
    GameObject::Create("Overlay", object)->AddComponent<CanvasGroup>();
    auto* loader = object->AddComponent<SceneLoader>();
    ASSERT_NE(loader->child, nullptr);
    EXPECT_FALSE(loader->child->activeSelf());
    GameObject* pivot = GameObject::Create("SuperPivot");
    int marked = 0, checks = 0;
    // The hooks stand in for the match server, and the counters show how often each one is called.
    loader->hooks.markLocalPlayerLoaded = [&] { ++marked; };
    loader->hooks.bothPlayersLoaded = [&] {
        ++checks;
        return true;
    };
    loader->scene = "OnlineMatch";
    loader->ChangeScene();
    loader->ChangeScene();  // ignored while the load runs
    EXPECT_TRUE(loader->loadingMatch);
    EXPECT_TRUE(loader->child->activeSelf());
    // Long enough for the overlay to fade in, so the old content is hidden only when nobody can
    // see it vanish.
    engine.RunFor(1.1);
    EXPECT_FALSE(pivot->activeSelf()) << "hidden once the overlay is opaque";
    EXPECT_TRUE(engine.RunUntil([&] { return !loader->loadingMatch; }, 5));
    // EmptyScene is loaded between the old scene and the new one. A second load started by the
    // repeated ChangeScene would add further names here.
    EXPECT_EQ(built, (std::vector<std::string>{"Start", "EmptyScene", "OnlineMatch"}));
    EXPECT_EQ(marked, 1);
    // The hook answers true the first time, so the loader must not ask again.
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(loader->child->activeSelf());
    EXPECT_FLOAT_EQ(loader->group->alpha, 0);
}

TEST_F(Scenes, TheLoaderWaitsForTheOtherPlayerAndCopesWithoutSuperPivot) {
    // This loader has no overlay child, there is no SuperPivot, and markLocalPlayerLoaded is left
    // unset; the load has to get through without any of them.
    auto* loader = GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    bool otherLoaded = false;
    loader->hooks.bothPlayersLoaded = [&] { return otherLoaded; };
    loader->scene = "OnlineMatch";
    loader->ChangeScene();
    // Well past the time the fade takes, yet the loader stays in EmptyScene: the match scene is
    // entered only after the hook reports both players.
    engine.RunFor(4);
    EXPECT_TRUE(loader->loadingMatch);
    EXPECT_EQ(engine.activeSceneName(), "EmptyScene");
    otherLoaded = true;
    EXPECT_TRUE(engine.RunUntil([&] { return !loader->loadingMatch; }, 2));
    EXPECT_EQ(engine.activeSceneName(), "OnlineMatch");
}

// ---- intro video

class Intro : public Scenes {
  protected:
    // The trailer's fields are filled in after AddComponent, so a test must run its first frame
    // only after calling this. The hint starts hidden, which lets a test see the first tap reveal
    // it.
    TrailerController* Build() {
        GameObject* object = GameObject::Create("Trailer");
        video = object->AddComponent<VideoPlayer>();
        video->clip = "video/intro";
        hint = GameObject::Create("Hint");
        hint->SetActive(false);
        auto* trailer = object->AddComponent<TrailerController>();
        trailer->video = video;
        trailer->txtPressAgain = hint;
        return trailer;
    }
    VideoPlayer* video = nullptr;
    GameObject* hint = nullptr;
};

TEST_F(Intro, TheFirstStartPlaysTheVideoToItsEndThenTheLogin) {
    auto* trailer = Build();
    // The store has no Trailer key yet, which is what makes this a first start.
    engine.RunFrames(1);
    EXPECT_TRUE(trailer->playingTrailer);
    EXPECT_TRUE(video->isPlaying());
    int frames = 0;
    // The count is taken at the moment the video ends, while the player still exists; the login
    // scene replaces it right after.
    video->AddEndHandler([&](VideoPlayer& v) { frames = v.framesShown(); });
    EXPECT_TRUE(engine.RunUntil([&] { return engine.activeSceneName() == "Login"; }, 6));
    // Full playback would be about 24 * 4 = 96 pictures, so 60 leaves room for a machine that
    // drops some.
    EXPECT_GT(frames, 60) << "about 24 pictures a second for 4 seconds";
    EXPECT_TRUE(engine.store().HasKey("Trailer"));
}

TEST_F(Intro, TwoTapsWithin1_5SecondsSkipButTapsFurtherApartOnlyShowTheHint) {
    auto* trailer = Build();
    engine.RunFrames(1);
    trailer->ButtonPressed();
    EXPECT_TRUE(hint->activeSelf());
    // 1.6 seconds is just past the 1.5 second window, so the hint goes away and the first tap no
    // longer counts.
    engine.RunFor(1.6);
    EXPECT_FALSE(hint->activeSelf());
    trailer->ButtonPressed();  // a first tap again
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(engine.store().HasKey("Trailer"));
    // Only 1.0 second after the new first tap, so the next one falls inside the window and skips.
    engine.RunFor(1.0);
    EXPECT_TRUE(video->isPlaying());
    trailer->ButtonPressed();  // outside a frame the login replaces the scene at once
    EXPECT_TRUE(engine.store().HasKey("Trailer"));
    EXPECT_EQ(engine.activeSceneName(), "Login");
}

TEST_F(Intro, ALaterStartWaitsOnlyWhileBundleTransfersRun) {
    // The key that a finished or skipped intro leaves behind; with it set, the video is not played
    // again.
    engine.store().SetInt("Trailer", 1);
    auto* manager = GameObject::Create("Bundles")->AddComponent<AssetBundleManager>();
    // Set before the first frame, so the trailer finds a transfer running and has to stay in Start
    // until the flag is cleared.
    manager->alreadyStartedDownload = true;
    auto* trailer = Build();
    engine.RunFrames(5);
    EXPECT_FALSE(trailer->playingTrailer);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_EQ(engine.activeSceneName(), "Start");
    manager->alreadyStartedDownload = false;
    engine.RunFrames(2);
    EXPECT_EQ(engine.activeSceneName(), "Login");
}

// ---- layout fixers

// Sets the main camera's aspect through its viewport on the 1280 x 720 headless screen (so that
// width / height comes out as the float value itself).
void SetAspect(Camera& camera, float aspect) {
    // The viewport is a fraction of the screen, so the width comes to aspect * 720 pixels over a
    // height of 720. For 1.33 the fraction is about 0.748, or 957.6 pixels. For 2.1 it is about
    // 1.18, wider than the screen, so the ratio depends on the viewport not being clamped.
    camera.viewport = Rect{0, 0, aspect * 720.0f / 1280.0f, 1};
}

TEST_F(Scenes, AspectFixersPickByTheMainCamerasAspect) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // The two fixers switch at different ratios. The scaler leaves its 4:3 size between 1.33 and
    // 1.4 and takes the wide one between 1.8 and 2.1. The pivot changes between 1.4 and 1.5 and
    // again between 1.5 and 1.7. With no wide size set, 2.1 leaves the scaler at its starting (1,
    // 1).
    struct Case {
        float aspect;
        Vector2 resolution;  // with rMore16a9 set
        Vector2 unsetWide;   // with rMore16a9 left at (0, 0)
        Vector2 pivot;
    } cases[] = {
        {1.33f, {800, 600}, {800, 600}, {0, 0}},  {1.4f, {1280, 720}, {1280, 720}, {0, 0}},
        {1.5f, {1280, 720}, {1280, 720}, {2, 2}}, {1.7f, {1280, 720}, {1280, 720}, {1, 1}},
        {1.8f, {1280, 720}, {1280, 720}, {1, 1}}, {2.1f, {1600, 720}, {1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        SetAspect(*camera, c.aspect);
        for (bool wideSet : {true, false}) {
            GameObject* object = GameObject::Create("Canvas");
            RectTransform::Of(object);
            auto* scaler = object->AddComponent<CanvasScaler>();
            // A value that no fixer field holds, so a scaler left alone can be told from one that
            // was set.
            scaler->referenceResolution = {1, 1};
            auto* fixer = object->AddComponent<CanvasScalerFixer>();
            fixer->r4a3 = {800, 600};
            fixer->r16a9 = {1280, 720};
            if (wideSet) fixer->rMore16a9 = {1600, 720};
            auto* pivot = object->AddComponent<FixPivotAspectRatio>();
            pivot->pivot16a9 = {1, 1};
            pivot->pivot16a10 = {2, 2};
            engine.RunFrames(1);
            Vector2 expected = wideSet ? c.resolution : c.unsetWide;
            EXPECT_EQ(scaler->referenceResolution.x, expected.x) << c.aspect << " " << wideSet;
            EXPECT_EQ(scaler->referenceResolution.y, expected.y) << c.aspect << " " << wideSet;
            EXPECT_EQ(RectTransform::Of(object)->pivot.x, c.pivot.x) << c.aspect;
        }
    }
    // Without a main camera neither changes anything.
    GameObject::Destroy(&camera->gameObject());
    // A frame passes before the new objects are made, so their fixers start with no main camera to
    // find.
    engine.RunFrames(1);
    GameObject* object = GameObject::Create("Canvas");
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1, 1};
    // These sizes, and the pivot of 3 below, would show at once if they were applied; instead the
    // scaler keeps 1 and the pivot its own default of 0.5.
    object->AddComponent<CanvasScalerFixer>()->r16a9 = {1280, 720};
    object->AddComponent<FixPivotAspectRatio>()->pivotDefault = {3, 3};
    engine.RunFrames(1);
    EXPECT_EQ(scaler->referenceResolution.x, 1);
    EXPECT_EQ(RectTransform::Of(object)->pivot.x, 0.5f);
}

TEST_F(Scenes, TabMovesToTheNamedNextFieldAndScrollViewsBecomeElastic) {
    EventSystem events;
    engine.AddSystem(&events);
    GameObject* user = GameObject::Create("Username");
    GameObject* password = GameObject::Create("Password");
    auto* nav = GameObject::Create("Nav")->AddComponent<FixNavigation>();
    // Maps the name of the selected object to the one selected next; the two entries form a loop.
    nav->navObjects = {{"Username", password}, {"Password", user}};
    engine.RunFrames(1);
    // Press and release are both queued before a single frame, so that one frame handles the whole
    // keystroke.
    events.InjectKeyDown(Keys::Tab);
    events.InjectKeyUp(Keys::Tab);
    engine.RunFrames(1);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr) << "Tab with nothing selected does nothing";
    events.SetSelectedGameObject(user);
    events.InjectKeyDown(Keys::Tab);
    events.InjectKeyUp(Keys::Tab);
    engine.RunFrames(1);
    EXPECT_EQ(events.currentSelectedGameObject(), password);

    auto* scroll = GameObject::Create("List")->AddComponent<ScrollRect>();
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Added after the type was set to Clamped, so the Elastic found a frame later can only come
    // from this component.
    scroll->gameObject().AddComponent<FixScrollPlatform>();
    engine.RunFrames(1);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Elastic);
    // The event system is a local of this test while the engine belongs to the fixture and lives
    // longer, so it must be taken out before it goes out of scope.
    engine.RemoveSystem(&events);
}

}  // namespace
}  // namespace kyx::test
