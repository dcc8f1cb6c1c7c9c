#pragma once
#include <memory>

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

}  // namespace kyx
