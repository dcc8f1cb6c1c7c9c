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

enum class RenderModeUI { ScreenSpaceOverlay, WorldSpace };

class Camera;

class Canvas : public ScreenLayer {
  public:
    RenderModeUI renderMode = RenderModeUI::ScreenSpaceOverlay;
    int sortingOrder = 0;
    int sortingLayer = 0;          // world space: sorted with the world renderers
    bool overrideSorting = false;  // a nested canvas drawn by itself, in its own order
    // World space: the camera that shows it and takes its pointer events (null: the main camera).
    // Its size is its RectTransform's sizeDelta in canvas units; its transform's position and
    // scale place it in the world (a scale of 0.01 makes 100 canvas units one world unit).
    Camera* worldCamera = nullptr;

    void Awake() override;
    int SortingOrder() const override { return sortingOrder; }
    int SortingLayer() const override { return sortingLayer; }
    bool InWorld() const override { return renderMode == RenderModeUI::WorldSpace && isRootCanvas(); }
    void DrawScreen(RenderContext& context) override;
    void PrepareCovers(RenderContext& context) override;

    bool isRootCanvas() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The canvas size in canvas units (the screen divided by the scale factor).
    Vector2 canvasSize() const;
    Rect ToScreen(Rect canvasRect) const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

  private:
    bool laidOut_ = false;  // laid out for the frame by PrepareCovers
    const Canvas& Root() const;
    Camera* EventCamera() const;
    // World space: where canvas point (0, 0) is in the world, and world units per canvas unit.
    Vector3 WorldOrigin() const;
    Vector2 WorldScale() const;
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
