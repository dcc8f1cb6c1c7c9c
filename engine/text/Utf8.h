#pragma once
// UTF-8 helpers: decoding for layout, and upper-casing that covers Latin-1 and Cyrillic.
#include <string>
#include <string_view>
#include <vector>

namespace kyx::Utf8 {
// Code points of text; invalid bytes become U+FFFD.
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view codePoints);
char32_t ToUpper(char32_t c);
std::string ToUpper(std::string_view text);
char32_t ToLower(char32_t c);
std::string ToLower(std::string_view text);
// Number of code points.
size_t Length(std::string_view text);
}  // namespace kyx::Utf8
