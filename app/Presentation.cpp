#include "app/Presentation.h"

#include "app/AppOptions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"

namespace kyx {
namespace {
// F11 and Alt+Enter switch between window and full screen.
class WindowKeys : public Component {
  public:
    void Update() override {
        RenderSystem* r = RenderSystem::Current();
        if (!r) return;
        bool alt = Input::GetKey(Keys::LeftAlt) || Input::GetKey(Keys::RightAlt);
        if (Input::GetKeyDown(Keys::F11) || (alt && Input::GetKeyDown(Keys::Return))) r->ToggleFullScreen();
    }
};
}  // namespace

struct PresentationSystems::Parts {
    RenderSystem render;
    EventSystem events;
    AudioSystem audio;
};

PresentationSystems::PresentationSystems(Engine& engine, const AppOptions& options)
    : engine_(engine), screenshot_(options.screenshot), parts_(std::make_unique<Parts>()) {
    RenderSettings settings;
    settings.mode = !options.headless            ? RenderMode::Window
                    : options.screenshot.empty() ? RenderMode::Null
                                                 : RenderMode::Offscreen;
    settings.title = "kyx";
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    if (!parts_->render.Open(settings)) Debug::LogError("No renderer could be opened; nothing is drawn");
    parts_->audio.Open(/*nullDevice=*/options.headless);
    engine_.AddSystem(&parts_->events);
    engine_.AddSystem(&parts_->render);
    if (parts_->render.mode() == RenderMode::Window) {
        GameObject* keys = GameObject::Create("WindowKeys");
        keys->AddComponent<WindowKeys>();
        GameObject::DontDestroyOnLoad(keys);
    }
    Debug::Log("Renderer: " + parts_->render.rendererName() +
               ", audio: " + (parts_->audio.isNull() ? "null" : "on"));
}

PresentationSystems::~PresentationSystems() {
    engine_.RemoveSystem(&parts_->render);
    engine_.RemoveSystem(&parts_->events);
}

bool PresentationSystems::WriteScreenshotIfAsked() {
    if (screenshot_.empty()) return true;
    bool ok = parts_->render.SaveScreenshot(screenshot_);
    if (ok) Debug::Log("Screenshot written to " + screenshot_);
    return ok;
}

}  // namespace kyx
