#pragma once
// One whole headless client of the program's own main menu as a player meets it in a window: the
// null renderer at a window size, the event system every click and key goes through, the dialog
// templates, the toasts, the settings and the friends panel as the app makes them, logged in
// through its login screen against the stand-in server. A click lands at the middle of what it
// names (or at a point), a key goes to what has the focus.
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <optional>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/MissionsManager.h"
#include "src/community/MissionsPanel.h"
#include "src/community/NotificationManager.h"
#include "src/community/SocialToasts.h"
#include "src/menus/MenuDialogTemplates.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/settings/SettingsManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "tests/integration/social/MenuClient.h"

namespace kyx::test {

struct MenuWindow : MenuClient {
    MenuWindow(const DevServer& server, const std::filesystem::path& folder, int width = 1280,
               int height = 720)
        : MenuClient(server, folder) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        render.Open({RenderMode::Null, width, height});
        engine.AddSystem(&events);
        engine.AddSystem(&render);
        RegisterMenuDialogTemplates();
        NotificationManager::Create()->gameObject().AddComponent<SocialToasts>();
        engine.store().SetInt("Language", static_cast<int>(Languages::english));  // not the machine's
        GameObject* settingsObject = GameObject::Create("Settings");
        GameObject::DontDestroyOnLoad(settingsObject);
        settings = settingsObject->AddComponent<SettingsManager>();
        SettingsPanel::Create(*settings);
        friends = FriendPanelView::Create();  // before the menu, as the app makes it
        BuildMissionsPanel(*GameObject::Create("MissionsManager")->AddComponent<MissionsManager>());
    }
    ~MenuWindow() {
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&events);
    }

    UIManagerMainMenu* Menu() { return engine.FindObjectOfType<UIManagerMainMenu>(); }

    static Vector2 ScreenCenter(GameObject* object) {
        RectTransform* rect = RectTransform::Of(object);
        const Rect r = rect->CanvasRect();
        return rect->canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
    }
    // A press and release as a mouse makes it, and the frame that delivers them.
    void ClickAt(Vector2 at) {
        events.InjectPointerMove(at);
        events.InjectClick(at);
        engine.RunFrames(1);
    }
    bool Click(GameObject* object) {
        if (!object || !object->activeInHierarchy()) return false;
        ClickAt(ScreenCenter(object));
        return true;
    }
    bool Click(const std::string& name) { return Click(GameObject::Find(name)); }
    // As a player clicks: once the pointer at the object's middle reaches it (laid out, nothing
    // fading above it), then the click.
    bool ClickWhenReachable(GameObject* object) {
        auto reachable = [&] {
            if (!object || !object->activeInHierarchy() || RectTransform::Of(object)->CanvasRect().width <= 0)
                return false;
            for (GameObject* hit = events.RaycastTop(ScreenCenter(object)); hit; hit = hit->parent())
                if (hit == object) return true;
            return false;
        };
        return Until(reachable) && Click(object);
    }
    // Where the object is drawn, in window pixels.
    static Rect ScreenRect(GameObject* object) {
        RectTransform* rect = RectTransform::Of(object);
        const Rect r = rect->CanvasRect();
        const Vector2 a = rect->canvas()->CanvasToScreen({r.x, r.y});
        const Vector2 b = rect->canvas()->CanvasToScreen({r.x + r.width, r.y + r.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // Where the object is seen: its window rectangle cut to the lists that clip it (empty when
    // scrolled out of sight).
    static Rect SeenRect(GameObject* object) {
        Rect r = ScreenRect(object);
        for (GameObject* up = object->parent(); up; up = up->parent()) {
            auto* mask = up->GetComponent<RectMask2D>();
            if (!mask || !mask->enabled()) continue;
            const Rect m = ScreenRect(up);
            const float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
            const float x1 = std::min(r.x + r.width, m.x + m.width),
                        y1 = std::min(r.y + r.height, m.y + m.height);
            r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        }
        return r;
    }
    // What is wrong with the layout of the controls that take clicks under root: each one that
    // leaves `within` (in window pixels; by default the window), and each two that overlap.
    std::vector<std::string> LayoutFaults(GameObject* root, std::optional<Rect> within = std::nullopt) {
        std::vector<GameObject*> controls;
        CollectControls(root, controls);
        return PlaceFaults(controls, within);
    }
    // The same of the objects given (a screen's panels). What a list has scrolled out of sight, or a
    // panel has slid wholly out of the window, is not counted.
    std::vector<std::string> PlaceFaults(const std::vector<GameObject*>& objects,
                                         std::optional<Rect> within = std::nullopt) {
        const Rect bounds = within.value_or(Rect{0, 0, float(render.width()), float(render.height())});
        std::vector<std::string> faults;
        const float slack = 0.5f;  // rounding of the scaled canvas
        for (size_t i = 0; i < objects.size(); ++i) {
            const Rect a = SeenRect(objects[i]);
            if (a.width <= 0 || a.height <= 0) continue;
            const bool parked =
                a.x >= render.width() || a.y >= render.height() || a.x + a.width <= 0 || a.y + a.height <= 0;
            if (parked) continue;  // slid out of the window until it is asked for
            if (a.x < bounds.x - slack || a.y < bounds.y - slack ||
                a.x + a.width > bounds.x + bounds.width + slack ||
                a.y + a.height > bounds.y + bounds.height + slack)
                faults.push_back(objects[i]->name + " leaves its place");
            for (size_t j = i + 1; j < objects.size(); ++j) {
                const Rect b = SeenRect(objects[j]);
                const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                if (w > slack && h > slack)
                    faults.push_back(objects[i]->name + " overlaps " + objects[j]->name);
            }
        }
        return faults;
    }
    // Each control under root that a click does not reach at its middle or inside its corners,
    // with what is drawn over it there.
    std::vector<std::string> CoverFaults(GameObject* root) {
        std::vector<GameObject*> controls;
        CollectControls(root, controls);
        std::vector<std::string> faults;
        const float inset = 3;
        for (GameObject* control : controls) {
            const Rect r = SeenRect(control);
            if (r.width <= 2 * inset || r.height <= 2 * inset) continue;
            const float x0 = r.x + inset, x1 = r.x + r.width - inset, y0 = r.y + inset,
                        y1 = r.y + r.height - inset;
            for (Vector2 at : {Vector2{(x0 + x1) / 2, (y0 + y1) / 2}, Vector2{x0, y0}, Vector2{x1, y0},
                               Vector2{x0, y1}, Vector2{x1, y1}}) {
                GameObject* top = events.RaycastTop(at);
                GameObject* hit = top;
                while (hit && hit != control) hit = hit->parent();
                if (hit) continue;
                faults.push_back(control->name + " is covered by " +
                                 (top ? top->name : std::string("nothing")));
                break;
            }
        }
        return faults;
    }
    static void CollectControls(GameObject* object, std::vector<GameObject*>& out) {
        if (!object->activeInHierarchy()) return;
        if (auto* s = object->GetComponent<Selectable>(); s && s->IsInteractable()) {
            out.push_back(object);
            return;  // a control's own parts are not controls of their own
        }
        for (const auto& child : object->children()) CollectControls(child.get(), out);
    }
    void Key(int key, bool shift = false) {
        events.InjectKeyDown(key, shift);
        events.InjectKeyUp(key);
        engine.RunFrames(1);
    }
    void Type(const std::string& text) {
        events.InjectText(text);
        engine.RunFrames(1);
    }
    void Resize(int width, int height) {
        render.SetResolution(width, height, false);
        engine.RunFrames(2);
    }

    EventSystem events;
    RenderSystem render;
    SettingsManager* settings = nullptr;
    FriendListManager* friends = nullptr;
};

}  // namespace kyx::test
