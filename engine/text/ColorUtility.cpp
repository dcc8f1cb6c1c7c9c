/*
 * Converts between colour texts and Color values. Parsing takes either a name from a fixed table
 * or hex digits after '#'; both paths build one packed number, red in the top byte and alpha in
 * the lowest, which FromRgba spreads into floats. Writing goes the other way, through Byte for
 * each channel. A failed parse leaves the caller's colour untouched.
 */
#include "engine/text/ColorUtility.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kyx::ColorUtility {
namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    const char* name;
    unsigned rgba;
};
// Names must be lower case here, since the parser lowers its input before comparing. Each value is
// 0xRRGGBBAA.
constexpr Named kNames[] = {
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},    {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF},  {"grey", 0x808080FF},
    {"gray", 0x808080FF},      {"black", 0x000000FF},  {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},    {"green", 0x008000FF},  {"olive", 0x808000FF},   {"navy", 0x000080FF},
    {"teal", 0x008080FF},      {"aqua", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
};

// For example 0xFFA500FF gives red 1, green 165/255 (about 0.647), blue 0 and alpha 1.
Color FromRgba(unsigned v) {
    return {((v >> 24) & 0xFF) / 255.f, ((v >> 16) & 0xFF) / 255.f, ((v >> 8) & 0xFF) / 255.f,
            (v & 0xFF) / 255.f};
}
int Byte(float v) {
    // Rounds to the nearest step: 0.5 gives 127.5, which becomes 128 and is written as "80".
    return static_cast<int>(std::lround(Clamp01(v) * 255.f));
}
}  // namespace

bool TryParseHtmlString(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string lower;
        for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& n : kNames)
            if (lower == n.name) {
                out = FromRgba(n.rgba);
                return true;
            }
        return false;
    }
    std::string_view hex = text.substr(1);
    // Checks every digit first, so the -1 that Hex returns for other characters never reaches the
    // shifts below.
    for (char c : hex)
        if (Hex(c) < 0) return false;
    unsigned v = 0;
    if (hex.size() == 3 || hex.size() == 4) {
        // Multiplying by 17 doubles a digit (0xF becomes 0xFF, 8 becomes 0x88), so "#F80" builds
        // 0xFF8800 and the next line adds full alpha: 0xFF8800FF.
        for (char c : hex) v = (v << 8) | static_cast<unsigned>(Hex(c) * 17);
        if (hex.size() == 3) v = (v << 8) | 0xFF;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (char c : hex) v = (v << 4) | static_cast<unsigned>(Hex(c));
        if (hex.size() == 6) v = (v << 8) | 0xFF;
    } else {
        return false;
    }
    out = FromRgba(v);
    return true;
}

std::string ToHtmlStringRGB(Color c) {
    // Six digits and the terminating zero need seven bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", Byte(c.r), Byte(c.g), Byte(c.b));
    return buf;
}

std::string ToHtmlStringRGBA(Color c) {
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    return buf;
}

}  // namespace kyx::ColorUtility
