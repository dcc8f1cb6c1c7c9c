#pragma once
// Text in the world (card faces on the board): a box of size world units centred on the object's
// position, drawn through the camera with the other world renderers. Not turned with the object.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"

namespace kyx {

struct FontAsset;

class WorldText : public Renderer {
  public:
    std::string text;
    std::shared_ptr<FontAsset> font;
    float fontSize = 0.3f;  // world units
    Vector2 size{2, 1};     // world units
    Color color = Color::White();
    bool richText = true;
    bool bold = false;
    bool upperCase = false;
    bool enableWordWrapping = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool enableAutoSizing = false;
    float fontSizeMin = 0.1f, fontSizeMax = 1;

    void Draw(RenderContext& context, const Camera& camera) override;
    Rect WorldBounds() const override;

  private:
    TextSettings Settings(float pixelsPerUnit) const;
    TextLayoutCache layout_;
};

}  // namespace kyx
