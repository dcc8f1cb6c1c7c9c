/*
 * Finds font families by name and opens their faces through SDL_ttf, once for each file, pixel
 * size and synthetic style. A name leads to a FontAsset, which holds only file paths; Face picks
 * one of those paths, adds styling for what the family lacks, and returns a FontFace that the
 * library keeps. Each face remembers its glyph advances and substitutions. A count of lookups
 * stamps the faces as they are asked for, and trimming uses the stamps to close the ones left idle
 * longest.
 */
#include "engine/text/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

namespace kyx {
namespace {
// The trailing slash matters: DefaultFont joins this to the file name as plain text.
constexpr const char* kSystemDejaVu = "/usr/share/fonts/truetype/dejavu/";
// Debian's font packages that the set-up installs, looked in after assets/fonts.
constexpr const char* kSystemFontFolders[] = {kSystemDejaVu,
                                              "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/"};

std::string SystemFontFile(const std::string& name) {
    // The name must be a bare file name, so that the search stays inside the listed folders.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
    std::error_code ec;
    for (const char* folder : kSystemFontFolders)
        for (const std::string& extension : FontAsset::Extensions())
            if (fs::path p = fs::path(folder) / (name + extension); fs::is_regular_file(p, ec))
                return p.string();
    return {};
}

// Sibling faces by the usual file-name suffixes.
std::string Sibling(const fs::path& regular, std::initializer_list<const char*> suffixes) {
    std::string stem = regular.stem().string();
    // The longer "-Regular" must come before "Regular". Otherwise "Roboto-Regular" would leave
    // "Roboto-", and the bold face would be sought as "Roboto--Bold". A stem that is nothing but
    // the suffix is kept whole.
    for (const char* strip : {"-Regular", "Regular", "-Book"})
        if (stem.size() > std::string_view(strip).size() && stem.ends_with(strip)) {
            stem.resize(stem.size() - std::string_view(strip).size());
            break;
        }
    std::error_code ec;
    for (const char* s : suffixes) {
        fs::path p = regular.parent_path() / (stem + s + regular.extension().string());
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}
}  // namespace

// Opens no font: it records the regular path and whichever sibling files exist. A sibling not
// found stays empty, which later makes Face style another file instead. The name comes from the
// file's stem, and Find overwrites it with the name that was asked for.
std::shared_ptr<FontAsset> FontAsset::LoadFile(const std::string& fullPath, const std::string& name) {
    auto a = std::make_shared<FontAsset>();
    fs::path p(fullPath);
    a->name = p.stem().string();
    (void)name;
    a->regular = fullPath;
    a->bold = Sibling(p, {"-Bold", "Bold"});
    a->italic = Sibling(p, {"-Oblique", "-Italic", "Italic"});
    a->boldItalic = Sibling(p, {"-BoldOblique", "-BoldItalic", "BoldItalic"});
    return a;
}

// Takes over the font, which must not be null, and closes it in the destructor. The vertical
// metrics are read once here, after the style and hinting are set.
FontFace::FontFace(TTF_Font* font, int syntheticStyle) : font_(font) {
    TTF_SetFontStyle(font_, syntheticStyle);
    TTF_SetFontKerning(font_, 0);  // measured advances then match what is drawn
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    ascent_ = TTF_FontAscent(font_);
    descent_ = TTF_FontDescent(font_);
    lineSkip_ = TTF_FontLineSkip(font_);
}

FontFace::~FontFace() {
    // After TTF_Quit a font may no longer be closed, so a face that outlives the font engine skips
    // the call.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

int FontFace::Advance(char32_t c) {
    if (auto it = advances_.find(c); it != advances_.end()) return it->second;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
        advance = 0;
    // A failed query is stored as 0 as well, so each code point is asked of SDL_ttf once per face.
    advances_[c] = advance;
    return advance;
}

// Adds up the advances of what would be drawn, not of the raw text: a substituted character counts
// with its substitute's width, and one that Shown maps to 0 adds nothing.
int FontFace::Measure(std::u32string_view text) {
    int w = 0;
    for (char32_t c : text)
        if (char32_t shown = Shown(c)) w += Advance(shown);
    return w;
}

bool FontFace::HasGlyph(char32_t c) {
    return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(c)) != 0;
}

char32_t FontFace::Shown(char32_t c) {
    if (c < 0x80) return c;
    if (auto it = shown_.find(c); it != shown_.end()) return it->second;
    char32_t shown = c;
    if (!HasGlyph(c)) {
        // The zero-width joiner, variation selectors, emoji skin tones and tag characters only
        // alter a neighbouring glyph. Without a glyph of their own they are dropped, where other
        // characters get U+FFFD or, if the face lacks that too, '?'.
        const bool shaping = c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
                             (c >= 0xE0020 && c <= 0xE007F);
        shown = shaping ? 0 : HasGlyph(0xFFFD) ? 0xFFFD : U'?';
    }
    shown_[c] = shown;
    return shown;
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    ttfReady_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ttfReady_) Debug::LogError(std::string("Text: cannot start the font engine: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Faces must go before TTF_Quit, because their destructors close nothing once the engine has
    // stopped.
    faces_.clear();
    if (ttfReady_ && TTF_WasInit()) TTF_Quit();
}

void FontLibrary::CloseFaces(const std::function<void(const FontFace*)>& closed) {
    // Tells of all the faces while they still exist, so the callback can use the pointer as a key
    // to drop what it stored for that face.
    for (auto& [key, face] : faces_) closed(face.get());
    faces_.clear();
}

void FontLibrary::TrimFaces(size_t keep, const std::function<void(const FontFace*)>& closed) {
    if (faces_.size() <= keep) return;
    std::vector<uint64_t> asked;
    asked.reserve(faces_.size());
    for (auto& [key, face] : faces_) asked.push_back(face->lastAsked_);
    // The keep-th newest ask: faces asked for before it close.
    std::nth_element(asked.begin(), asked.end() - static_cast<long>(keep), asked.end());
    const uint64_t oldestKept = asked[asked.size() - keep];
    for (auto it = faces_.begin(); it != faces_.end();) {
        if (it->second->lastAsked_ < oldestKept) {
            closed(it->second.get());
            it = faces_.erase(it);
        } else {
            ++it;
        }
    }
}

// Face pointers handed out earlier dangle after this, and no callback tells their holders.
// Registered assets are forgotten too, and a missing font name will warn again.
void FontLibrary::Clear() {
    faces_.clear();
    assets_.clear();
    warned_.clear();
    default_.reset();
}

std::shared_ptr<FontAsset> FontLibrary::DefaultFont() {
    if (default_) return default_;
    std::string file = Resources::Resolve("fonts/DejaVuSans", FontAsset::Extensions());
    // This path is not checked here; if the file is absent, the failure shows when Face tries to
    // open it.
    if (file.empty()) file = std::string(kSystemDejaVu) + "DejaVuSans.ttf";
    default_ = FontAsset::LoadFile(file, "DejaVuSans");
    assets_[default_->name] = default_;
    return default_;
}

void FontLibrary::Register(std::shared_ptr<FontAsset> asset) {
    // A later asset replaces an earlier one of the same name; null is ignored.
    if (asset) assets_[asset->name] = std::move(asset);
}

std::shared_ptr<FontAsset> FontLibrary::Find(std::string_view name) {
    if (name.empty()) return DefaultFont();
    // The exact name goes first, so an asset registered as "Title SDF" wins over one called
    // "Title".
    if (auto it = assets_.find(name); it != assets_.end()) return it->second;
    std::string bare(name);
    if (bare.ends_with(" SDF")) bare.resize(bare.size() - 4);
    if (auto it = assets_.find(bare); it != assets_.end()) return it->second;
    std::string file = Resources::Resolve("fonts/" + bare, FontAsset::Extensions());
    if (file.empty()) file = SystemFontFile(bare);
    if (!file.empty()) {
        auto asset = FontAsset::LoadFile(file, bare);
        // Stored under the name as asked, " SDF" included, so the next lookup hits at once. Asking
        // for both spellings can make two assets, but they share opened faces, which are keyed by
        // file.
        asset->name = std::string(name);
        assets_[asset->name] = asset;
        return asset;
    }
    if (!warned_.count(name)) {
        warned_[std::string(name)] = true;
        Debug::LogWarning("Text: font \"" + std::string(name) + "\" not found; using " + DefaultFont()->name);
    }
    return DefaultFont();
}

// The returned pointer belongs to the library and holds until TrimFaces, CloseFaces or Clear
// removes the face.
FontFace* FontLibrary::Face(const FontAsset& asset, int pixelSize, bool bold, bool italic) {
    if (!ttfReady_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::string* chosen = &asset.regular;
    int synthetic = TTF_STYLE_NORMAL;
    // Prefers a real file and synthesises only the rest: bold italic without its own file uses the
    // bold file slanted, then the italic file emboldened, then the regular file with both styles.
    if (bold && italic && !asset.boldItalic.empty())
        chosen = &asset.boldItalic;
    else if (bold && !asset.bold.empty()) {
        chosen = &asset.bold;
        if (italic) synthetic |= TTF_STYLE_ITALIC;
    } else if (italic && !asset.italic.empty()) {
        chosen = &asset.italic;
        if (bold) synthetic |= TTF_STYLE_BOLD;
    } else {
        if (bold) synthetic |= TTF_STYLE_BOLD;
        if (italic) synthetic |= TTF_STYLE_ITALIC;
    }
    const std::string& file = *chosen;
    ++lookups_;
    // The synthetic style is part of the key because it is set on the opened font: a plain and an
    // emboldened face of the same file must be separate.
    if (auto it = faces_.find(FaceKey{file, pixelSize, synthetic}); it != faces_.end()) {
        it->second->lastAsked_ = lookups_;
        return it->second.get();
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font && &asset != default_.get()) {
        Debug::LogError("Text: cannot open font " + file + ": " + TTF_GetError());
        // Tries again with the default font. The recursion ends there, since for the default asset
        // the condition above is false and a failure returns null.
        return Face(*DefaultFont(), pixelSize, bold, italic);
    }
    if (!font) {
        Debug::LogError("Text: cannot open the default font " + file + ": " + TTF_GetError());
        return nullptr;
    }
    auto face = std::make_unique<FontFace>(font, synthetic);
    face->lastAsked_ = lookups_;
    FontFace* raw = face.get();
    faces_.emplace(OwnedFaceKey{file, pixelSize, synthetic}, std::move(face));
    return raw;
}

}  // namespace kyx
