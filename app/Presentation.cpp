#include "app/Presentation.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppOptions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextLayout.h"
#include "src/services/content/AssetBundleManager.h"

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

// What drawing keeps for later is bounded and let go with its scene: the font faces opened at
// every size a text was drawn at stay within a bound, checked between frames; a scene change
// drops the rendered lines, the faces and the cached assets nothing holds any more, which the new
// scene makes again as it draws, and hands the freed pages back: the allocator would keep a
// finished match's pages scattered through the heap, so the process would only ever grow.
class PresentationCaches : public EngineSystem {
  public:
    static constexpr size_t kFontFaces = 48;
    void EndFrame() override { BoundFontFaces(kFontFaces); }
    static void ReleaseWhatTheSceneLeft() {
        ReleaseTextCaches();
        Resources::UnloadUnusedAssets();
        if (AssetBundleManager::instance) AssetBundleManager::instance->ReleaseUnusedTextures();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
};

struct PresentationSystems::Parts {
    RenderSystem render;
    EventSystem events;
    AudioSystem audio;
    PresentationCaches caches;
    int sceneListener = 0;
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
    engine_.AddSystem(&parts_->caches);
    parts_->sceneListener = engine_.AddSceneLoadedListener(
        [](const std::string&) { PresentationCaches::ReleaseWhatTheSceneLeft(); });
    if (parts_->render.mode() == RenderMode::Window) {
        GameObject* keys = GameObject::Create("WindowKeys");
        keys->AddComponent<WindowKeys>();
        GameObject::DontDestroyOnLoad(keys);
    }
    Debug::Log("Renderer: " + parts_->render.rendererName() +
               ", audio: " + (parts_->audio.isNull() ? "null" : "on"));
}

PresentationSystems::~PresentationSystems() {
    engine_.RemoveSceneLoadedListener(parts_->sceneListener);
    engine_.RemoveSystem(&parts_->caches);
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
