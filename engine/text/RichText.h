#pragma once
// Rich-text markup: <color=...> (any case; names, #RGB, #RRGGBB, #RRGGBBAA, also <#RRGGBB>), <b>,
// <i>, <u>, <s>, <size=N|N%|+N|-N>, <mark=COLOR padding="l, r, t, b">, <nobr>, <font="Name">,
// <uppercase>/<allcaps>, <lowercase>, <noparse>, <br>. A malformed or unknown tag, or a closing tag
// with nothing open, is shown literally.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kyx {

enum class TextCase { Normal, Upper, Lower };

struct TextStyle {
    Color color = Color::White();
    float size = 24;
    bool bold = false, italic = false, underline = false, strikethrough = false;
    bool hasMark = false;
    Color mark = Color::Clear();
    float markPadLeft = 0, markPadRight = 0, markPadTop = 0, markPadBottom = 0;
    bool nobr = false;
    std::string font;  // empty: the text's own font
    TextCase textCase = TextCase::Normal;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

namespace RichText {
std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base);
// Runs of plain text, with no markup interpreted.
std::vector<TextRun> Plain(std::string_view text, const TextStyle& base);
// Makes outside text safe to place inside markup: every '<' is shown literally.
std::string Escape(std::string_view text);
// The visible characters only.
std::string Strip(std::string_view markup);
}  // namespace RichText

}  // namespace kyx
