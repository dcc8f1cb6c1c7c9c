/*
 * Adjusts scaler, pivot, scroll and layout settings from lifecycle callbacks, skipping an object
 * that lacks the needed component. The two aspect-based components share MainCameraAspect and
 * choose once in Start, so a later change of window size is not followed. Only FixNavigation works
 * per frame.
 */
#include "src/services/scenes/LayoutFixers.h"

#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace kyx {

std::optional<float> MainCameraAspect() {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    Rect pixels = camera->PixelRect();
    if (pixels.height <= 0) return std::nullopt;
    return pixels.width / pixels.height;
}

void CanvasScalerFixer::Start() {
    auto aspect = MainCameraAspect();
    auto* scaler = gameObject().GetComponent<CanvasScaler>();
    if (!aspect || !scaler) return;
    // 1024x768 (1.33) takes r4a3, 1920x1080 (1.78) r16a9 and 2400x1080 (2.22) rMore16a9; if either
    // part of rMore16a9 is 0, the scaler keeps its own resolution.
    if (*aspect < 1.4f)
        scaler->referenceResolution = r4a3;
    else if (*aspect <= 1.8f)
        scaler->referenceResolution = r16a9;
    else if (rMore16a9.x != 0 && rMore16a9.y != 0)
        scaler->referenceResolution = rMore16a9;
}

void FixPivotAspectRatio::Start() {
    auto aspect = MainCameraAspect();
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!aspect || !rect) return;
    // 1.78 takes pivot16a9, 1.6 pivot16a10 and 1.33 pivotDefault.
    rect->pivot = *aspect >= 1.7f ? pivot16a9 : *aspect >= 1.5f ? pivot16a10 : pivotDefault;
}

void FixNavigation::Start() {
    system = EventSystem::current();
    if (system) system->SetSelectedGameObject(nullptr);
}

void FixNavigation::Update() {
    if (!system || !system->GetKeyUp(Keys::Tab)) return;
    GameObject* selected = system->currentSelectedGameObject();
    if (!selected) return;
    // The first entry with the selected object's name wins; a null nextObject clears the
    // selection.
    for (const auto& entry : navObjects)
        if (entry.objectName == selected->name) {
            system->SetSelectedGameObject(entry.nextObject);
            return;
        }
}

void FixScrollPlatform::Start() {
    if (auto* scroll = gameObject().GetComponent<ScrollRect>())
        scroll->movementType = ScrollRect::MovementType::Elastic;
}

void FixContentSizeFitter::OnEnable() {
    if (auto* rect = gameObject().GetComponent<RectTransform>())
        LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace kyx
