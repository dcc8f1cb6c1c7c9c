#pragma once
// Screen-space canvases: the root of a UI tree, drawn after the world in sorting order. A canvas
// scaler maps canvas units to pixels (constant, or scaled from a reference resolution); canvas
// groups fade and disable whole subtrees; RectMask2D clips its children to its rectangle.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Renderer.h"

namespace kyx {

class RenderContext;
class RectTransform;

enum class RenderModeUI { ScreenSpaceOverlay };

class Canvas : public ScreenLayer {
public:
    RenderModeUI renderMode = RenderModeUI::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas drawn by itself, in its own order

    void Awake() override;
    int SortingOrder() const override { return sortingOrder; }
    void DrawScreen(RenderContext& context) override;

    bool isRootCanvas() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The canvas size in canvas units (the screen divided by the scale factor).
    Vector2 canvasSize() const;
    Rect ToScreen(Rect canvasRect) const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;  // 0 width .. 1 height, blended logarithmically
    float ComputeScale(int screenWidth, int screenHeight) const;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

class RectMask2D : public Component {};

// Hits the graphics of its canvas that take pointer hits.
class GraphicRaycaster : public Raycaster {
public:
    void Raycast(Vector2 screen, std::vector<RaycastResult>& results) override;
};

namespace CanvasGroups {
// The product of the group alphas from the object up (stopping after a group that ignores parents).
float Alpha(const GameObject* object);
bool Interactable(const GameObject* object);
bool BlocksRaycasts(const GameObject* object);
}  // namespace CanvasGroups

}  // namespace kyx
