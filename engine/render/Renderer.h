#pragma once
// Bases of everything the render system draws. World renderers are drawn through the camera,
// sorted by sorting layer, then order in layer, then depth (farther first); screen layers (UI
// canvases) are drawn after them, by their sorting order.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class RenderContext;
class Camera;
struct Material;

class Renderer : public Component {
  public:
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::shared_ptr<Material> material;
    virtual void Draw(RenderContext& context, const Camera& camera) = 0;
    // World-space bounds (x, y bottom-left; for picking and culling).
    virtual Rect WorldBounds() const = 0;
};

class ScreenLayer : public Component {
  public:
    virtual int SortingOrder() const = 0;
    virtual void DrawScreen(RenderContext& context) = 0;
    // A layer placed in the world (a world-space canvas) is drawn in the world pass instead, sorted
    // with the renderers by its order and depth.
    virtual bool InWorld() const { return false; }
    virtual int SortingLayer() const { return 0; }
    // Before the screen layers draw: a layer lays itself out for the frame and names the
    // rectangles it will cover with opaque colour (RenderContext::AddCover), numbering its draws
    // as DrawScreen will (RenderContext::NextUnit). What lies wholly under a cover drawn later is
    // then not drawn. Each layer is a unit of its own besides (counted by the render system).
    virtual void PrepareCovers(RenderContext& /*context*/) {}
};

}  // namespace kyx
