/*
 * Turns a string into positioned spans of styled text and paints them. LayoutText chooses the font
 * size and runs LayoutOnce for each size it tries; LayoutOnce flattens the text into one glyph
 * list, breaks that into lines, then aligns them. DrawTextLayout looks the faces up again from the
 * styles kept in the layout and takes the white picture of a span from one shared cache,
 * multiplying the colour in at the draw. The cache is keyed by bare face pointers, so a face's
 * spans must be dropped no later than the face closes. It has no lock, so drawing and releasing
 * belong on one thread.
 */
#include "engine/text/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace kyx {
namespace {

// One character after markup is gone. style indexes both TextLayout::styles and the local faces
// list, and advance is in whole pixels at the laid-out scale.
struct Glyph {
    char32_t c;
    size_t style;
    int advance;
    bool nobr;
};

struct StyleFaces {
    std::vector<FontFace*> faces;
};

// Rounds to the nearest whole pixel, halves upwards: size 15 at scale 0.5 is 7.5 and gives 8. The
// floor of 1 keeps tiny scales from asking for a face of size 0.
int PixelSize(float size, float scale) {
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

// A font named by the style wins, then the settings' font, then the library's default. From the
// settings only font and scale are read; size, bold and italic come from the style, so one text
// can use several faces.
FontFace* FaceFor(const TextStyle& style, const TextSettings& s) {
    FontLibrary& lib = FontLibrary::Get();
    std::shared_ptr<FontAsset> asset =
        style.font.empty() ? (s.font ? s.font : lib.DefaultFont()) : lib.Find(style.font);
    return lib.Face(*asset, PixelSize(style.size, s.scale), style.bold, style.italic);
}

// One pass at a fixed base size, with no fitting. Widths and heights in the result are pixels, as
// the scale is already multiplied in.
TextLayout LayoutOnce(std::string_view text, const TextSettings& s) {
    TextLayout out;
    out.fontSize = s.base.size;
    out.scale = s.scale;
    std::vector<TextRun> runs = s.richText ? RichText::Parse(text, s.base) : RichText::Plain(text, s.base);
    std::vector<FontFace*> faces;
    std::vector<Glyph> glyphs;
    for (auto& run : runs) {
        // The list's size stands for "not found". Equal styles share one index, so text that
        // returns to an earlier style after a tag closes adds no new entry, and faces stays
        // parallel to out.styles.
        size_t index = out.styles.size();
        for (size_t k = 0; k < out.styles.size(); ++k)
            if (out.styles[k] == run.style) index = k;
        if (index == out.styles.size()) {
            out.styles.push_back(run.style);
            faces.push_back(FaceFor(run.style, s));
        }
        FontFace* face = faces[index];
        for (char32_t c : Utf8::Decode(run.text)) {
            // Dropping the carriage return makes a CR LF pair a single line break.
            if (c == '\r') continue;
            if (c == '\t') c = ' ';
            // Shown may swap the character or give 0 to drop it, so what is stored and measured is
            // what will be drawn. Line breaks bypass it, because the wrapping loop needs to see
            // them.
            if (face && c != '\n' && !(c = face->Shown(c))) continue;
            glyphs.push_back({c, index, (face && c != '\n') ? face->Advance(c) : 0, run.style.nobr});
        }
    }
    FontFace* baseFace = FaceFor(s.base, s);
    // 0 means lines are never wrapped, whether wrapping is off or no width is set.
    const float maxWidth = (s.wrap && s.width > 0) ? s.width * s.scale : 0;
    // Pixels added between lines: a spacing of 20 at size 24 and scale 2 gives 0.2 * 24 * 2 = 9.6.
    const float extra = s.lineSpacing / 100.f * s.base.size * s.scale;

    // Closes the line made of glyphs [from, to). x starts at 0 and the line's y is left unset;
    // both are settled once all lines are known.
    auto finishLine = [&](size_t from, size_t to) {
        TextLine line;
        size_t end = to;
        while (end > from && glyphs[end - 1].c == ' ') --end;  // trailing blanks take no width
        float x = 0;
        int ascent = 0, skip = 0;
        // The tallest face on the line sets its ascent and height. This runs to "to", not "end",
        // so trailing blanks still count towards height though they add no width.
        for (size_t i = from; i < to; ++i) {
            if (FontFace* f = faces[glyphs[i].style]) {
                ascent = std::max(ascent, f->ascent());
                skip = std::max(skip, f->lineSkip());
            }
        }
        // A line without glyphs, as between two line breaks, takes the base face's height, so
        // empty lines still take up room.
        if (skip == 0 && baseFace) {
            ascent = baseFace->ascent();
            skip = baseFace->lineSkip();
        }
        for (size_t i = from; i < end; ++i) {
            const Glyph& g = glyphs[i];
            // A new span begins where the style changes, at the pen position reached so far.
            // Neighbouring glyphs of one style therefore share a span and later one texture.
            if (line.spans.empty() || line.spans.back().style != g.style)
                line.spans.push_back({x, 0, {}, g.style});
            Utf8::Append(line.spans.back().text, g.c);
            line.spans.back().width += static_cast<float>(g.advance);
            x += static_cast<float>(g.advance);
        }
        line.width = x;
        line.ascent = static_cast<float>(ascent);
        line.height = static_cast<float>(skip);
        out.lines.push_back(std::move(line));
    };

    size_t lineStart = 0;
    size_t lastBreak = SIZE_MAX;  // first glyph after a breakable blank
    float x = 0;
    // Greedy wrapping. With advances of 10 and a maxWidth of 50, "aaa bbb" reaches x = 50 after
    // the first b; the second would make 60, so the line breaks at glyph 4, "aaa" is closed with
    // width 30, and x restarts at 10 for the b carried over.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.c == '\n') {
            finishLine(lineStart, i);
            lineStart = i + 1;
            lastBreak = SIZE_MAX;
            x = 0;
            continue;
        }
        // A blank never starts a new line: it may hang past the edge, where finishLine trims it.
        // Requiring i > lineStart puts at least one glyph on each line, so a box narrower than a
        // letter cannot produce endless empty lines.
        if (maxWidth > 0 && g.c != ' ' && x + g.advance > maxWidth && i > lineStart) {
            size_t breakAt = SIZE_MAX;
            if (lastBreak != SIZE_MAX && lastBreak > lineStart && lastBreak <= i)
                breakAt = lastBreak;
            else if (!(g.nobr && glyphs[i - 1].nobr)) {
                breakAt = i;  // a word wider than the line
                out.cutWord = true;
            }
            if (breakAt != SIZE_MAX) {
                finishLine(lineStart, breakAt);
                lineStart = breakAt;
                lastBreak = SIZE_MAX;
                x = 0;
                // Glyphs between the break and i have been passed already and now belong to the
                // new line, so their widths are counted again.
                for (size_t k = lineStart; k < i; ++k) x += static_cast<float>(glyphs[k].advance);
            }
        }
        x += static_cast<float>(g.advance);
        // Recorded after the blank, so the blank stays on the line it ends. Blanks inside nobr are
        // no place to break.
        if (g.c == ' ' && !g.nobr) lastBreak = i + 1;
    }
    // Closes what is left after the last break. Text ending in a line break gets an empty last
    // line ("a" and a break make two lines), and text that leaves no glyphs, such as tags alone,
    // gets one empty line. An empty string gets none.
    if (lineStart < glyphs.size() || glyphs.empty() || glyphs.back().c == '\n') {
        if (!glyphs.empty() || !text.empty()) finishLine(lineStart, glyphs.size());
    }

    // Vertical placement and alignment.
    float y = 0;
    for (size_t k = 0; k < out.lines.size(); ++k) {
        out.lines[k].y = y;
        // The extra spacing goes between lines only, so the last line adds none to the height.
        y += out.lines[k].height + (k + 1 < out.lines.size() ? extra : 0);
        out.width = std::max(out.width, out.lines[k].width);
    }
    out.height = y;
    // Relies on TextAnchor's order, three columns in each of three rows: MiddleRight is 5, so h =
    // 5 % 3 = 2 (right) and v = 5 / 3 = 1 (middle). Reordering the enum breaks this.
    const int h = static_cast<int>(s.alignment) % 3, v = static_cast<int>(s.alignment) / 3;
    // Without a set width, lines are aligned against the widest one. Text larger than its box
    // gives negative offsets below, so centred text spills equally over both sides.
    const float boxW = s.width > 0 ? s.width * s.scale : out.width;
    const float boxH = s.height > 0 ? s.height * s.scale : out.height;
    const float dy = v == 0 ? 0 : v == 1 ? (boxH - out.height) / 2 : boxH - out.height;
    for (auto& line : out.lines) {
        float dx = h == 0 ? 0 : h == 1 ? (boxW - line.width) / 2 : boxW - line.width;
        line.y += dy;
        for (auto& p : line.spans) p.x += dx;
    }
    return out;
}

TextSettings WithBaseSize(TextSettings s, float size) {
    s.base.size = size;
    return s;
}

// A span in white, glyph by glyph: the library's own run writes each glyph's coverage over the
// one before, so where glyphs touch ("tt", "rv") a faint edge punched dark specks into a solid
// stroke. Here overlapping coverage keeps the stronger of the two.
SDL_Surface* SpanSurface(FontFace& face, const std::string& text) {
    // Each glyph is placed by face.Advance, the same measure LayoutOnce uses, so letters land
    // where the layout counted them.
    const std::u32string glyphs = Utf8::Decode(text);
    struct Placed {
        SDL_Surface* surface;
        int x;
    };
    std::vector<Placed> placed;
    int pen = 0, width = 0, height = TTF_FontHeight(face.ttf());
    for (char32_t c : glyphs) {
        const std::string one = Utf8::Encode(std::u32string(1, c));
        SDL_Surface* g = TTF_RenderUTF8_Blended(face.ttf(), one.c_str(), SDL_Color{255, 255, 255, 255});
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(face.ttf(), static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
        if (g) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(g);
            // A glyph reaching left of its origin was drawn that much to the right.
            if (argb) placed.push_back({argb, pen - std::max(0, -minx)});
            if (argb) width = std::max(width, placed.back().x + argb->w);
            if (argb) height = std::max(height, argb->h);
        }
        // The pen moves even when no surface came back, so a character without a picture still
        // keeps its space.
        pen += face.Advance(c);
    }
    // The leftmost glyph can begin before 0. One starting at -2 gives a shift of 2, which moves
    // all glyphs right and widens the surface by as much, so its first columns are kept.
    const int shift = placed.empty()
                          ? 0
                          : std::max(0, -std::min_element(placed.begin(), placed.end(), [](auto& a, auto& b) {
                                             return a.x < b.x;
                                         })->x);
    SDL_Surface* out =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width + shift, height, 32, SDL_PIXELFORMAT_ARGB8888)
                  : nullptr;
    if (out) {
        // Clear but white, not black: only alpha varies across the surface, so tinting and
        // filtered edges do not darken the letters.
        SDL_FillRect(out, nullptr, 0x00FFFFFFu);
        for (const Placed& p : placed)
            for (int y = 0; y < p.surface->h && y < out->h; ++y) {
                // Rows are stepped by pitch, which is in bytes and may be larger than width * 4.
                const auto* from = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(p.surface->pixels) + y * p.surface->pitch);
                auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
                for (int x = 0; x < p.surface->w; ++x) {
                    const int at = p.x + shift + x;
                    if (at < 0 || at >= out->w) continue;
                    // Alpha is the top byte in ARGB8888. Where coverage 0x40 meets 0xC0, the pixel
                    // keeps 0xC0.
                    const Uint32 a = std::max(from[x] >> 24, to[at] >> 24);
                    to[at] = (a << 24) | 0x00FFFFFFu;
                }
            }
    }
    for (const Placed& p : placed) SDL_FreeSurface(p.surface);
    return out;
}

// Rendered line spans, white, tinted when drawn. Text drawn at ever new sizes (a card zooming in,
// a window resized) makes new entries all the time, so the cache is held to a pixel budget: past
// it, the least recently used half goes.
class SpanCache {
  public:
    // The key has no colour, so one texture serves every tint. The returned pointer shares
    // ownership, so a texture in use outlives its eviction.
    std::shared_ptr<Texture> Get(FontFace& face, const std::string& text) {
        ++clock_;
        if (auto it = entries_.find(SpanView{&face, text}); it != entries_.end()) {
            it->second.used = clock_;
            return it->second.texture;
        }
        std::shared_ptr<Texture> texture = RenderTextSpan(face, text);
        // A drawn line is held twice, as pixels and as the renderer's copy of them.
        size_t bytes = texture ? static_cast<size_t>(texture->width()) * texture->height() * 4 * 2 : 0;
        // Room is made before the insert, so the new entry cannot be evicted by its own arrival. A
        // null texture is stored too, at 0 bytes, and is not rendered again on the next call.
        if (entries_.size() >= kLimit || bytes_ + bytes > kRenderedTextCacheBudget) Evict();
        entries_[SpanKey{&face, text}] = {texture, clock_, bytes};
        // The key was absent, so nothing replaced has to be subtracted. bytes_ stays the sum of
        // the entries' bytes, which each removal must keep true.
        bytes_ += bytes;
        return texture;
    }
    size_t bytes() const { return bytes_; }
    void Clear() {
        entries_.clear();
        bytes_ = 0;
    }
    // The lines of a face about to close: another face may later take its address.
    void Forget(const FontFace* face) {
        std::erase_if(entries_, [&](const auto& e) {
            if (e.first.face != face) return false;
            bytes_ -= e.second.bytes;
            return true;
        });
    }

  private:
    static constexpr size_t kLimit = 2048;
    // Finds the median last use without a full sort and drops entries up to and including it. Each
    // Get stamps one entry with a fresh clock value, so ages differ: with 1, 2, 3, 4 the cut is 3
    // and only the newest stays. At least one entry goes.
    void Evict() {
        if (entries_.empty()) return;
        std::vector<uint64_t> ages;
        for (auto& [k, e] : entries_) ages.push_back(e.used);
        std::nth_element(ages.begin(), ages.begin() + ages.size() / 2, ages.end());
        uint64_t cut = ages[ages.size() / 2];
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.used <= cut) {
                bytes_ -= it->second.bytes;
                it = entries_.erase(it);
            } else {
                it = std::next(it);
            }
        }
    }
    struct Entry {
        std::shared_ptr<Texture> texture;
        uint64_t used = 0;
        size_t bytes = 0;
    };
    // A span by its face and text; looked up with a view of the text, allocating nothing.
    struct SpanKey {
        const FontFace* face;
        std::string text;
    };
    struct SpanView {
        const FontFace* face;
        std::string_view text;
    };
    // The map needs is_transparent on both hash and equality to search by SpanView. A key and a
    // view of the same span must hash alike, so the key's hash goes through the view's.
    struct SpanHash {
        using is_transparent = void;
        size_t operator()(const SpanView& k) const {
            return std::hash<std::string_view>{}(k.text) ^ (std::hash<const void*>{}(k.face) * 31);
        }
        size_t operator()(const SpanKey& k) const { return (*this)(SpanView{k.face, k.text}); }
    };
    struct SpanEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.face == b.face && std::string_view(a.text) == std::string_view(b.text);
        }
    };
    std::unordered_map<SpanKey, Entry, SpanHash, SpanEqual> entries_;
    uint64_t clock_ = 0;
    size_t bytes_ = 0;
};

SpanCache& Spans() {
    static SpanCache cache;
    return cache;
}
}  // namespace

std::shared_ptr<Texture> RenderTextSpan(FontFace& face, const std::string& text) {
    SDL_Surface* s = SpanSurface(face, text);
    return s ? std::make_shared<Texture>(s, text) : nullptr;
}

size_t RenderedTextCacheBytes() {
    return Spans().bytes();
}

// The spans go first, while the faces they point to are still open; the callback then has nothing
// left to forget.
void ReleaseTextCaches() {
    Spans().Clear();
    FontLibrary::Get().CloseFaces([](const FontFace*) {});
}

void BoundFontFaces(size_t faces) {
    FontLibrary::Get().TrimFaces(faces, [](const FontFace* face) { Spans().Forget(face); });
}

// Lines are joined by a line break, whether they were broken by the text or by wrapping. Blanks
// trimmed at line ends do not come back.
std::string TextLayout::VisibleText() const {
    std::string out;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k) out += '\n';
        for (auto& p : lines[k].spans) out += p.text;
    }
    return out;
}

namespace {
// The largest whole size in [lo, hi] whose layout passes, or lo's layout when none does; a
// smaller size never fails where a larger one passes.
template <class Fits>
TextLayout LargestFitting(std::string_view text, const TextSettings& s, int lo, int hi, Fits fits) {
    if (hi < lo) hi = lo;
    TextLayout best = LayoutOnce(text, WithBaseSize(s, static_cast<float>(lo)));
    if (!fits(best)) return best;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        TextLayout l = LayoutOnce(text, WithBaseSize(s, static_cast<float>(mid)));
        if (fits(l)) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}
}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& s) {
    if (!s.autoSize) {
        TextLayout once = LayoutOnce(text, s);
        if (!once.cutWord || !s.keepWordsWhole) return once;
        // Cut words read as two: a somewhat smaller text keeps them whole where it can; a word
        // longer than any line is cut at the size set.
        const int hi = static_cast<int>(std::ceil(s.base.size)) - 1;
        const int lo = static_cast<int>(std::ceil(s.base.size * kWordFitFloor));
        if (hi < lo) return once;
        TextLayout smaller = LargestFitting(text, s, lo, hi, [](const TextLayout& l) { return !l.cutWord; });
        return smaller.cutWord ? once : smaller;
    }
    // A side of 0 leaves that direction unbounded. The half pixel in the tests below allows for
    // rounding.
    const float boxW = s.width * s.scale, boxH = s.height * s.scale;
    auto fits = [&](const TextLayout& l) {
        return (boxH <= 0 || l.height <= boxH + 0.5f) && (boxW <= 0 || l.width <= boxW + 0.5f) &&
               !(s.keepWordsWhole && l.cutWord);
    };
    auto fitsBox = [&](const TextLayout& l) {
        return (boxH <= 0 || l.height <= boxH + 0.5f) && (boxW <= 0 || l.width <= boxW + 0.5f);
    };
    // Rounded inwards, so the whole sizes tried stay between minSize and maxSize.
    const int lo = static_cast<int>(std::ceil(s.minSize)), hi = static_cast<int>(std::floor(s.maxSize));
    TextLayout best = LargestFitting(text, s, lo, hi, fits);
    // No size keeps every word whole: the largest that fits the box, cutting words.
    if (!fits(best) && fitsBox(best)) best = LargestFitting(text, s, lo, hi, fitsBox);
    return best;
}

// Compares every field of TextSettings. A field added there has to be added here too, or
// TextLayoutCache keeps serving a stale layout after it changes.
bool SameLayoutInputs(const TextSettings& a, const TextSettings& b) {
    return a.font == b.font && a.base == b.base && a.richText == b.richText && a.wrap == b.wrap &&
           a.width == b.width && a.height == b.height && a.alignment == b.alignment &&
           a.lineSpacing == b.lineSpacing && a.autoSize == b.autoSize && a.minSize == b.minSize &&
           a.maxSize == b.maxSize && a.scale == b.scale && a.keepWordsWhole == b.keepWordsWhole;
}

// The reference holds until the next Get that lays out again. valid_ tells a cache never filled
// from one holding an empty text with default settings.
const TextLayout& TextLayoutCache::Get(std::string_view text, const TextSettings& settings) {
    if (!valid_ || text != text_ || !SameLayoutInputs(settings, settings_)) {
        layout_ = LayoutText(text, settings);
        text_.assign(text);
        settings_ = settings;
        valid_ = true;
    }
    return layout_;
}

// At scale 1 pixels equal units. Sizes are rounded up, so a height of 57.6 becomes 58 and the text
// fits the box it asked for.
Vector2 PreferredTextSize(std::string_view text, TextSettings s) {
    s.scale = 1;
    s.height = 0;
    s.autoSize = false;
    s.alignment = TextAnchor::UpperLeft;
    if (!s.wrap) s.width = 0;
    TextLayout l = LayoutText(text, s);
    return {std::ceil(l.width), std::ceil(l.height)};
}

// The settings should be those the layout was made with: font and scale are read from them again
// to find the same faces.
void DrawTextLayout(RenderContext& context, const TextLayout& layout, const TextSettings& s, Vector2 origin,
                    Color tint) {
    if (!context.sdl()) return;
    TextSettings sized = WithBaseSize(s, layout.fontSize);
    // Most texts have a style or two: their faces are found without allocating.
    FontFace* few[8];
    std::vector<FontFace*> many;
    FontFace** faces = few;
    if (layout.styles.size() > std::size(few)) {
        many.resize(layout.styles.size());
        faces = many.data();
    }
    for (size_t k = 0; k < layout.styles.size(); ++k) faces[k] = FaceFor(layout.styles[k], sized);
    for (const auto& line : layout.lines) {
        for (const auto& p : line.spans) {
            const TextStyle& st = layout.styles[p.style];
            FontFace* face = faces[p.style];
            if (!face) continue;
            // Whole pixels: a span drawn at half a pixel is sampled on texel edges by an accelerated
            // renderer, which then drops and doubles columns of its glyphs.
            float top = std::round(origin.y + line.y + line.ascent - static_cast<float>(face->ascent()));
            float left = std::round(origin.x + p.x);
            // Drawn before the glyphs so it lies beneath them, and as high as the whole line, not
            // the span's own face. It takes only the tint's alpha: the mark fades with the text
            // but keeps its colour.
            if (st.hasMark) {
                float k = s.scale;
                Color m = st.mark;
                m.a *= tint.a;
                context.FillRect({left - st.markPadLeft * k, origin.y + line.y - st.markPadTop * k,
                                  p.width + (st.markPadLeft + st.markPadRight) * k,
                                  line.height + (st.markPadTop + st.markPadBottom) * k},
                                 m);
            }
            Color c{st.color.r * tint.r, st.color.g * tint.g, st.color.b * tint.b, st.color.a * tint.a};
            // Blanks need no texture, but their underline and strikethrough are still drawn below,
            // so a line runs on between words.
            bool blank = p.text.find_first_not_of(' ') == std::string::npos;
            if (!blank) {
                if (auto texture = Spans().Get(*face, p.text)) {
                    DrawOptions o;
                    o.color = c;
                    context.DrawTexture(*texture, {},
                                        {left, top, static_cast<float>(texture->width()),
                                         static_cast<float>(texture->height())},
                                        o);
                }
            }
            // A sixteenth of the line height, at least one pixel: a lineSkip of 48 gives 3. The
            // underline sits one thickness below the baseline.
            float thick = std::max(1.f, static_cast<float>(face->lineSkip()) / 16.f);
            if (st.underline) context.FillRect({left, top + face->ascent() + thick, p.width, thick}, c);
            if (st.strikethrough) context.FillRect({left, top + face->ascent() * 0.65f, p.width, thick}, c);
        }
    }
}

}  // namespace kyx
