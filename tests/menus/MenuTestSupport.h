#pragma once
// A headless engine with the null renderer (1280x720), an event system and the English texts, and
// clicks on UI objects by name through injected pointer events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/account/PlayerData.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx::test {

inline void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4) << what;
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";  // the catalogue
        render.Open({RenderMode::Null, 1280, 720});
        engine.AddSystem(&events);
        engine.AddSystem(&render);
        GameObject* texts = GameObject::Create("LocalizationManager");
        GameObject::DontDestroyOnLoad(texts);
        texts->AddComponent<LocalizationManager>()->LoadLocalization(Languages::english);
    }
    void TearDown() override {
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&events);
        Resources::SetRoot("");
    }

    // The screen pixel at the middle of a UI object.
    static Vector2 ScreenCenter(GameObject* object) {
        RectTransform* rect = RectTransform::Of(object);
        Rect r = rect->CanvasRect();
        return rect->canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
    }
    // A press and release on the object, as a mouse makes it, and the frame that delivers them.
    void Click(GameObject* object) {
        ASSERT_NE(object, nullptr);
        Vector2 at = ScreenCenter(object);
        events.InjectPointerMove(at);
        events.InjectClick(at);
        engine.RunFrames(1);
    }
    // The first active object of that name under root (or anywhere).
    static GameObject* Named(const std::string& name, GameObject* root = nullptr) {
        return root ? root->FindChild(name) : GameObject::Find(name);
    }

    Engine engine;
    EventSystem events;
    RenderSystem render;
};

}  // namespace kyx::test
