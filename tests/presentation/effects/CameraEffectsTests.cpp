/*
 * Runs the camera effects in small hand-built scenes: the viewport fit, the zoom levels, the shake
 * and the drag tilt. Each test makes its own Engine first, since the objects it creates live
 * there, then steps time with RunFrames or RunFor and reads the transforms or the camera back.
 * Values a component takes as its starting state are set before the frames that follow, so the
 * order of set-up and stepping matters throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Selectable.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/services/settings/SettingsManager.h"

using namespace kyx;

namespace {

// The viewport is the largest centred 1:2 area. On 1080x2400 the full width needs 2160 of 2400
// pixels, 0.9 of the height, which leaves 0.05 above and below. On 1080x1920 the height is the
// limit: 960 of 1080 pixels is 1 / 1.125 of the width, with the rest split between the two sides.
TEST(CameraEffectsTest, TheEffectCameraGetsACentredViewportOfHalfAsWideAsHighPixels) {
    struct Case {
        int width, height;
        Rect viewport;
    };
    for (const Case& c : {Case{1080, 2400, {0, 0.05f, 1, 0.9f}},
                          Case{1080, 1920, {(1 - 1 / 1.125f) / 2, 0, 1 / 1.125f, 1}}}) {
        Engine engine;
        RenderSystem render;
        ASSERT_TRUE(render.Open({RenderMode::Null, c.width, c.height}));
        GameObject* o = GameObject::Create("EffectCamera");
        auto* camera = o->AddComponent<Camera>();
        o->AddComponent<EffectCamera>();
        engine.RunFrames(1);
        EXPECT_NEAR(camera->viewport.x, c.viewport.x, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(camera->viewport.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(camera->viewport.width, c.viewport.width, 1e-4f);
        EXPECT_NEAR(camera->viewport.height, c.viewport.height, 1e-4f);
        const Rect px = camera->PixelRect();
        EXPECT_NEAR(px.height / px.width, 2, 0.01f);
    }
}

TEST(CameraEffectsTest, ZoomLevelsEaseTheRigAndViewAndSwitchingTheSettingOffLeavesThemWhereTheyAre) {
    Engine engine;
    auto* settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    engine.RunFrames(1);  // the stored settings are loaded
    // Set only after the frame above, because loading the stored settings could otherwise
    // overwrite it.
    settings->zoomOptions = true;
    GameObject* rig = GameObject::Create("CameraRig");
    auto* zoom = rig->AddComponent<ZoomController>();
    zoom->cameras = {GameObject::Create("Main Camera", rig)->AddComponent<Camera>()};
    zoom->zoomLevels[2].cameraPosition = {0, -10, 5};
    zoom->zoomLevels[2].cameraFOV = 40;
    Button* button = GameObject::Create("Zoom2")->AddComponent<Button>();
    zoom->buttons = {button};
    int marker = -1;
    zoom->indicator = [&](int point) { marker = point; };
    // A level past the end is brought back to the last one, so asking for 7 selects 2, and the
    // indicator hears 2 as well.
    zoom->ChangeZoomLevel(7);
    EXPECT_EQ(zoom->currentZoomLevel, 2);
    EXPECT_EQ(marker, 2);
    engine.RunFor(3);
    EXPECT_NEAR(rig->transform().localPosition.y, -10, 0.01f);
    EXPECT_NEAR(zoom->ViewScale(), OrthographicScaleForFieldOfView(40), 1e-3f);
    EXPECT_LT(zoom->ViewScale(), 1);
    EXPECT_TRUE(button->interactable);

    zoom->ChangeZoomLevel(0);
    // Too short for the ease to finish, so the rig stands between two levels when the setting goes
    // off. The level already reads 0, as it changes with the call and not on arrival.
    engine.RunFor(0.1);
    const Vector3 halfway = rig->transform().localPosition;
    const float view = zoom->ViewScale();
    settings->zoomOptions = false;
    engine.RunFor(1);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(zoom->currentZoomLevel, 0);
    EXPECT_EQ(rig->transform().localPosition, halfway);
    EXPECT_EQ(zoom->ViewScale(), view);
}

TEST(CameraEffectsTest, AShakeMovesTheEnabledAxesForItsTimeIgnoresASecondAskAndComesBackToRest) {
    Engine engine;
    GameObject* o = GameObject::Create("Shaken");
    o->transform().localPosition = {1, 2, 3};
    auto* shaker = o->AddComponent<Shaker>();
    shaker->shakeZ = false;
    engine.RunFrames(1);
    shaker->StartShaking(0.5f);
    engine.RunFor(0.2);
    // The first shake ends at 0.5 s. The checks after the next wait fall at 0.6 s, long before
    // this one would have ended at 5.2 s.
    shaker->StartShaking(5);  // ignored, its time too
    const Vector3 at = o->transform().localPosition;
    // Both enabled axes carry the same offset from rest.
    EXPECT_NEAR(at.x - 1, at.y - 2, 1e-5f);
    EXPECT_NE(at.x, 1);
    EXPECT_EQ(at.z, 3);
    engine.RunFor(0.4);
    EXPECT_FALSE(shaker->shaking);
    EXPECT_EQ(o->transform().localPosition, (Vector3{1, 2, 3}));
}

TEST(CameraEffectsTest, ADragRotatorKeepsThePlacedRotationAsItsRestAndSpringsBackToIt) {
    Engine engine;
    GameObject* o = GameObject::Create("Tilted");
    // Placed before the component's first frame, which takes this rotation as the rest to return
    // to.
    o->transform().localEulerAngles = {10, 20, 30};
    auto* rotator = o->AddComponent<DragRotator>();
    rotator->m_info.m_PitchInfo = {5, -20, 20, 1};
    rotator->m_info.m_RollInfo = {5, -20, 20, 1};
    engine.RunFrames(1);
    o->transform().localPosition = {2, 1, 0};
    engine.RunFrames(1);
    EXPECT_GT(o->transform().localEulerAngles.x, 10);  // pitched up by the rise
    EXPECT_LT(o->transform().localEulerAngles.y, 20);  // rolled by the move right
    engine.RunFor(2);
    EXPECT_NEAR(o->transform().localEulerAngles.x, 10, 0.01f);
    EXPECT_NEAR(o->transform().localEulerAngles.y, 20, 0.01f);
    EXPECT_EQ(o->transform().localEulerAngles.z, 30);
}

}  // namespace
