#pragma once
// A headless engine with the null renderer (1280x720) and an event system, and a canvas at 1:1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace kyx::test {

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        render.Open({RenderMode::Null, 1280, 720});
        engine.AddSystem(&events);
        engine.AddSystem(&render);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
    }
    void TearDown() override {
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&events);
    }

    // A rectangle anchored at the canvas's bottom-left corner: x, y of its bottom-left, w, h.
    RectTransform* Box(const char* name, Rect r, GameObject* parent = nullptr, bool image = true) {
        GameObject* o = GameObject::Create(name, parent ? parent : canvasObject);
        auto* rt = RectTransform::Of(o);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        if (image) o->AddComponent<Image>();
        return rt;
    }
    // Screen pixel (y down) of a canvas point.
    static Vector2 Screen(float x, float y) { return {x, 720 - y}; }

    Engine engine;
    EventSystem events;
    RenderSystem render;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace kyx::test
