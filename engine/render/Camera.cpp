/*
 * Picks the camera to view the world with and converts between world units and screen pixels. Both
 * conversions start from the camera's pixel rectangle and its pixels per unit, so one undoes the
 * other in x and y, while z comes back as 0.
 */
#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace kyx {

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The cameras of active objects in the tree's order, gathered again when the tree changes;
    // their depths may change any time.
    static std::vector<Camera*> cameras;
    static uint64_t revision = ~uint64_t{0};
    if (revision != Engine::hierarchyRevision()) {
        cameras.clear();
        auto visit = [&](auto&& self, GameObject& o) -> void {
            // An inactive object ends the descent, so cameras below it are left out too.
            if (!o.activeInHierarchy()) return;
            if (auto* c = o.GetComponent<Camera>()) cameras.push_back(c);
            for (auto& child : o.children()) self(self, *child);
        };
        for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
            for (auto& root : scene->roots()) visit(visit, *root);
        revision = Engine::hierarchyRevision();
    }
    Camera* best = nullptr;
    // Equal depths keep the camera gathered first, and the active scene comes before the
    // persistent one.
    for (Camera* c : cameras)
        if (c->enabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The viewport counts y from the bottom, the result from the top: {0, 0.5, 1, 0.5} on 800x600
    // gives y 0 and height 300, the upper half.
    return {viewport.x * w, (1 - viewport.y - viewport.height) * h, viewport.width * w, viewport.height * h};
}

float Camera::PixelsPerUnit() const {
    // Size 5 in a view 600 pixels high gives 600 / 10 = 60.
    return orthographicSize > 0 ? PixelRect().height / (2 * orthographicSize) : 1;
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    Rect px = PixelRect();
    Vector3 eye = const_cast<Camera*>(this)->transform().position();
    float k = PixelsPerUnit();
    return {px.x + px.width / 2 + (world.x - eye.x) * k, px.y + px.height / 2 - (world.y - eye.y) * k};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    Rect px = PixelRect();
    Vector3 eye = const_cast<Camera*>(this)->transform().position();
    float k = PixelsPerUnit();
    return {eye.x + (screen.x - px.x - px.width / 2) / k, eye.y - (screen.y - px.y - px.height / 2) / k, 0};
}

}  // namespace kyx
