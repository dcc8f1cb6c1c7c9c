#pragma once
// Sprites drawn in the world at their object's transform.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace kyx {

struct Sprite;

enum class SpriteDrawMode { Simple, Sliced };

// A sprite in the world at its transform: position, scale and z angle; tint and alpha from color.
class SpriteRenderer : public Renderer {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world units, for sliced drawing

    void Draw(RenderContext& context, const Camera& camera) override;
    Rect WorldBounds() const override;
};

enum class ShapeKind { Rectangle, Circle };

// A solid rectangle or circle of size world units, centred on its transform.
class ShapeRenderer : public Renderer {
  public:
    ShapeKind shape = ShapeKind::Rectangle;
    Vector2 size{1, 1};
    Color color = Color::White();

    void Draw(RenderContext& context, const Camera& camera) override;
    Rect WorldBounds() const override;
};

// A poly-line through world points (local to the object when useWorldSpace is off).
class LineRenderer : public Renderer {
  public:
    std::vector<Vector3> positions;
    float width = 0.05f;  // world units
    Color color = Color::White();
    bool loop = false;
    bool useWorldSpace = true;

    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    void Draw(RenderContext& context, const Camera& camera) override;
    Rect WorldBounds() const override;
};

}  // namespace kyx
