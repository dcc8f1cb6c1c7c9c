#pragma once
// HTML colour texts: names, #RGB, #RGBA, #RRGGBB and #RRGGBBAA.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace kyx::ColorUtility {
bool TryParseHtmlString(std::string_view text, Color& out);
std::string ToHtmlStringRGB(Color c);   // "RRGGBB", no '#'
std::string ToHtmlStringRGBA(Color c);  // "RRGGBBAA"
}  // namespace kyx::ColorUtility
