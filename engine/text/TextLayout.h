#pragma once
// Lays rich or plain text out into lines of styled spans, in pixels from the top-left of the
// text's rectangle, and draws the result.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/RichText.h"

namespace kyx {

struct FontAsset;
class FontFace;
class RenderContext;
class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    std::shared_ptr<FontAsset> font;  // null: the default font
    TextStyle base;                   // size, colour, bold, italic, case of the whole text
    bool richText = true;
    bool wrap = true;
    float width = 0, height = 0;  // the rectangle, in units; 0 width: no wrapping
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0;  // extra space between lines, in hundredths of the font size
    bool autoSize = false;
    float minSize = 10, maxSize = 72;
    // A word wider than the line makes the text smaller (down to kWordFitFloor of its size, or to
    // minSize when auto-sized) before the word is cut. Off where the size must stay as set (a
    // caret placed by the font size).
    bool keepWordsWhole = true;
    float scale = 1;  // pixels per unit
};

struct TextSpan {
    float x = 0, width = 0;
    std::string text;
    size_t style = 0;
};

struct TextLine {
    float y = 0, height = 0, ascent = 0, width = 0;
    std::vector<TextSpan> spans;
};

struct TextLayout {
    std::vector<TextStyle> styles;
    std::vector<TextLine> lines;
    float width = 0, height = 0;  // pixels used
    float fontSize = 0;           // the base size chosen (auto-size)
    float scale = 1;
    bool cutWord = false;  // a word wider than its line was cut between two letters
    bool Empty() const { return lines.empty(); }
    std::string VisibleText() const;
};

// How far a text that is not auto-sized shrinks to keep its words whole, as a share of its size.
constexpr float kWordFitFloor = 0.6f;
TextLayout LayoutText(std::string_view text, const TextSettings& settings);
// Whether two settings lay a text out alike: the same font and every other input equal.
bool SameLayoutInputs(const TextSettings& a, const TextSettings& b);

// One text's layout, kept until its text or settings change: a text on screen is drawn every
// frame and changes seldom.
class TextLayoutCache {
  public:
    const TextLayout& Get(std::string_view text, const TextSettings& settings);

  private:
    bool valid_ = false;
    std::string text_;
    TextSettings settings_;
    TextLayout layout_;
};
// The size the text wants, in units: width unbounded (or wrapped at settings.width) and its height.
Vector2 PreferredTextSize(std::string_view text, TextSettings settings);
// One span of text in white, as it is drawn (the tint comes at the draw).
std::shared_ptr<Texture> RenderTextSpan(FontFace& face, const std::string& text);
// Rendered lines are kept for reuse within this many bytes, their pixels and the renderer's copy.
constexpr size_t kRenderedTextCacheBudget = 16u << 20;
size_t RenderedTextCacheBytes();
// What the texts of a finished scene leave behind: the rendered lines and the open font faces,
// made again when next drawn. Between frames only.
void ReleaseTextCaches();
// At most this many faces stay open (those asked for last), with their rendered lines.
void BoundFontFaces(size_t faces);

// Draws the layout with its top-left at origin (pixels); tint multiplies every colour.
void DrawTextLayout(RenderContext& context, const TextLayout& layout, const TextSettings& settings,
                    Vector2 origin, Color tint);

}  // namespace kyx
