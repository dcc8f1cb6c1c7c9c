/*
 * Turns text with markup tags into runs, each a piece of text with one complete style. Parser
 * walks the input once: plain stretches go to Emit, and anything between '<' and '>' goes through
 * ParseTag and then Apply, which changes the current style. An opening tag saves the old value of
 * its property on a stack of its own, and the closing tag restores it. A tag that cannot be parsed
 * or applied is shown as ordinary text, so bad markup stays visible and raises no error.
 */
#include "engine/text/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "engine/text/ColorUtility.h"
#include "engine/text/Utf8.h"

namespace kyx::RichText {
namespace {

// The parsed form of one tag. For <mark=#FF0 padding="1,2,3,4"> the name is "mark", the value
// "#FF0", and there is one attribute, "padding".
struct Tag {
    bool closing = false;
    std::string name;   // lower case
    std::string value;  // after '=' (quotes removed)
    bool hasValue = false;
    std::vector<std::pair<std::string, std::string>> attributes;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads a value: "quoted" or up to a blank or '>'.
bool ReadValue(std::string_view body, size_t& i, std::string& out) {
    // On success i ends just past the value, closing quote included. A quoted value may hold
    // blanks or be empty; an unquoted one may not, and a missing end quote fails the whole tag.
    if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        char q = body[i++];
        size_t end = body.find(q, i);
        if (end == std::string_view::npos) return false;
        out = std::string(body.substr(i, end - i));
        i = end + 1;
        return true;
    }
    size_t start = i;
    while (i < body.size() && body[i] != ' ') ++i;
    out = std::string(body.substr(start, i - start));
    return !out.empty();
}

// body is the text between '<' and '>'.
std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag;
    size_t i = 0;
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // The shorthand has no name, so the whole body, '#' included, becomes the value of a "color"
    // tag; </color> closes it.
    if (i < body.size() && body[i] == '#' && !tag.closing) {  // <#RRGGBB>
        tag.name = "color";
        tag.value = std::string(body.substr(i));
        tag.hasValue = true;
        return tag;
    }
    size_t start = i;
    while (i < body.size() && std::isalpha(static_cast<unsigned char>(body[i]))) ++i;
    // A tag name must start with a letter, so "<3>" is not a tag and stays as text.
    if (i == start) return std::nullopt;
    tag.name = Lower(body.substr(start, i - start));
    // A closing tag may hold nothing after its name: "</b >" and "</size=3>" are refused.
    if (tag.closing) return i == body.size() ? std::optional<Tag>(tag) : std::nullopt;
    if (i < body.size() && body[i] == '=') {
        ++i;
        if (!ReadValue(body, i, tag.value)) return std::nullopt;
        tag.hasValue = true;
    }
    while (i < body.size()) {
        // Whatever follows the name or value must be set off by a blank, so "<br/>" is refused.
        // Blanks at the end, as in "<b >", are accepted.
        if (body[i] != ' ') return std::nullopt;
        while (i < body.size() && body[i] == ' ') ++i;
        if (i == body.size()) break;
        size_t ns = i;
        while (i < body.size() &&
               (std::isalnum(static_cast<unsigned char>(body[i])) || body[i] == '-' || body[i] == '_'))
            ++i;
        if (i == ns || i >= body.size() || body[i] != '=') return std::nullopt;
        std::string attr = Lower(body.substr(ns, i - ns));
        ++i;
        std::string value;
        if (!ReadValue(body, i, value)) return std::nullopt;
        tag.attributes.emplace_back(attr, value);
    }
    return tag;
}

// Trims blanks and a leading '+' by hand because from_chars accepts neither. The number must fill
// the rest of the text, so "12pt" gives nullopt. The decimal mark is a point whatever the locale.
std::optional<float> ParseFloat(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Sizes from markup stay within what a font can be opened at.
constexpr float kMaxTagSize = 400;

std::optional<float> ParseSizeUnclamped(std::string_view value, float base, float current);

std::optional<float> ParseSize(std::string_view value, float base, float current) {
    auto v = ParseSizeUnclamped(value, base, current);
    // Only the upper end is limited here: "500" becomes 400.
    if (v) v = std::min(*v, kMaxTagSize);
    return v;
}

// With base 36 and current 50: "150%" gives 54, "2em" 72, "24px" 24, "+10" 60, and "-60" stops at
// 1. Percent and em count from the base size, so nesting <size=50%> twice gives 18 both times;
// only signed numbers build on the enclosing size.
std::optional<float> ParseSizeUnclamped(std::string_view value, float base, float current) {
    if (value.empty()) return std::nullopt;
    std::string_view v = value;
    // Dropping "px" first lets a signed size such as "+10px" reach the relative case below.
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    if (v.back() == '%') {
        auto p = ParseFloat(v.substr(0, v.size() - 1));
        if (!p || *p < 0) return std::nullopt;
        return base * *p / 100.f;
    }
    if (v.size() > 2 && v.substr(v.size() - 2) == "em") {
        auto p = ParseFloat(v.substr(0, v.size() - 2));
        if (!p || *p < 0) return std::nullopt;
        return base * *p;
    }
    auto p = ParseFloat(v);
    if (!p) return std::nullopt;
    if (v.front() == '+' || v.front() == '-') return std::max(1.f, current + *p);
    if (*p <= 0) return std::nullopt;
    return *p;
}

// Padding of a mark: "l, r, t, b" or one number for all sides.
bool ParsePadding(const std::string& text, float out[4]) {
    std::vector<float> values;
    size_t start = 0;
    // Using <= lets an empty part after a final comma be seen, so "1,2,3," fails on its last part
    // and does not pass as three numbers.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view part(text.data() + start,
                              (comma == std::string::npos ? text.size() : comma) - start);
        auto v = ParseFloat(part);
        if (!v) return false;
        values.push_back(*v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() == 1) values.assign(4, values[0]);
    // Two or three numbers are refused, and out is written only once the whole text has been
    // accepted.
    if (values.size() != 4) return false;
    for (int k = 0; k < 4; ++k) out[k] = values[static_cast<size_t>(k)];
    return true;
}

// Works through one text: base_ stays as given, for sizes relative to it, while style_ follows the
// tags. Run moves the finished runs out, so a parser serves for a single call.
class Parser {
  public:
    Parser(const TextStyle& base) : base_(base), style_(base) {}

    std::vector<TextRun> Run(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c != '<') {
                size_t next = s.find('<', i);
                if (next == std::string_view::npos) next = s.size();
                Emit(s.substr(i, next - i));
                i = next;
                continue;
            }
            size_t close = s.find('>', i + 1);
            size_t reopen = s.find('<', i + 1);
            // A '<' with no '>' before the next '<' is a plain character. In "a < b <b>c</b>" the
            // first one is emitted alone, and parsing goes on right behind it, so <b> still works.
            if (close == std::string_view::npos || (reopen != std::string_view::npos && reopen < close)) {
                Emit("<");
                ++i;
                continue;
            }
            std::string_view body = s.substr(i + 1, close - i - 1);
            // Until </noparse> everything is copied as it stands, other tags included. The closing
            // tag is matched here, in any letter case; outside such a stretch, Apply refuses it
            // and it shows as text.
            if (noparse_) {
                if (Lower(body) == "/noparse")
                    noparse_ = false;
                else
                    Emit(s.substr(i, close - i + 1));
                i = close + 1;
                continue;
            }
            auto tag = ParseTag(body);
            if (!tag || !Apply(*tag)) Emit(s.substr(i, close - i + 1));
            i = close + 1;
        }
        return std::move(runs_);
    }

  private:
    void Emit(std::string_view text) {
        if (text.empty()) return;
        std::string shown(text);
        // The case change is made on the text itself, so whoever draws the runs gets the final
        // letters.
        if (style_.textCase == TextCase::Upper)
            shown = Utf8::ToUpper(shown);
        else if (style_.textCase == TextCase::Lower)
            shown = Utf8::ToLower(shown);
        // Joins neighbours of equal style, so "a<b></b>b" gives a single run "ab".
        if (!runs_.empty() && runs_.back().style == style_)
            runs_.back().text += shown;
        else
            runs_.push_back({std::move(shown), style_});
    }

    template <class T>
    bool Pop(std::vector<T>& stack, T& field) {
        // A closing tag without an open one fails here, and Run then shows it as text.
        if (stack.empty()) return false;
        field = stack.back();
        stack.pop_back();
        return true;
    }

    // Returns false to have the tag shown as text. Each case checks its value before it pushes or
    // changes anything, so a refused tag leaves the style and the stacks as they were.
    bool Apply(const Tag& t) {
        const std::string& n = t.name;
        if (t.closing) {
            // Since each property has its own stack, tags may overlap: in "<b><i>x</b>y</i>" the y
            // is italic and no longer bold.
            if (n == "color") return Pop(colors_, style_.color);
            if (n == "b") return Pop(bolds_, style_.bold);
            if (n == "i") return Pop(italics_, style_.italic);
            if (n == "u") return Pop(underlines_, style_.underline);
            if (n == "s") return Pop(strikes_, style_.strikethrough);
            if (n == "size") return Pop(sizes_, style_.size);
            if (n == "nobr") return Pop(nobrs_, style_.nobr);
            if (n == "font") return Pop(fonts_, style_.font);
            // The three case tags share one stack, so any of their closing tags ends the latest of
            // them.
            if (n == "uppercase" || n == "allcaps" || n == "lowercase") return Pop(cases_, style_.textCase);
            if (n == "mark") {
                if (marks_.empty()) return false;
                // The saved entry is a whole style, but only the mark fields are put back. Changes
                // made inside the mark survive: in "<mark><b>x</mark>y" the y stays bold.
                auto m = marks_.back();
                marks_.pop_back();
                style_.hasMark = m.hasMark;
                style_.mark = m.mark;
                style_.markPadLeft = m.markPadLeft;
                style_.markPadRight = m.markPadRight;
                style_.markPadTop = m.markPadTop;
                style_.markPadBottom = m.markPadBottom;
                return true;
            }
            return false;
        }
        // True for a bare tag; switches such as <b> are refused if they carry a value or
        // attributes, as in "<b=1>".
        bool flag = !t.hasValue && t.attributes.empty();
        if (n == "color") {
            Color c;
            if (!t.hasValue || !ColorUtility::TryParseHtmlString(t.value, c)) return false;
            colors_.push_back(style_.color);
            style_.color = c;
            return true;
        }
        if (n == "b" && flag) {
            bolds_.push_back(style_.bold);
            style_.bold = true;
            return true;
        }
        if (n == "i" && flag) {
            italics_.push_back(style_.italic);
            style_.italic = true;
            return true;
        }
        if (n == "u" && flag) {
            underlines_.push_back(style_.underline);
            style_.underline = true;
            return true;
        }
        if (n == "s" && flag) {
            strikes_.push_back(style_.strikethrough);
            style_.strikethrough = true;
            return true;
        }
        if (n == "nobr" && flag) {
            nobrs_.push_back(style_.nobr);
            style_.nobr = true;
            return true;
        }
        if (n == "br" && flag) {
            Emit("\n");
            return true;
        }
        if (n == "noparse" && flag) {
            noparse_ = true;
            return true;
        }
        if ((n == "uppercase" || n == "allcaps" || n == "lowercase") && flag) {
            cases_.push_back(style_.textCase);
            style_.textCase = n == "lowercase" ? TextCase::Lower : TextCase::Upper;
            return true;
        }
        if (n == "size") {
            auto size = t.hasValue && t.attributes.empty() ? ParseSize(t.value, base_.size, style_.size)
                                                           : std::nullopt;
            if (!size) return false;
            sizes_.push_back(style_.size);
            style_.size = *size;
            return true;
        }
        if (n == "font") {
            if (!t.hasValue || t.value.empty()) return false;
            // A "material" attribute is accepted and ignored; any other makes the tag fail.
            // Whether the font exists is not checked here.
            for (auto& [k, v] : t.attributes)
                if (k != "material") return false;
            fonts_.push_back(style_.font);
            style_.font = t.value;
            return true;
        }
        if (n == "mark") {
            // A bare <mark> gets half-transparent yellow without padding.
            Color c{1, 1, 0, 0.5f};
            if (t.hasValue && !ColorUtility::TryParseHtmlString(t.value, c)) return false;
            float pad[4] = {0, 0, 0, 0};
            for (auto& [k, v] : t.attributes) {
                if (k != "padding" || !ParsePadding(v, pad)) return false;
            }
            marks_.push_back(style_);
            style_.hasMark = true;
            style_.mark = c;
            style_.markPadLeft = pad[0];
            style_.markPadRight = pad[1];
            style_.markPadTop = pad[2];
            style_.markPadBottom = pad[3];
            return true;
        }
        return false;
    }

    // The vectors from colors_ to marks_ are the stacks: each top is the value to restore when its
    // tag closes.
    TextStyle base_, style_;
    std::vector<TextRun> runs_;
    std::vector<Color> colors_;
    std::vector<bool> bolds_, italics_, underlines_, strikes_, nobrs_;
    std::vector<float> sizes_;
    std::vector<std::string> fonts_;
    std::vector<TextCase> cases_;
    std::vector<TextStyle> marks_;
    bool noparse_ = false;
};
}  // namespace

std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base) {
    return Parser(base).Run(markup);
}

// Reads no tags, so '<' stays as it is; the base style's letter case is applied as in Emit. Empty
// text gives no runs, as in Parse.
std::vector<TextRun> Plain(std::string_view text, const TextStyle& base) {
    if (text.empty()) return {};
    TextRun run{std::string(text), base};
    if (base.textCase == TextCase::Upper)
        run.text = Utf8::ToUpper(run.text);
    else if (base.textCase == TextCase::Lower)
        run.text = Utf8::ToLower(run.text);
    return {run};
}

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out += c;
    }
    return out;
}

// Runs the full parser, so tags that change text still count: <br> leaves a line break,
// <uppercase> leaves capitals, and refused tags stay in the result.
std::string Strip(std::string_view markup) {
    std::string out;
    for (const auto& run : Parse(markup, TextStyle{})) out += run.text;
    return out;
}

}  // namespace kyx::RichText
