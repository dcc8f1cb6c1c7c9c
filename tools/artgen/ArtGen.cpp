// Draws the client's art from the catalogue and packs the content bundles.
//   kyx_artgen --catalogue assets/data --out DIR [--faction-art DIR] [--card-faces DIR]
// DIR receives myVersion.txt and Android/<bundle> zip archives: community-card art, faction
// miniatures, sounds, profile backgrounds and loading screens. --faction-art writes the full-size
// faction-card pictures (packed with the app) into a folder; --card-faces the sprite tables of the
// card faces. Pictures are procedural: each one's
// shapes follow from a hash of its name, so every run draws the same files.
#include <SDL.h>
#include <SDL_image.h>
#include <zip.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// A plain aggregate without alpha. Its members get no default value of their own, yet Picture's
// vector value-initialises its elements, so a new picture starts out black. Transparent pictures
// do not use it and go through SaveMask instead.
struct Rgb {
    uint8_t r, g, b;
};

// Folds the bytes into 64 bits by xor and multiply, relying on unsigned wrap-around. The unsigned
// loop variable keeps a byte above 127 from being sign-extended into the upper bits. Picture
// shapes hang on this value through Dice, so changing either constant redraws the art and with it
// changes the bundle versions.
uint64_t Hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A small deterministic generator per picture.
struct Dice {
    uint64_t state;
    // The lowest bit is forced on because the shift-and-xor steps in Next() can never leave a zero
    // state: such a seed would yield zero for ever.
    explicit Dice(const std::string& seed) : state(Hash(seed) | 1) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Returns bits 16 to 47 of the state, leaving out the lowest ones.
        return static_cast<uint32_t>(state >> 16);
    }
    // Both ends are included: Range(0, 3) takes Next() % 4 and gives 0 to 3, and a draw of 10 in
    // Range(-9, 9) gives -9 + 10 % 19 = 1. hi must not be below lo, since hi = lo - 1 would make
    // the divisor zero.
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

Rgb Mix(Rgb a, Rgb b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// A canvas held row by row in memory. Drawing methods simply paint over what is there, so the
// order of calls decides what stays visible, and they all write through Set, which drops pixels
// outside the canvas. Figures may therefore hang over an edge without any check by the caller.
class Picture {
  public:
    Picture(int w, int h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Flat bands from top to bottom colour: few colours keep the files small.
    void Bands(Rgb top, Rgb bottom, int bands) {
        for (int y = 0; y < h_; ++y) {
            // The floor gives the band index, and dividing by bands - 1 makes the last band reach
            // the bottom colour exactly. With h_ = 88 and 4 bands, row 22 is in band 1 (t = 1/3)
            // and row 87 in band 3 (t = 1). The max keeps a single band from dividing by zero, and
            // it then shows the top colour throughout.
            float t = std::floor(static_cast<float>(y) * bands / h_) / std::max(1, bands - 1);
            Rgb c = Mix(top, bottom, t);
            for (int x = 0; x < w_; ++x) Set(x, y, c);
        }
    }
    void Disc(int cx, int cy, int radius, Rgb c) {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Set(x, y, c);
    }
    void Ring(int cx, int cy, int radius, int thickness, Rgb c) {
        // A thickness of radius or more leaves no hole, so the ring becomes a full disc. Distances
        // are compared squared, which avoids a square root per pixel.
        int inner = std::max(0, radius - thickness);
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= radius * radius && d >= inner * inner) Set(x, y, c);
            }
    }
    void Diamond(int cx, int cy, int radius, Rgb c) {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (std::abs(x - cx) + std::abs(y - cy) <= radius) Set(x, y, c);
    }
    void Box(int x0, int y0, int w, int h, Rgb c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Set(x, y, c);
    }
    // Paints four strips inside the canvas edge that overlap at the corners. It must come after
    // the ground and the figures, as they would otherwise cover it.
    void Frame(int thickness, Rgb c) {
        Box(0, 0, w_, thickness, c);
        Box(0, h_ - thickness, w_, thickness, c);
        Box(0, 0, thickness, h_, c);
        Box(w_ - thickness, 0, thickness, h_, c);
    }

    // Copies the pixels into a temporary SDL surface and encodes that; the surface is freed
    // whether or not the encoding succeeds. The folder must exist already, because nothing here
    // creates it.
    bool SavePng(const fs::path& file) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 24, SDL_PIXELFORMAT_RGB24);
        if (!s) return false;
        for (int y = 0; y < h_; ++y) {
            // Rows are found through the pitch, as SDL may pad a row beyond w_ * 3 bytes. In RGB24
            // the bytes lie in memory as red, green, blue, matching the three writes below.
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w_; ++x) {
                const Rgb& c = pixels_[static_cast<size_t>(y) * w_ + x];
                row[x * 3] = c.r;
                row[x * 3 + 1] = c.g;
                row[x * 3 + 2] = c.b;
            }
        }
        bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

  private:
    void Set(int x, int y, Rgb c) {
        // The bounds test is what lets the drawing methods pass negative or too large coordinates.
        // The index is widened to size_t before the multiplication so that it is not computed in
        // int.
        if (x >= 0 && y >= 0 && x < w_ && y < h_) pixels_[static_cast<size_t>(y) * w_ + x] = c;
    }
    int w_, h_;
    std::vector<Rgb> pixels_;
};

// A white figure on a transparent ground, for pictures tinted where they are shown: a cell is
// covered when inside(x, y) holds for coordinates from -1 to 1.
template <class Inside>
bool SaveMask(const fs::path& file, int size, Inside inside) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < size; ++x) {
            // Samples the centre of each cell, which keeps figures symmetric: at size 128 the
            // first column is at -0.992 and the last at 0.992. v grows downwards, so a negative v
            // is the upper half.
            const float u = (x + 0.5f) * 2 / size - 1, v = (y + 0.5f) * 2 / size - 1;
            const bool on = inside(u, v);
            // Uncovered cells are white too and differ in alpha alone, so blending neighbouring
            // pixels when the picture is scaled brings no dark fringe into the tint.
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = on ? 255 : 0;
        }
    }
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The syndicate emblem sets: twelve shapes (background and middle) and twelve symbols.
bool DrawSyndicateEmblems(const fs::path& assets) {
    const fs::path shapes = assets / "Res_Syndicate" / "BackgroundAndMiddle";
    const fs::path symbols = assets / "Res_Syndicate" / "Symbol";
    fs::create_directories(shapes);
    fs::create_directories(symbols);
    bool ok = true;
    const float pi = 3.14159265f;
    // Shapes: a shield, a disc, a diamond, a square, regular polygons and stars, a ring and a cross.
    for (int n = 1; n <= 12; ++n) {
        // Tells whether a point belongs to shape n, using polar coordinates r and a beside u and
        // v. The lambda is created anew in each round and SaveMask calls it before returning, so
        // holding n by value is enough.
        auto inside = [n, pi](float u, float v) {
            const float r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
            // Folds the angle into one sector centred on the middle of a side, where r *
            // cos(local) is the distance measured straight towards that side. radius is thus the
            // distance to the sides, and corners reach radius / cos(pi / sides): 0.5 gives 1.0 for
            // the triangle and 0.82 gives about 0.95 for the hexagon. Adding pi + sector / 2 keeps
            // the fmod argument from going negative, as a starts at -pi.
            auto polygon = [&](int sides, float radius) {
                const float sector = 2 * pi / sides;
                const float local = std::fmod(a + pi + sector / 2, sector) - sector / 2;
                return r * std::cos(local) <= radius;
            };
            switch (n) {
                case 1:
                    // Straight sides down to v = 0.2, then half an ellipse. At v = 0.2 the ellipse
                    // is 0.8 wide to each side, so the two parts meet without a step; its lowest
                    // point is near v = 0.83.
                    return std::abs(u) < 0.8f && v > -0.85f &&
                           (v < 0.2f || u * u + (v - 0.2f) * (v - 0.2f) * 1.6f < 0.64f);
                case 2:
                    return r < 0.92f;
                case 3:
                    return std::abs(u) + std::abs(v) < 0.95f;
                case 4:
                    return std::abs(u) < 0.8f && std::abs(v) < 0.8f;
                case 5:
                    return polygon(5, 0.78f);
                case 6:
                    return polygon(6, 0.82f);
                case 7:
                    return polygon(8, 0.86f);
                case 8:
                    // The absolute cosine of 2.5a repeats every 72 degrees, which makes five
                    // points with a radius between 0.55 and 0.9. The default case uses 3a in the
                    // same way for six points.
                    return r < 0.55f + 0.35f * std::abs(std::cos(2.5f * a));
                case 9:
                    return r < 0.92f && r > 0.55f;
                case 10:
                    return (std::abs(u) < 0.3f || std::abs(v) < 0.3f) && std::abs(u) < 0.9f &&
                           std::abs(v) < 0.9f;
                case 11:
                    return polygon(3, 0.5f);
                default:
                    return r < 0.5f + 0.4f * std::abs(std::cos(3 * a));
            }
        };
        // SaveMask stands before && so that it still runs after an earlier failure: the remaining
        // pictures are written and the failure is kept in ok. Swapping the operands would skip
        // them.
        ok = SaveMask(shapes / ("syndicate_icon" + std::to_string(n) + ".png"), 128, inside) && ok;
    }
    // Symbols: smaller marks drawn in front.
    for (int n = 1; n <= 12; ++n) {
        auto inside = [n, pi](float u, float v) {
            const float r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
            switch (n) {
                case 1:
                    // Adding pi / 2 turns the absolute cosine into an absolute sine, so the five
                    // points sit half a step round from those of shape 8.
                    return r < 0.35f + 0.3f * std::abs(std::cos(2.5f * a + pi / 2));
                case 2:
                    // The conditional binds more loosely than ||, so this reads as: inside either
                    // bar, and then within radius 0.7. That rounds off the ends of the cross; case
                    // 6 does the same with diagonal bars.
                    return std::abs(u) < 0.18f || std::abs(v) < 0.18f ? r < 0.7f : false;
                case 3:
                    return r < 0.6f && r > 0.35f;
                case 4:
                    return std::abs(u) + std::abs(v) < 0.65f && std::abs(u) + std::abs(v) > 0.3f;
                case 5:
                    // A triangle pointing down: its half-width is (0.55 - v) * 0.55, about 0.63 at
                    // the top edge and zero at v = 0.55.
                    return v < 0.55f && v > -0.6f && std::abs(u) < (0.55f - v) * 0.55f;
                case 6:
                    return std::abs(u - v) < 0.2f || std::abs(u + v) < 0.2f ? r < 0.7f : false;
                case 7:
                    // A disc with eight rays, since the absolute sine of 4a falls to zero every 45
                    // degrees.
                    return r < 0.3f || (r < 0.65f && std::abs(std::sin(4 * a)) < 0.2f);
                case 8:
                    return std::abs(v) < 0.15f && std::abs(u) < 0.65f ||
                           (std::abs(u) < 0.15f && v < 0.1f && v > -0.65f);
                case 9:
                    // A crescent: a disc of radius 0.6 around u = -0.2, less a disc of radius
                    // about 0.55 around u = 0.05. Along v = 0 what remains runs from u = -0.8 to
                    // about -0.5.
                    return (u + 0.2f) * (u + 0.2f) + v * v < 0.36f &&
                           (u - 0.05f) * (u - 0.05f) + v * v > 0.3f;
                case 10:
                    return std::abs(u) < 0.55f && std::abs(v) < 0.55f &&
                           !(std::abs(u) < 0.3f && std::abs(v) < 0.3f);
                case 11:
                    return r < 0.65f && std::fmod(std::abs(a) + 0.1f, pi / 3) < 0.35f;
                default:
                    return std::abs(u) < 0.6f && std::abs(v) < 0.6f && std::abs(u) + std::abs(v) > 0.45f;
            }
        };
        ok = SaveMask(symbols / ("syndicate_symbol_icon" + std::to_string(n) + ".png"), 128, inside) && ok;
    }
    return ok;
}

// A figure of a few shapes on banded ground, in the given palette.
void DrawEmblem(Picture& p, const std::string& seed, Rgb ground, Rgb accent, bool framed) {
    // The seed alone drives the dice, while the colours and the frame take no draws. The same seed
    // at the same size therefore gives the same figure in any palette, which the card skins rely
    // on. Adding, dropping or moving a draw changes the draws after it and so the look of existing
    // pictures.
    Dice dice(seed);
    Rgb dark = Mix(ground, Rgb{0, 0, 0}, 0.55f);
    Rgb light = Mix(accent, Rgb{255, 255, 255}, 0.35f);
    p.Bands(Mix(ground, Rgb{255, 255, 255}, 0.15f), dark, 6);
    // Figure sizes scale with the shorter side. For 128 x 128 the centre moves by up to 12 across
    // and 10 down, and the first figure is a disc of radius 38 with a lighter one of radius 21 on
    // it.
    int w = p.width(), h = p.height(), m = std::min(w, h);
    int cx = w / 2 + dice.Range(-m / 10, m / 10), cy = h / 2 + dice.Range(-m / 12, m / 12);
    switch (dice.Range(0, 3)) {
        case 0:
            p.Disc(cx, cy, m * 3 / 10, accent);
            p.Disc(cx, cy, m / 6, light);
            break;
        case 1:
            p.Diamond(cx, cy, m * 2 / 5, accent);
            p.Ring(cx, cy, m / 5, m / 20 + 1, light);
            break;
        case 2:
            p.Ring(cx, cy, m * 2 / 5, m / 10 + 1, accent);
            p.Diamond(cx, cy, m / 6, light);
            break;
        default:
            p.Box(cx - m / 4, cy - m / 3, m / 2, m * 2 / 3, accent);
            p.Disc(cx, cy - m / 10, m / 7, light);
            break;
    }
    // Two to five dots, scattered over the figure as well as the ground. The + 1 in both radius
    // limits keeps a dot visible in small pictures: at m = 16 the radii are 1 to 2. Centres may
    // lie on the far edge, where part of the dot is clipped.
    for (int i = 0, dots = dice.Range(2, 5); i < dots; ++i)
        p.Disc(dice.Range(0, w), dice.Range(0, h), dice.Range(m / 30 + 1, m / 12 + 1), light);
    // Drawn last so that neither figure nor dots cover the border. It is at least 2 pixels wide
    // and grows with the picture, to 4 at m = 160.
    if (framed) p.Frame(std::max(2, m / 40), dark);
}

// Removes whitespace anywhere in the text but keeps punctuation, and lowers the letters on
// request: "Night Watch" becomes "NightWatch" or "nightwatch". The loop variable is unsigned
// because isspace and tolower are undefined for negative values other than EOF.
std::string NoBlanks(const std::string& text, bool lower) {
    std::string out;
    for (unsigned char c : text)
        if (!std::isspace(c)) out += lower ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    return out;
}

// The key is the catalogue's cardColor. The first value goes into art file names, such as
// LawEnforcer_ for a blue card, and the second is the ground colour. A colour not listed here gets
// no community art.
const std::map<std::string, std::pair<std::string, Rgb>> kCommunities = {
    {"blue", {"LawEnforcer", {40, 90, 190}}},   {"black", {"Underground", {45, 45, 55}}},
    {"brown", {"Religion", {130, 85, 45}}},     {"green", {"Union", {50, 140, 70}}},
    {"red", {"Government", {180, 40, 45}}},     {"orange", {"Entertainer", {225, 125, 35}}},
    {"gray", {"Corporation", {120, 125, 135}}}, {"purple", {"Activist", {120, 60, 160}}},
};
// Faction colours, and the faction's name in miniature art names.
const std::map<std::string, std::pair<std::string, Rgb>> kFactions = {
    {"alphaguard", {"veravudare", {40, 110, 200}}},
    {"razorcorp", {"razorcorp", {190, 50, 50}}},
    {"shadowcell", {"shadowcell", {110, 60, 150}}},
    {"dawnlight", {"dawnlight", {215, 170, 50}}},
};
// Used for neutral cards and, in the full-size faction art, also for a card whose faction is not
// in kFactions.
const Rgb kNeutral{130, 130, 120};

// The card-face sprite tables: white pictures are tinted by the faces, the others show as drawn.
bool DrawCardFaces(const fs::path& dir) {
    fs::create_directories(dir);
    bool ok = true;
    // Writes first and then folds the result into ok, so one failed sprite does not stop the
    // others and is still reported at the end.
    auto save = [&](const Picture& p, const std::string& name) {
        ok = p.SavePng(dir / (name + ".png")) && ok;
    };
    const Rgb white{255, 255, 255}, dark{77, 77, 77};
    for (const char* aspect : {"square", "big", "ally"}) {
        // Flat, so the tint shows exactly; the face's panel covers the middle.
        Picture border(64, 88);
        border.Bands(white, white, 1);
        save(border, std::string(aspect) + "_border");
        Picture black(64, 88);
        black.Bands(dark, dark, 1);
        save(black, std::string(aspect) + "_border_black");
    }
    for (const auto& [colour, naming] : kCommunities) {
        Picture border(64, 88);
        border.Bands(naming.second, Mix(naming.second, Rgb{0, 0, 0}, 0.3f), 4);
        border.Frame(3, Mix(naming.second, white, 0.4f));
        save(border, "border_" + naming.first);
        Picture badge(24, 24);
        badge.Bands(naming.second, Mix(naming.second, Rgb{0, 0, 0}, 0.25f), 2);
        save(badge, "moveback_" + naming.first);
        Picture rounded(24, 24);
        rounded.Bands(Rgb{20, 20, 24}, Rgb{20, 20, 24}, 1);
        rounded.Disc(12, 12, 11, naming.second);
        save(rounded, "moveback_rounded_" + naming.first);
    }
    const Rgb positions[] = {{249, 191, 124}, {216, 216, 216}, {255, 242, 63}};
    for (int p = 0; p < 3; ++p) {
        Picture header(64, 12);
        header.Bands(positions[p], Mix(positions[p], Rgb{0, 0, 0}, 0.2f), 3);
        save(header, "header_" + std::to_string(p + 1));
        Picture icon(20, 20);
        icon.Bands(Rgb{20, 20, 24}, Rgb{20, 20, 24}, 1);
        icon.Diamond(10, 10, 9, positions[p]);
        save(icon, "facticon_" + std::to_string(p + 1));
    }
    // Faction frames by rarity, their power-icon frames, and the faction marks.
    Picture neutral(80, 112);
    neutral.Bands(kNeutral, Mix(kNeutral, Rgb{0, 0, 0}, 0.4f), 5);
    neutral.Frame(5, Mix(kNeutral, white, 0.4f));
    save(neutral, "frame_neutral");
    // The colours here are the trims of the epic and legendary frames. An action frame ignores its
    // entry and takes a thinner border mixed from the faction's own colour: 4 pixels instead of 7.
    const std::pair<const char*, Rgb> rarities[] = {
        {"action", {0, 0, 0}}, {"epic", {170, 90, 230}}, {"legendary", {240, 190, 60}}};
    for (const auto& [faction, naming] : kFactions) {
        for (const auto& [rarity, trim] : rarities) {
            Picture frame(80, 112);
            frame.Bands(naming.second, Mix(naming.second, Rgb{0, 0, 0}, 0.45f), 5);
            frame.Frame(std::string(rarity) == "action" ? 4 : 7,
                        std::string(rarity) == "action" ? Mix(naming.second, white, 0.5f) : trim);
            save(frame, "frame_" + faction + "_" + rarity);
        }
        Picture power(20, 20);
        power.Bands(Rgb{20, 20, 24}, Rgb{20, 20, 24}, 1);
        power.Ring(10, 10, 9, 3, naming.second);
        save(power, "powerframe_" + faction);
        Picture mark(24, 24);
        mark.Bands(Rgb{20, 20, 24}, Rgb{20, 20, 24}, 1);
        DrawEmblem(mark, "factionicon_" + faction, naming.second, white, false);
        save(mark, "factionicon_" + faction);
        Picture back(80, 112);
        DrawEmblem(back, "cardback_" + faction, Mix(naming.second, Rgb{0, 0, 0}, 0.6f), naming.second, true);
        save(back, "cardback_" + faction);
    }
    // The first entry spells out std::pair because the element type is deduced from it; the bare
    // braces after it offer no type of their own.
    for (const auto& [rarity, ring] :
         {std::pair{"neutral", kNeutral}, {"epic", Rgb{170, 90, 230}}, {"legendary", Rgb{240, 190, 60}}}) {
        Picture power(20, 20);
        power.Bands(Rgb{20, 20, 24}, Rgb{20, 20, 24}, 1);
        power.Ring(10, 10, 9, 3, ring);
        save(power, std::string("powerframe_") + rarity);
    }
    for (int power = 1; power < 19; ++power) {
        Picture icon(16, 16);
        DrawEmblem(icon, "power_" + std::to_string(power), Rgb{30, 30, 36}, Rgb{240, 240, 240}, false);
        save(icon, "power_" + std::to_string(power));
    }
    return ok;
}

// A file that is absent or malformed makes parse throw, since an unopened stream reads as empty
// input. Call it where the exception is caught, as main does.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Writes a mono sound with one unsigned byte per sample that fades out as it plays. seconds must
// be above zero, because the envelope and the sweep divide by it.
bool WriteWav(const fs::path& file, double seconds, double frequency, double sweep) {
    const int rate = 22050;
    int n = static_cast<int>(seconds * rate);
    std::vector<uint8_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double envelope = std::exp(-4.0 * t / seconds);
        // This f is multiplied by t again in the sine, so the pitch heard moves by twice the
        // sweep: card_draw, with 660 and 220, starts at 660 Hz and ends near 1100 Hz.
        double f = frequency + sweep * t / seconds;
        // Silence is 128 in unsigned 8-bit sound. A swing of at most 90 stays between 38 and 218,
        // so the conversion to a byte cannot wrap.
        samples[static_cast<size_t>(i)] =
            static_cast<uint8_t>(128 + 90 * envelope * std::sin(2 * M_PI * f * t));
    }
    std::ofstream out(file, std::ios::binary);
    // These helpers copy the host's own byte order, and WAV fields are little-endian, so the
    // header depends on a little-endian host.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows the first 8 bytes: 4 for the form name, 24 for the format
    // chunk, 8 for the data chunk's header, then the samples. A 0.6 second tone has 13230 samples
    // and stores 13266.
    u32(36 + static_cast<uint32_t>(n));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    // Sample rate, then bytes per second. The two are equal because one channel of 8 bits takes
    // one byte per sample; another format would have to change the second value and the block size
    // after it.
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(static_cast<uint32_t>(n));
    out.write(reinterpret_cast<const char*>(samples.data()), n);
    return static_cast<bool>(out);
}

// Packs every file of a folder, flat and in name order, into one zip archive.
bool Pack(const fs::path& folder, const fs::path& archive) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting gives the same entry order for the same
    // files, which the version number needs, as it is taken from the archive's bytes.
    std::sort(files.begin(), files.end());
    fs::remove(archive);
    int error = 0;
    zip_t* zip = zip_open(archive.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    for (const auto& file : files) {
        // The source merely names the file; libzip reads the contents in zip_close. The folder
        // must therefore stay in place until Pack returns.
        zip_source_t* source = zip_source_file(zip, file.string().c_str(), 0, -1);
        if (!source || zip_file_add(zip, file.filename().string().c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive owns the source once zip_file_add succeeds. After a failed add it still
            // belongs to the caller and is freed here, and zip_discard then drops the archive
            // without writing it.
            if (source) zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        // Pictures are compressed already; storing them keeps reads quick.
        zip_int64_t index = zip_name_locate(zip, file.filename().string().c_str(), 0);
        if (file.extension() == ".png") zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
        // A fixed time for each entry keeps the moment of the run out of the archive; otherwise
        // unchanged pictures would still give a new version.
        zip_file_set_mtime(zip, index, 0, 0);
    }
    return zip_close(zip) == 0;
}

// FNV-1a over the archive: stable for equal bytes, and any changed picture gives another number.
uint32_t ArchiveVersion(const fs::path& archive) {
    std::ifstream in(archive, std::ios::binary);
    uint32_t hash = 2166136261u;
    // The stream-buffer iterator yields raw bytes, whitespace included. The cast to unsigned char
    // stops bytes above 127 from being sign-extended and disturbing the upper bits of the hash.
    for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
        hash = (hash ^ static_cast<unsigned char>(*it)) * 16777619u;
    return hash;
}

// Returns the exit code 1 so that main can report and leave in one statement.
int Fail(const std::string& why) {
    std::cerr << "kyx_artgen: " << why << "\n";
    return 1;
}

}  // namespace

// The packed menu pictures: the avatar portraits (their order in the folder is their number), the
// rank icons by tier, the reward rows' currency icons, the achievement icons and the syndicate
// emblem sets.
bool DrawMenuPictures(const fs::path& assets) {
    bool ok = true;
    // Creates the target's folder before writing, so the asset folders need not exist, and keeps
    // going after a failed picture.
    auto save = [&](const Picture& p, const fs::path& file) {
        fs::create_directories(file.parent_path());
        ok = p.SavePng(file) && ok;
    };
    const Rgb portraits[] = {{70, 110, 170}, {160, 70, 60},  {80, 140, 90},  {140, 100, 170},
                             {190, 150, 60}, {60, 140, 150}, {150, 80, 120}, {100, 100, 110}};
    for (int i = 0; i < 8; ++i) {
        Picture p(96, 96);
        const std::string name = "avatar_" + std::to_string(i);
        DrawEmblem(p, name, portraits[i], Mix(portraits[i], Rgb{255, 235, 200}, 0.6f), true);
        save(p, assets / "Avatars" / (name + ".png"));
    }
    const std::pair<const char*, Rgb> ranks[] = {
        {"0_unranked", {90, 90, 96}}, {"1_bronze", {115, 94, 56}},      {"2_silver", {191, 191, 191}},
        {"3_gold", {217, 181, 59}},   {"4_platinum", {115, 191, 217}},  {"5_diamond", {54, 120, 232}},
        {"6_master", {255, 196, 28}}, {"7_grandmaster", {209, 41, 240}}};
    for (const auto& [name, colour] : ranks) {
        Picture p(64, 64);
        DrawEmblem(p, name, Mix(colour, Rgb{0, 0, 0}, 0.4f), colour, true);
        save(p, assets / "RankIcons" / (std::string(name) + ".png"));
    }
    const std::pair<const char*, Rgb> currencies[] = {
        {"credits", {242, 193, 78}}, {"packs", {230, 89, 77}}, {"dna", {26, 128, 242}}};
    for (const auto& [name, colour] : currencies) {
        Picture p(64, 64);
        // The prefix goes into the seed but not into the file name, which gives this icon dice of
        // its own even if another kind of picture uses the same word. The achievement icons do
        // likewise.
        DrawEmblem(p, std::string("reward_") + name, Mix(colour, Rgb{0, 0, 0}, 0.5f), colour, false);
        save(p, assets / "RewardIcons" / (std::string(name) + ".png"));
    }
    // The shop tiles' art, by the tile's index among the offers of its kind.
    const Rgb packColours[] = {{230, 89, 77}, {214, 120, 50}, {200, 60, 120}, {150, 70, 200}, {90, 90, 220}};
    for (int i = 0; i < 5; ++i) {
        Picture pack(128, 128), credit(128, 128);
        DrawEmblem(pack, "carbon_pack_" + std::to_string(i), Mix(packColours[i], Rgb{0, 0, 0}, 0.45f),
                   packColours[i], false);
        save(pack, assets / "Shop" / ("spr_CarbonPack" + std::to_string(i) + ".png"));
        // Each further credit tile is lighter: index 0 keeps the base gold, and index 4 lies 40
        // percent of the way to white, taking blue from 78 to 148.
        const Rgb gold = Mix(Rgb{242, 193, 78}, Rgb{255, 255, 255}, 0.1f * i);
        DrawEmblem(credit, "credit_" + std::to_string(i), Mix(gold, Rgb{0, 0, 0}, 0.5f), gold, true);
        save(credit, assets / "Shop" / ("spr_Credit" + std::to_string(i) + ".png"));
    }
    // The achievement icons by the table's icon names (assets/data/achievements.json).
    const std::pair<const char*, Rgb> achievements[] = {
        {"seeker", {90, 160, 220}},    {"necromancer", {140, 90, 170}}, {"veravudare", {70, 150, 90}},
        {"razorcorp", {200, 70, 60}},  {"shadowcell", {110, 110, 130}}, {"dawnlight", {230, 190, 80}},
        {"tactician", {60, 170, 160}}, {"conqueror", {220, 120, 40}},   {"closecalls", {180, 180, 190}},
        {"factions", {120, 140, 200}}};
    for (const auto& [name, colour] : achievements) {
        Picture p(64, 64);
        DrawEmblem(p, std::string("achievement_") + name, Mix(colour, Rgb{0, 0, 0}, 0.45f), colour, true);
        save(p, assets / "Achievements" / (std::string(name) + ".png"));
    }
    // The emblems are drawn before ok is looked at, so they are written even when an earlier
    // picture failed.
    return DrawSyndicateEmblems(assets) && ok;
}

int main(int argc, char** argv) {
    fs::path catalogue, out, factionArt, cardFaces, menuPictures;
    // Options come in pairs of name and value. The loop needs a word after the current one, so a
    // single word left at the end is not read.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--catalogue")
            catalogue = argv[i + 1];
        else if (option == "--out")
            out = argv[i + 1];
        else if (option == "--faction-art")
            factionArt = argv[i + 1];
        else if (option == "--card-faces")
            cardFaces = argv[i + 1];
        else if (option == "--menu-pictures")
            menuPictures = argv[i + 1];
        else
            return Fail("unknown option " + option);
    }
    // The card faces and menu pictures need no catalogue and are drawn before it is required. With
    // just these options the program ends below with success. If --out is added without
    // --catalogue, they are still written before the usage message and exit code 1.
    if (!cardFaces.empty() && !DrawCardFaces(cardFaces)) return Fail("cannot write the card-face sprites");
    if (!menuPictures.empty() && !DrawMenuPictures(menuPictures))
        return Fail("cannot write the menu pictures");
    if (catalogue.empty() && (!cardFaces.empty() || !menuPictures.empty()) && out.empty() &&
        factionArt.empty())
        return 0;
    if (catalogue.empty() || (out.empty() && factionArt.empty()))
        return Fail(
            "usage: kyx_artgen --catalogue DIR [--out DIR] [--faction-art DIR] [--card-faces DIR] "
            "[--menu-pictures ASSETS]");

    nlohmann::json community, factions;
    // The looks a community card may be dressed in besides its own: each skin is named
    // "<card name> (<look>)" and drawn as the card's emblem in the look's tint.
    struct Look {
        std::string name;
        Rgb tint;
    };
    std::vector<Look> looks;
    try {
        // ReadJson returns a temporary, so the member is copied out of it before the statement
        // ends. Parse errors and missing skin fields both land in the catch below, before any
        // catalogue-based art is written.
        community = ReadJson(catalogue / "community_cards.json")["communityCards"];
        factions = ReadJson(catalogue / "faction_cards.json")["factions"];
        const nlohmann::json skins = ReadJson(catalogue / "community_skins.json")["extraSkins"];
        for (const auto& skin : skins) {
            const auto& t = skin.at("tint");
            looks.push_back({skin.at("look").get<std::string>(),
                             Rgb{t.at(0).get<uint8_t>(), t.at(1).get<uint8_t>(), t.at(2).get<uint8_t>()}});
        }
    } catch (const std::exception& e) {
        return Fail(std::string("cannot read the catalogue: ") + e.what());
    }

    if (!factionArt.empty()) {
        fs::create_directories(factionArt);
        for (const auto& group : factions)
            for (const auto& card : group["cards"]) {
                std::string faction = card.value("faction", ""), rarity = card.value("rarity", "");
                std::string name = NoBlanks(card.value("cardName", ""), true);
                // The name serves as both file name and seed. A neutral card leaves out its
                // faction, as in neutral_nightwatch, while others carry faction and rarity, as in
                // razorcorp_epic_nightwatch. The faction is the catalogue's key here, not the name
                // used for miniatures.
                std::string file =
                    rarity == "neutral" ? "neutral_" + name : faction + "_" + rarity + "_" + name;
                auto it = kFactions.find(faction);
                Rgb colour = rarity == "neutral" || it == kFactions.end() ? kNeutral : it->second.second;
                Picture p(160, 224);
                DrawEmblem(p, file, colour, Mix(colour, Rgb{255, 240, 200}, 0.5f), true);
                if (!p.SavePng(factionArt / (file + ".png"))) return Fail("cannot write " + file);
            }
    }
    if (out.empty()) return 0;

    fs::path staging = out / "staging";
    // Pack takes whatever files it finds in a folder, so remains of an interrupted run must go
    // first or they would end up in the bundles.
    fs::remove_all(staging);
    // The order must match members near the end, where the same index pairs a bundle's archive
    // with its entry in myVersion.txt.
    const char* bundleNames[] = {"communitycardsart", "factioncardsart", "sounds", "profilebackgrounds",
                                 "loadingscreens"};
    for (const char* name : bundleNames) fs::create_directories(staging / name);

    for (const auto& card : community) {
        auto it = kCommunities.find(card.value("cardColor", ""));
        if (it == kCommunities.end()) continue;
        const Rgb colour = it->second.second;
        std::string name = it->second.first + "_" + NoBlanks(card.value("cardName", ""), false);
        Picture p(128, 128);
        DrawEmblem(p, name, colour, Mix(colour, Rgb{255, 255, 255}, 0.6f), false);
        if (!p.SavePng(staging / "communitycardsart" / (name + ".png"))) return Fail("cannot write " + name);
        // The same emblem, so a skin still shows its card.
        for (const Look& look : looks) {
            // Only the file name carries the look, for example LawEnforcer_NightWatch(OldGold).
            // The seed below remains the card's own name; using skin there would draw a different
            // emblem.
            std::string skin = name + "(" + NoBlanks(look.name, false) + ")";
            Picture dressed(128, 128);
            DrawEmblem(dressed, name, Mix(colour, look.tint, 0.55f), look.tint, false);
            if (!dressed.SavePng(staging / "communitycardsart" / (skin + ".png")))
                return Fail("cannot write " + skin);
        }
    }
    for (const auto& [faction, naming] : kFactions) {
        Picture hidden(96, 48);
        DrawEmblem(hidden, "mini_" + naming.first, naming.second, Rgb{20, 20, 24}, true);
        hidden.SavePng(staging / "factioncardsart" / ("mini_" + naming.first + ".png"));
    }
    for (const auto& group : factions)
        for (const auto& card : group["cards"]) {
            std::string faction = card.value("faction", ""), rarity = card.value("rarity", "");
            auto it = kFactions.find(faction);
            // This test comes before the neutral one, so a neutral card also needs a faction
            // listed in kFactions to get a miniature. The full-size art above has no such
            // condition.
            if (it == kFactions.end()) continue;
            std::string n = NoBlanks(card.value("cardName", ""), true);
            // Miniatures use the faction's art name from kFactions: an alphaguard card named
            // "Night Watch" becomes mini_veravudare_nightwatch.
            std::string name =
                rarity == "neutral" ? "mini_neutral_" + n : "mini_" + it->second.first + "_" + n;
            Rgb colour = rarity == "neutral" ? kNeutral : it->second.second;
            Picture p(96, 48);
            DrawEmblem(p, name, colour, Mix(colour, Rgb{255, 240, 200}, 0.5f), true);
            if (!p.SavePng(staging / "factioncardsart" / (name + ".png")))
                return Fail("cannot write " + name);
        }
    struct Tone {
        const char* name;
        double seconds, frequency, sweep;
    };
    for (const Tone& t : {Tone{"card_draw", 0.15, 660, 220}, Tone{"card_drop", 0.12, 330, -110},
                          Tone{"button_click", 0.06, 880, 0}, Tone{"match_won", 0.6, 440, 440},
                          Tone{"match_lost", 0.6, 440, -220}})
        if (!WriteWav(staging / "sounds" / (std::string(t.name) + ".wav"), t.seconds, t.frequency, t.sweep))
            return Fail(std::string("cannot write ") + t.name);
    // By name, and by the number the backend gives each background.
    const std::pair<const char*, Rgb> backgrounds[] = {
        {"Default", {40, 60, 110}}, {"Nightcity", {30, 25, 60}}, {"0", {40, 60, 110}}, {"1", {30, 25, 60}},
        {"2", {120, 90, 50}},       {"3", {40, 110, 70}},        {"4", {20, 30, 70}}};
    for (const auto& [name, colour] : backgrounds) {
        Picture p(480, 160);
        DrawEmblem(p, name, colour, Mix(colour, Rgb{240, 200, 90}, 0.6f), false);
        p.SavePng(staging / "profilebackgrounds" / (std::string(name) + ".png"));
    }
    // Each faction's default background, behind the whole profile screen.
    const std::pair<const char*, Rgb> defaults[] = {{"01-04", {30, 60, 120}},
                                                    {"02-05", {110, 35, 30}},
                                                    {"03-02", {65, 40, 100}},
                                                    {"04-06", {115, 95, 35}}};
    for (const auto& [name, colour] : defaults) {
        Picture p(640, 315);
        DrawEmblem(p, name, colour, Mix(colour, Rgb{240, 200, 90}, 0.45f), false);
        p.SavePng(staging / "profilebackgrounds" / (std::string(name) + ".png"));
    }
    const Rgb screens[] = {{30, 50, 100}, {90, 30, 40}, {40, 80, 60}, {70, 50, 110}};
    for (int i = 0; i < 4; ++i) {
        Picture p(640, 360);
        std::string name = "LoadingScreen_" + std::to_string(i + 1);
        DrawEmblem(p, name, screens[i], Mix(screens[i], Rgb{242, 193, 78}, 0.7f), false);
        p.SavePng(staging / "loadingscreens" / (name + ".png"));
    }

    fs::create_directories(out / "Android");
    for (const char* name : bundleNames)
        if (!Pack(staging / name, out / "Android" / name)) return Fail(std::string("cannot pack ") + name);
    // The staged files are removed only once all bundles are packed. A failed run leaves them
    // behind, and the next one clears them at its start.
    fs::remove_all(staging);
    // A bundle's version follows its archive's bytes (the archives are written without times), so a
    // client that cached an older archive of the same name fetches the new one.
    nlohmann::ordered_json versions;
    const char* members[] = {"CommunityCardsArt", "FactionCardsArt", "Sounds", "ProfileBackgrounds",
                             "LoadingScreens"};
    // Needs the finished archives, so it must follow the packing. The number is stored as decimal
    // text, not as a JSON number.
    for (size_t i = 0; i < std::size(members); ++i)
        versions[members[i]] = std::to_string(ArchiveVersion(out / "Android" / bundleNames[i]));
    std::ofstream(out / "myVersion.txt") << versions.dump(2) << "\n";
    return 0;
}
