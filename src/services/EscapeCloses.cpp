#include "src/services/EscapeCloses.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "src/services/KyxDefaultAlert.h"

namespace kyx {

void EscapeCloses::Update() {
    const bool open = Open();
    if (open && !wasOpen_) openedAt_ = Time::frameCount();
    wasOpen_ = open;
    if (!open || Top() != this || DialogKeys::Top() || closedAt_ == Time::frameCount()) return;
    EventSystem* events = EventSystem::current();
    if (!events || !events->GetKeyDown(Keys::Escape) || !close) return;
    // One press closes one panel: the one beneath becomes the top only after this frame.
    closedAt_ = Time::frameCount();
    close();
}

Button* EscapeCloses::PressOnEscape(Button* button) {
    if (!button) return nullptr;
    auto* escape = button->gameObject().AddComponent<EscapeCloses>();
    escape->isOpen = [button] {
        return button->gameObject().activeInHierarchy() && button->IsInteractable();
    };
    escape->close = [button] { button->Press(); };
    return button;
}

EscapeCloses* EscapeCloses::Top() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    EscapeCloses* top = nullptr;
    int64_t topOpenedAt = 0;
    for (EscapeCloses* panel : engine->FindObjectsOfType<EscapeCloses>()) {
        if (!panel->Open()) continue;
        // One not seen open before opened in this frame, even before its own update has run.
        const int64_t openedAt = panel->wasOpen_ ? panel->openedAt_ : Time::frameCount();
        if (!top || openedAt >= topOpenedAt) {
            top = panel;
            topOpenedAt = openedAt;
        }
    }
    return top;
}

}  // namespace kyx
