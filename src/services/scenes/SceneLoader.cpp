/*
 * Runs one scene change at a time as a chain of sequences: ChangeScene starts FadeIn, which awaits
 * PreLoadScene, which awaits LoadNewScene, and EndLoad resets the state. loadingMatch is the guard
 * that turns away a second ChangeScene until EndLoad clears it. Alongside the chain, Update
 * animates the pictures while loadScene and blackFade are set. The caller sets the target scene's
 * name before ChangeScene.
 */
#include "src/services/scenes/SceneLoader.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/content/AssetBundleManager.h"

namespace kyx {

void SceneLoader::Awake() {
    if (!SingletonAwake()) return;
    random_.Reseed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const auto& children = gameObject().children();
    child = children.empty() ? nullptr : children.front().get();
    if (child) {
        child->SetActive(false);
        group = child->GetComponent<CanvasGroup>();
    }
}

void SceneLoader::ChangeScene() {
    if (loadingMatch) return;
    loadingMatch = true;
    if (hooks.blockLegacyButtons) hooks.blockLegacyButtons();
    loadScene = true;
    // Update drifts the picture left for as long as a load lasts, so each load starts again from
    // the origin.
    if (loadingImage)
        if (auto* rect = loadingImage->gameObject().GetComponent<RectTransform>())
            rect->anchoredPosition = Vector2{0, 0};
    if (!loadingTips.empty()) {
        const KYX_LoadingTip& tip = loadingTips[random_.Range(0, static_cast<int>(loadingTips.size()))];
        // Both entries are filled beforehand because texts[0] and texts[1] are read below even
        // when no manager exists.
        std::vector<std::string> texts{LocalizationManager::kMissText, LocalizationManager::kMissText};
        if (LocalizationManager* manager = LocalizationManager::instance)
            texts = manager->GetGameTipsText(static_cast<int>(tip.type), tip.id);
        if (tipTitle) tipTitle->SetText(texts[0]);
        if (tipDescription) tipDescription->SetText(texts[1]);
    }
    StartSequence(FadeIn());
}

void SceneLoader::CancelLoad() {
    if (!loadingMatch) return;
    // The chain stops before the reset; left running, it could still activate the target scene
    // after loadingMatch had been cleared.
    StopAllSequences();
    EndLoad();
}

void SceneLoader::EndLoad() {
    loadScene = false;
    blackFade = false;
    loadingMatch = false;
    CatchInput(false);
    SetOverlayAlpha(0);
    if (loadingImage) loadingImage->sprite = nullptr;
    if (child) child->SetActive(false);
}

void SceneLoader::SetOverlayAlpha(float alpha) {
    if (group) group->alpha = alpha;
}

void SceneLoader::CatchInput(bool on) {
    if (loadingImage) loadingImage->raycastTarget = on;
    if (loadingImageBlack) loadingImageBlack->raycastTarget = on;
}

Sequence SceneLoader::FadeIn() {
    if (child) child->SetActive(true);
    const AssetBundleManager* bundles = AssetBundleManager::instance;
    const AssetBundle* screens = bundles ? bundles->GetBundle(kLoadingScreensBundle) : nullptr;
    // Without the bundle or a loadable texture the fade still runs, just without a new picture.
    if (loadingImage && screens && !screens->GetAllAssetNames().empty()) {
        const auto& names = screens->GetAllAssetNames();
        const std::string& pick = names[random_.Range(0, static_cast<int>(names.size()))];
        if (auto texture = bundles->LoadTexture(kLoadingScreensBundle, pick)) {
            loadingImage->sprite = Sprite::Create(texture);
            loadingImage->color = Color::White();
        }
    }
    double elapsed = 0;
    while (elapsed < kFadeSeconds) {
        SetOverlayAlpha(Lerp(0.0f, 1.0f, static_cast<float>(elapsed / kFadeSeconds)));
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    // The loop ends without drawing a full overlay: its last alpha comes from an elapsed time
    // below kFadeSeconds, for example 0.98.
    SetOverlayAlpha(1);
    if (GameObject* pivot = GameObject::Find("SuperPivot")) pivot->SetActive(false);
    co_await PreLoadScene();
}

Sequence SceneLoader::PreLoadScene() {
    CatchInput(true);
    Engine* engine = Engine::Current();
    auto empty = engine->LoadSceneAsync("EmptyScene");
    // Activation is held back until progress reaches 0.9; isDone is awaited only after activation
    // is allowed. LoadNewScene uses the same order for the target scene.
    empty->allowSceneActivation = false;
    while (empty->progress < 0.9f) co_await NextFrame();
    empty->allowSceneActivation = true;
    while (!empty->isDone) co_await NextFrame();
    co_await LoadNewScene();
}

Sequence SceneLoader::LoadNewScene() {
    Engine* engine = Engine::Current();
    // By now the empty scene has replaced the old one, so assets only the old one used can go
    // before the target loads.
    Resources::UnloadUnusedAssets();
    auto load = engine->LoadSceneAsync(scene);
    load->allowSceneActivation = false;
    while (load->progress < 0.9f) co_await NextFrame();
    co_await WaitForSecondsRealtime(0.4);
    if (loadingImageBlack) loadingImageBlack->gameObject().SetActive(true);
    blackFade = true;
    co_await WaitForSecondsRealtime(0.4);
    // This client reports first, then polls each frame until both are loaded. With no
    // bothPlayersLoaded hook the wait is skipped; if the other player never arrives, CancelLoad is
    // the way out.
    if (hooks.markLocalPlayerLoaded) hooks.markLocalPlayerLoaded();
    while (hooks.bothPlayersLoaded && !hooks.bothPlayersLoaded()) co_await NextFrame();
    load->allowSceneActivation = true;
    while (!load->isDone) co_await NextFrame();
    co_await WaitForSeconds(0.5);
    EndLoad();
}

void SceneLoader::Update() {
    // A duplicate that is not the registered instance must not animate the pictures.
    if (instance != this) return;
    float dt = static_cast<float>(Time::deltaTime());
    if (loadScene && loadingImage)
        if (auto* rect = loadingImage->gameObject().GetComponent<RectTransform>())
            rect->anchoredPosition.x -= 5.0f * dt;
    if (blackFade && loadingImageBlack) {
        float a = loadingImageBlack->color.a;
        // Alpha eases towards 3 rather than 1 so that it turns opaque quickly: from 0 it passes 1
        // after about 0.4 seconds, the length of the wait that follows blackFade in LoadNewScene.
        // Capping dt at 1 keeps a long frame from overshooting 3.
        loadingImageBlack->color = Color{0, 0, 0, a + (3.0f - a) * std::min(1.0f, dt)};
    }
}

}  // namespace kyx
