#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

using namespace kyx;

namespace {

TextSettings Box(float width, float height = 0) {
    TextSettings s;
    s.base.size = 20;
    s.width = width;
    s.height = height;
    return s;
}

std::vector<std::string> Lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (auto& line : l.lines) {
        std::string t;
        for (auto& p : line.spans) t += p.text;
        out.push_back(t);
    }
    return out;
}

TEST(TextLayout, DefaultFontHasLatinAndCyrillic) {
    auto font = FontLibrary::Get().DefaultFont();
    FontFace* face = FontLibrary::Get().Face(*font, 20, false, false);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->HasGlyph(U'Ж'));
    EXPECT_TRUE(face->HasGlyph(U'é'));
}

TEST(TextLayout, WrapsAtBlanksAndKeepsNobrTogether) {
    float word = PreferredTextSize("wwww", Box(0)).x;
    // Room for one word and a half per line.
    TextLayout l = LayoutText("wwww wwww wwww", Box(word * 1.5f));
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"wwww", "wwww", "wwww"}));
    TextLayout n = LayoutText("<nobr>wwww wwww</nobr> wwww", Box(word * 1.5f));
    EXPECT_EQ(Lines(n), (std::vector<std::string>{"wwww wwww", "wwww"}));
    // Explicit breaks, and a word wider than the line is cut.
    EXPECT_EQ(Lines(LayoutText("a\nb", Box(0))), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(LayoutText("wwwwwwwwww", Box(word)).lines.size(), 3u);
}

// Words wrap at blanks and stay whole while the text can shrink a little to keep them so; only
// a word longer than any line is cut. An auto-sized text shrinks until it fits its box.
TEST(TextLayout, KeepsWordsWholeAndShrinksToFit) {
    const float name = PreferredTextSize("Switchblade", Box(0)).x;
    const float ringmaster = PreferredTextSize("Ringmaster", Box(0)).x;
    struct Case {
        const char* what;
        std::string text;
        TextSettings settings;
        bool whole;    // every word on one line
        bool smaller;  // laid out below the size set
    };
    TextSettings noShrink = Box(name * 0.8f);
    noShrink.keepWordsWhole = false;
    TextSettings autoSized = Box(name * 0.8f, 200);
    autoSized.autoSize = true;
    autoSized.minSize = 8;
    autoSized.maxSize = 20;
    const std::string cyrillic = "Превосходительство";
    const Case cases[] = {
        {"words that fit wrap at blanks, at the size set", "Blank Contract", Box(name), true, false},
        {"a word a little too wide shrinks whole", "Switchblade", Box(name * 0.8f), true, true},
        {"the rest of the text shrinks with it", "Ringmaster of Knives", Box(ringmaster * 0.85f), true, true},
        {"Cyrillic alike", cyrillic, Box(PreferredTextSize(cyrillic, Box(0)).x * 0.8f), true, true},
        {"a word longer than any line is cut at the size set", "wwwwwwwwwwwwwwww",
         Box(PreferredTextSize("wwww", Box(0)).x), false, false},
        {"a text that asks for its size is cut", "Switchblade", noShrink, false, false},
        {"an auto-sized text keeps its words whole", "Switchblade", autoSized, true, true},
    };
    for (const Case& c : cases) {
        const TextLayout l = LayoutText(c.text, c.settings);
        std::string joined;
        for (const std::string& line : Lines(l)) joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(joined == c.text, c.whole) << c.what << ": " << joined;
        EXPECT_EQ(l.cutWord, !c.whole) << c.what;
        EXPECT_EQ(l.fontSize < c.settings.base.size, c.smaller) << c.what;
        if (c.smaller) EXPECT_GE(l.fontSize, std::floor(c.settings.base.size * kWordFitFloor)) << c.what;
        for (const auto& line : l.lines) EXPECT_LE(line.width, c.settings.width + 0.5f) << c.what;
    }

    // A long rule text in a short box shrinks line by line until it fits, words whole.
    TextSettings rule = Box(160, 60);
    rule.autoSize = true;
    rule.minSize = 6;
    rule.maxSize = 20;
    const std::string text = "Deploy: destroy the strongest enemy card in the row facing this one.";
    const TextLayout fitted = LayoutText(text, rule);
    EXPECT_LT(fitted.fontSize, 20);
    EXPECT_LE(fitted.height, 60.5f);
    EXPECT_FALSE(fitted.cutWord);
    std::string joined;
    for (const std::string& line : Lines(fitted)) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, text);
    // One size larger would not have fitted.
    rule.autoSize = false;
    rule.base.size = fitted.fontSize + 1;
    EXPECT_GT(LayoutText(text, rule).height, 60.5f);
}

TEST(TextLayout, AlignsInsideTheBox) {
    TextSettings s = Box(400, 100);
    s.alignment = TextAnchor::MiddleCenter;
    TextLayout l = LayoutText("hi", s);
    ASSERT_EQ(l.lines.size(), 1u);
    const auto& line = l.lines[0];
    EXPECT_NEAR(line.spans[0].x, (400 - line.width) / 2, 0.5);
    EXPECT_NEAR(line.y, (100 - line.height) / 2, 0.5);
    s.alignment = TextAnchor::LowerRight;
    TextLayout r = LayoutText("hi", s);
    EXPECT_NEAR(r.lines[0].spans[0].x + r.lines[0].width, 400, 0.5);
    EXPECT_NEAR(r.lines[0].y + r.lines[0].height, 100, 0.5);
}

// A kept layout is laid out again when its text or any setting changes, however little: each
// change gives what a fresh layout gives.
TEST(TextLayout, AKeptLayoutFollowsEveryChange) {
    struct Change {
        const char* name;
        std::function<void(std::string&, TextSettings&)> apply;
    };
    const Change changes[] = {
        {"the text", [](std::string& t, TextSettings&) { t = "wwww wwww wwww wwww"; }},
        {"the box, by a hair", [](std::string&, TextSettings& s) { s.width += 0.0001f; }},
        {"the box, to wrap", [](std::string&, TextSettings& s) { s.width = 60; }},
        {"the size", [](std::string&, TextSettings& s) { s.base.size = 31; }},
        {"bold", [](std::string&, TextSettings& s) { s.base.bold = true; }},
        {"the alignment", [](std::string&, TextSettings& s) { s.alignment = TextAnchor::LowerRight; }},
        {"the scale", [](std::string&, TextSettings& s) { s.scale = 1.5f; }},
        {"the spacing", [](std::string&, TextSettings& s) { s.lineSpacing = 40; }},
        {"plain mode",
         [](std::string& t, TextSettings& s) {
             t = "<b>shown</b> as typed";
             s.richText = false;
         }},
    };
    std::string text = "wwww wwww";
    TextSettings settings = Box(400, 100);
    TextLayoutCache kept;
    kept.Get(text, settings);
    for (const Change& change : changes) {
        change.apply(text, settings);
        const TextLayout& cached = kept.Get(text, settings);
        const TextLayout fresh = LayoutText(text, settings);
        EXPECT_EQ(Lines(cached), Lines(fresh)) << change.name;
        ASSERT_EQ(cached.lines.size(), fresh.lines.size()) << change.name;
        for (size_t i = 0; i < fresh.lines.size(); ++i) {
            EXPECT_EQ(cached.lines[i].y, fresh.lines[i].y) << change.name;
            EXPECT_EQ(cached.lines[i].spans[0].x, fresh.lines[i].spans[0].x) << change.name;
        }
        EXPECT_EQ(cached.fontSize, fresh.fontSize) << change.name;
    }
}

TEST(TextLayout, AutoSizeShrinksToFit) {
    TextSettings s = Box(120, 30);
    s.autoSize = true;
    s.minSize = 8;
    s.maxSize = 40;
    TextLayout l = LayoutText("a fairly long label", s);
    EXPECT_LT(l.fontSize, 40);
    EXPECT_GE(l.fontSize, 8);
    EXPECT_LE(l.height, 30.5f);
    EXPECT_LE(l.width, 120.5f);
}

TEST(TextLayout, StylesSplitSpansAndPlainModeShowsTags) {
    TextLayout l = LayoutText("<color=#FF0000>red</color> rest", Box(0));
    ASSERT_EQ(l.lines.size(), 1u);
    ASSERT_EQ(l.lines[0].spans.size(), 2u);
    EXPECT_EQ(l.lines[0].spans[0].text, "red");
    EXPECT_EQ(l.styles[l.lines[0].spans[0].style].color, (Color{1, 0, 0, 1}));
    TextSettings plain = Box(0);
    plain.richText = false;
    EXPECT_EQ(LayoutText("<b>x</b>", plain).VisibleText(), "<b>x</b>");
}

TEST(TextLayout, UnknownFontFallsBackToDefault) {
    TextLayout l = LayoutText("<font=\"NoSuchFont SDF\">x</font>", Box(0));
    EXPECT_EQ(l.VisibleText(), "x");
    EXPECT_GT(l.width, 0);
}

// A small software surface to draw text on.
struct TextTarget {
    TextTarget()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~TextTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// Text drawn at ever new sizes (a card zooming in, over many matches) must not pile up rendered
// lines without end.
TEST(TextDrawing, RenderedLinesStayWithinTheirBudget) {
    TextTarget target;
    ASSERT_NE(target.renderer, nullptr);
    RenderContext context(target.renderer, nullptr, 64, 64, true);
    TextSettings s;
    s.wrap = false;
    for (int i = 0; i < 400; ++i) {
        s.base.size = static_cast<float>(40 + i % 24);
        std::string line = "Chairwoman Olga Stahl, card " + std::to_string(i);
        DrawTextLayout(context, LayoutText(line, s), s, {0, 0}, Color::White());
    }
    EXPECT_GT(RenderedTextCacheBytes(), 0u);
    EXPECT_LE(RenderedTextCacheBytes(), kRenderedTextCacheBudget);
}

// A text drawn at ever new sizes opens a face at each: the faces stay within their bound (the
// last asked for kept, the lines of a closed one gone with it), and a finished scene lets go of
// all; what is drawn next opens again what it needs.
TEST(TextDrawing, FontFacesStayWithinTheirBoundAndGoWithTheScene) {
    TextTarget target;
    ASSERT_NE(target.renderer, nullptr);
    RenderContext context(target.renderer, nullptr, 64, 64, true);
    FontLibrary& fonts = FontLibrary::Get();
    ReleaseTextCaches();
    auto draw = [&](float size) {
        TextSettings s;
        s.wrap = false;
        s.base.size = size;
        DrawTextLayout(context, LayoutText("Zoomed", s), s, {0, 0}, Color::White());
    };
    for (int size = 20; size < 40; ++size) draw(static_cast<float>(size));
    EXPECT_EQ(fonts.faceCount(), 20u);
    const size_t allLines = RenderedTextCacheBytes();
    BoundFontFaces(5);
    EXPECT_EQ(fonts.faceCount(), 5u);
    EXPECT_LT(RenderedTextCacheBytes(), allLines);
    EXPECT_GT(RenderedTextCacheBytes(), 0u);
    // Sizes 20 to 24 opened again and asked for last: they are the five kept.
    auto font = fonts.DefaultFont();
    auto ask = [&](int from) {
        for (int size = from; size < from + 5; ++size) fonts.Face(*font, size, false, false);
    };
    ask(20);
    EXPECT_EQ(fonts.faceCount(), 10u);
    BoundFontFaces(5);
    ask(20);
    EXPECT_EQ(fonts.faceCount(), 5u) << "the last five asked for were kept";
    ReleaseTextCaches();
    EXPECT_EQ(fonts.faceCount(), 0u);
    EXPECT_EQ(RenderedTextCacheBytes(), 0u);
    draw(24);
    EXPECT_EQ(fonts.faceCount(), 1u);
    EXPECT_GT(RenderedTextCacheBytes(), 0u);
}

}  // namespace

namespace {

// Touching glyphs keep their strokes whole: where the second "t" begins over the first one's
// crossbar, the bar is at least as solid as the first "t" drawn alone.
TEST(TextLayout, TouchingGlyphsLeaveNoSpecksInEachOther) {
    auto font = FontLibrary::Get().DefaultFont();
    for (int size : {14, 16, 20, 26}) {
        SCOPED_TRACE(size);
        FontFace* face = FontLibrary::Get().Face(*font, size, false, false);
        ASSERT_NE(face, nullptr);
        for (const char* pair : {"tt", "rv", "ff"}) {
            SCOPED_TRACE(pair);
            auto both = RenderTextSpan(*face, pair);
            auto first = RenderTextSpan(*face, std::string(1, pair[0]));
            ASSERT_TRUE(both && first);
            for (int y = 0; y < first->height(); ++y)
                for (int x = 0; x < std::min(first->width(), both->width()); ++x)
                    EXPECT_GE(both->GetPixel(x, y).a + 0.01f, first->GetPixel(x, y).a) << x << "," << y;
        }
    }
}

}  // namespace
