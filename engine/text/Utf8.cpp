/*
 * Converts between UTF-8 bytes and code points and changes letter case. The string forms of
 * ToUpper and ToLower decode, map each code point and encode again.
 */
#include "engine/text/Utf8.h"

namespace kyx::Utf8 {

std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes the lead byte calls for, or -1 when it cannot start a
        // sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, before any byte past it is read.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte adds six. D0 96 gives 0x10,
        // then 0x10 << 6 | 0x16 = 0x416.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Writes one to four bytes by the size of c. U+20AC takes the three-byte branch and becomes E2 82
// AC.
void Append(std::string& out, char32_t c) {
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) Append(out, c);
    return out;
}

char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // 0xF7 is the division sign; subtracting 32 would turn it into the multiplication sign, 0xD7,
    // which ToLower leaves out likewise.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // Latin-1
    // Its capital lies outside Latin-1, so the fixed offset does not apply.
    if (c == 0xFF) return 0x178;
    if (c >= 0x430 && c <= 0x44F) return c - 32;  // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 80;  // ѐ..џ (ё included)
    return c;
}

char32_t ToLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Invalid bytes do not survive the round trip: they come back as an encoded U+FFFD.
std::string ToUpper(std::string_view text) {
    std::u32string cps = Decode(text);
    for (auto& c : cps) c = ToUpper(c);
    return Encode(cps);
}

std::string ToLower(std::string_view text) {
    std::u32string cps = Decode(text);
    for (auto& c : cps) c = ToLower(c);
    return Encode(cps);
}

// Counts the bytes that are not continuation bytes, without decoding. This equals Decode's count
// for well-formed text; a stray continuation byte counts 0 here but gives one U+FFFD there.
size_t Length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace kyx::Utf8
