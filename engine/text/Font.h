#pragma once
// Fonts: a FontAsset names up to four faces (regular, bold, italic, bold italic) of one family;
// FontLibrary finds assets by name and opens each face at each pixel size once. Glyph advances
// are cached per face and code point.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace kyx {

struct FontAsset {
    std::string name;
    std::string regular, bold, italic, boldItalic;  // file paths; empty: styled from regular

    static std::vector<std::string> Extensions() { return {".ttf", ".otf", ".woff"}; }
    static std::shared_ptr<FontAsset> LoadFile(const std::string& fullPath, const std::string& name);
};

// One opened face at one pixel size.
class FontFace {
  public:
    FontFace(TTF_Font* font, int syntheticStyle);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    TTF_Font* ttf() const { return font_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative
    int lineSkip() const { return lineSkip_; }
    int Advance(char32_t c);
    int Measure(std::u32string_view text);
    bool HasGlyph(char32_t c);
    // What is drawn for c: c when the face has it; 0 (nothing) for a joiner, selector or
    // modifier that only shapes a sequence (an emoji's); else a plain mark, never an empty box.
    char32_t Shown(char32_t c);

  private:
    friend class FontLibrary;
    TTF_Font* font_;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
    std::unordered_map<char32_t, int> advances_;
    std::unordered_map<char32_t, char32_t> shown_;
    uint64_t lastAsked_ = 0;  // the library's count of lookups when it was last asked for
};

class FontLibrary {
  public:
    static FontLibrary& Get();
    ~FontLibrary();

    // The family used when a text names none: "DejaVuSans" from assets/fonts or the system fonts.
    std::shared_ptr<FontAsset> DefaultFont();
    void Register(std::shared_ptr<FontAsset> asset);
    // By name: registered assets, then "fonts/<name>" under the assets, else the default font
    // (with one warning per unknown name). A name ending in " SDF" matches without it.
    std::shared_ptr<FontAsset> Find(std::string_view name);
    // A face of the asset; null only when no font file can be opened at all.
    FontFace* Face(const FontAsset& asset, int pixelSize, bool bold, bool italic);
    void Clear();
    // Faces are opened at every size a text is drawn at (a zoom, an auto-sized text tries many),
    // each with its glyph caches: these close them, to be opened again when next asked for, and
    // tell closed(face) of each first. Only where no face is in use (between frames).
    size_t faceCount() const { return faces_.size(); }
    void CloseFaces(const std::function<void(const FontFace*)>& closed);
    // Keeps the keep faces asked for last.
    void TrimFaces(size_t keep, const std::function<void(const FontFace*)>& closed);

  private:
    FontLibrary();
    // A face by file, pixel size and synthetic style; looked up with a view of the file's name,
    // so that a lookup, made for every text drawn, allocates nothing.
    struct FaceKey {
        std::string_view file;
        int pixelSize, style;
    };
    struct FaceKeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            using Key = std::tuple<int, int, std::string_view>;
            return Key(a.pixelSize, a.style, a.file) < Key(b.pixelSize, b.style, b.file);
        }
    };
    struct OwnedFaceKey {
        std::string file;
        int pixelSize, style;
    };
    std::map<std::string, std::shared_ptr<FontAsset>, std::less<>> assets_;
    std::map<OwnedFaceKey, std::unique_ptr<FontFace>, FaceKeyLess> faces_;
    std::map<std::string, bool, std::less<>> warned_;
    std::shared_ptr<FontAsset> default_;
    bool ttfReady_ = false;
    uint64_t lookups_ = 0;
};

}  // namespace kyx
