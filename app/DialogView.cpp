/*
 * Keeps one canvas for each dialog the alert manager reports as shown. Every late frame first
 * drops the entries whose dialog or canvas has gone, then builds a canvas for each dialog without
 * one. A dialog still shown after its scene has gone is therefore drawn again in the new scene.
 * The buttons only tell the alert; its canvas goes on a later pass, once the manager no longer
 * lists it.
 */
#include "app/DialogView.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

void DialogView::LateUpdate() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    std::vector<KyxAlert*> alerts = KyxAlertManager::Shown();

    // Pictures of dialogs that have gone; a scene change took both away already.
    for (auto it = shown_.begin(); it != shown_.end();) {
        bool alive = std::find(alerts.begin(), alerts.end(), it->first) != alerts.end();
        // The stored canvas pointer may outlive its object after a scene change, so it is only
        // compared with the active scene's live roots, never followed.
        bool pictured = false;
        for (auto& root : engine->activeScene().roots())
            pictured |= root.get() == it->second && !root->destroyed();
        if (alive && pictured) {
            ++it;
            continue;
        }
        // Only a canvas just found among the roots may be destroyed; otherwise the pointer can be
        // stale.
        if (pictured) GameObject::Destroy(it->second);
        it = shown_.erase(it);
    }

    // With none up, two new dialogs get 100 and 101, well above the interruption panel's 16.
    int order = 100 + static_cast<int>(shown_.size());
    for (KyxAlert* alert : alerts) {
        if (shown_.count(alert)) continue;
        Canvas* canvas = UIFactory::CreateCanvas("DialogCanvas", {1280, 720}, order++);
        GameObject* root = &canvas->gameObject();
        UIFactory::CreateImage(root, "Backdrop", {0, 0, 0, 0.55f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
        Image* panel = UIFactory::CreateImage(root, "DialogPanel", {0.14f, 0.15f, 0.21f, 0.98f},
                                              {{0.5f, 0.5f}, {}, {560, 260}});
        GameObject* p = &panel->gameObject();
        // Dialog texts may carry server or player text: shown as plain text.
        Text* title =
            UIFactory::CreateText(p, "DialogTitle", "", 26, {{0.5f, 1}, {0, -22}, {500, 36}, {0.5f, 1}});
        title->SetPlainText(alert->title);
        title->fontStyle = FontStyle::Bold;
        Text* text = UIFactory::CreateText(
            p, "DialogText", "", 20, {{0.5f, 1}, {0, -70}, {500, 100}, {0.5f, 1}}, {0.85f, 0.87f, 0.9f, 1});
        text->SetPlainText(alert->description);
        // A confirmation dialog sets OK beside a button that declines it.
        const float okX = alert->declinable ? -120.f : 0.f;
        // Both buttons are 200 wide, so centres at -120 and 120 leave a gap of 40 between them.
        Button* ok = UIFactory::CreateButton(p, "DialogOk", "", {{0.5f, 0}, {okX, 22}, {200, 44}, {0.5f, 0}});
        BindKey(ok->gameObject().GetComponentInChildren<Text>(), "loc_but_ok");
        ok->onClick.AddListener([alert] { alert->Confirm(); });
        if (alert->declinable) {
            Button* back =
                UIFactory::CreateButton(p, "DialogBack", "", {{0.5f, 0}, {120, 22}, {200, 44}, {0.5f, 0}});
            BindKey(back->gameObject().GetComponentInChildren<Text>(), "loc_but_back");
            back->onClick.AddListener([alert] { alert->Decline(); });
        }
        shown_[alert] = root;
    }
}

}  // namespace kyx
