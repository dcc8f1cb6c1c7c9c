#pragma once
// What a canvas draws: solid and sprite images and text, each sized by its RectTransform.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/text/TextLayout.h"

namespace kyx {

class RenderContext;
class Canvas;
class RectTransform;
struct Sprite;
struct Material;
struct DrawOptions;
struct FontAsset;

struct UIDrawContext {
    RenderContext& context;
    const Canvas& canvas;
    float alpha = 1;  // of the canvas groups above
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    virtual void DrawUI(UIDrawContext& ui) = 0;
    // Whether DrawUI would fill exactly a screen rectangle with opaque colour, and which (the
    // canvas names it as a cover of what lies beneath).
    virtual bool OpaqueCover(UIDrawContext& /*ui*/, Rect& /*screen*/) { return false; }
    // Layout sizes the graphic wants (negative: none).
    virtual float preferredWidth() { return -1; }
    virtual float preferredHeight() { return -1; }
    RectTransform* rectTransform();
    // Colour change helpers used by the tweens and the selectables.
    void CrossFadeAlpha(float alpha) { color.a = alpha; }
    // Tint from a selectable's transition, multiplied into color when drawn.
    Color tint = Color::White();

  protected:
    // The colour, screen rectangle and draw options of this graphic; false when it is invisible.
    bool PrepareDraw(UIDrawContext& ui, Color& color, Rect& dst, DrawOptions& options);
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillOrigin = false;  // false: left / bottom
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    void DrawUI(UIDrawContext& ui) override;
    bool OpaqueCover(UIDrawContext& ui, Rect& screen) override;
    float preferredWidth() override;
    float preferredHeight() override;
    void SetNativeSize();
};

// A whole picture (or its uvRect part, 0..1 from the top-left) stretched over the rectangle:
// video frames, downloaded images, screen captures.
class RawImage : public Graphic {
  public:
    std::shared_ptr<class Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    void DrawUI(UIDrawContext& ui) override;
    bool OpaqueCover(UIDrawContext& ui, Rect& screen) override;
    float preferredWidth() override;
    float preferredHeight() override;
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// A UI text. With richText the markup is interpreted; without, every character shows as typed
// (the form for player-written text).
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }
    std::string text;
    std::shared_ptr<FontAsset> font;
    float fontSize = 24;
    FontStyle fontStyle = FontStyle::Normal;
    bool upperCase = false;
    bool richText = true;
    bool enableWordWrapping = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0;
    bool enableAutoSizing = false;
    float fontSizeMin = 10, fontSizeMax = 72;
    bool keepWordsWhole = true;  // see TextSettings

    void SetText(std::string value) { text = std::move(value); }
    // Shows outside text literally, whatever richText says.
    void SetPlainText(const std::string& value);

    void DrawUI(UIDrawContext& ui) override;
    float preferredWidth() override;
    float preferredHeight() override;
    // The layout at a pixel scale (1: canvas units), cached while nothing changes.
    const TextLayout& Layout(float scale) { return layout_.Get(text, Settings(scale)); }
    TextSettings Settings(float scale);
    // Canvas-unit x of the caret before code point index (single-line texts).
    float CaretX(size_t index);

  private:
    Vector2 Preferred();
    TextLayoutCache layout_;
    // The preferred size, kept for the text and the settings it depends on.
    std::string prefText_;
    TextSettings prefSettings_;
    bool prefValid_ = false;
    Vector2 pref_;
};

// Draws the graphics of its object again behind them, offset by effectDistance in four directions
// (an outline) or in one (a shadow), in effectColor.
class Outline : public Component {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

class Shadow : public Outline {};

// The keyboard focus's mark: a frame along the inside of its rectangle.
class FocusFrame : public Graphic {
  public:
    FocusFrame() { raycastTarget = false; }
    float thickness = 3;  // in window pixels
    void DrawUI(UIDrawContext& ui) override;
};

// A plain text: no markup.
class PlainText : public Text {
  public:
    PlainText() { richText = false; }
};

}  // namespace kyx
