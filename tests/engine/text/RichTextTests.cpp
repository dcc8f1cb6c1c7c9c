/*
 * Tests the path from marked-up text to styled runs, along with the colour parsing, case mapping
 * and UTF-8 decoding beside it. The table-driven part parses each markup, turns the runs into one
 * string through Describe and compares that with the expected string, so a failure shows the text,
 * the split and the styles together. The later tests call the helpers directly.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/text/ColorUtility.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

using namespace kyx;

namespace {

// A compact picture of a run: its text and the style fields that differ from the base.
std::string Describe(const std::vector<TextRun>& runs) {
    // Compares with a default TextStyle, the same base the parser is given, so an unstyled run
    // prints as its bare text in brackets. A new style field has to be added here before the table
    // can check it.
    std::string out;
    TextStyle base;
    for (const auto& r : runs) {
        out += "[" + r.text;
        if (r.style.color != base.color) out += " c=" + ColorUtility::ToHtmlStringRGBA(r.style.color);
        if (r.style.bold) out += " b";
        if (r.style.italic) out += " i";
        if (r.style.size != base.size) out += " s=" + std::to_string(static_cast<int>(r.style.size));
        if (r.style.hasMark) {
            out += " m=" + ColorUtility::ToHtmlStringRGBA(r.style.mark);
            out += " p=" + std::to_string(static_cast<int>(r.style.markPadLeft)) + "," +
                   std::to_string(static_cast<int>(r.style.markPadRight)) + "," +
                   std::to_string(static_cast<int>(r.style.markPadTop)) + "," +
                   std::to_string(static_cast<int>(r.style.markPadBottom));
        }
        if (r.style.nobr) out += " nobr";
        if (!r.style.font.empty()) out += " f=" + r.style.font;
        out += "]";
    }
    return out;
}

struct RunCase {
    const char* markup;
    const char* expected;
};

// Test names from the markup, letters and digits only.
void PrintTo(const RunCase& c, std::ostream* os) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (const char* p = c.markup; *p; ++p) *os << (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
}

class RichTextRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(RichTextRuns, ParsesToRuns) {
    TextStyle base;
    EXPECT_EQ(Describe(RichText::Parse(GetParam().markup, base)), GetParam().expected) << GetParam().markup;
}

// Expected sizes follow from a base of 24: 50% gives 12, +6 gives 30, and 99999 is held at 400.
// Colours print with alpha, FF when the markup has none, and #F00 doubles each digit to FF0000.
// Mark padding is listed left, right, top, bottom and needs four values; with two the whole tag
// stays as text. A closing tag with no accepted opening tag also stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextRuns,
    ::testing::Values(
        RunCase{"plain", "[plain]"}, RunCase{"<color=#00FF00>7</color>", "[7 c=00FF00FF]"},
        RunCase{"<Color=#FF0000>3</Color> left", "[3 c=FF0000FF][ left]"},
        RunCase{"<color=red>r</color><color=\"#11223344\">q</color>", "[r c=FF0000FF][q c=11223344]"},
        RunCase{"<#0000FF>blue", "[blue c=0000FFFF]"},
        RunCase{"<color=#F00>short</color>", "[short c=FF0000FF]"},
        RunCase{"<b>bold <i>both</i></b>", "[bold  b][both b i]"},
        RunCase{"<size=40>big</size><size=50%>half</size>", "[big s=40][half s=12]"},
        RunCase{"<size=+6>up</size><size=99999>huge", "[up s=30][huge s=400]"},
        RunCase{"<mark=#FFFF0080 padding=\"15, 15, 5, 5\">m</mark>", "[m m=FFFF0080 p=15,15,5,5]"},
        RunCase{"<nobr>a b</nobr> c", "[a b nobr][ c]"},
        RunCase{"<font=\"Audiowide-Regular SDF\" material=\"Audiowide-Regular-Plain\">F</font>",
                "[F f=Audiowide-Regular SDF]"},
        RunCase{"<color=#00FF00><b>7</b></color>x", "[7 c=00FF00FF b][x]"},
        // Malformed tags stay as text.
        RunCase{"<color=nocolour>x</color>", "[<color=nocolour>x</color>]"}, RunCase{"a < b", "[a < b]"},
        RunCase{"<b unclosed", "[<b unclosed]"}, RunCase{"<unknown>x", "[<unknown>x]"},
        RunCase{"</b>stray", "[</b>stray]"}, RunCase{"<size=abc>x", "[<size=abc>x]"},
        RunCase{"<color=#12345>x", "[<color=#12345>x]"},
        RunCase{"<mark=#FF0000 padding=\"1,2\">x", "[<mark=#FF0000 padding=\"1,2\">x]"},
        RunCase{"<<b>x</b>", "[<][x b]"}, RunCase{"<noparse><b>x</b></noparse>", "[<b>x</b>]"}));

TEST(RichTextEscape, PlayerTextShowsLiterally) {
    // The typed text contains a closing noparse tag, so an escape that merely wrapped it in
    // noparse would end early there. One run with the base style proves that no tag took effect.
    const std::string typed = "<color=red>hi</color> <b>and</noparse>";
    std::vector<TextRun> runs = RichText::Parse(RichText::Escape(typed), TextStyle{});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, typed);
    EXPECT_EQ(runs[0].style, TextStyle{});
}

TEST(RichTextEscape, StripKeepsVisibleText) {
    // Only tags the parser knows are removed; the unknown one counts as visible text.
    EXPECT_EQ(RichText::Strip("<color=#00FF00>7</color> <b>left</b> <bad>"), "7 left <bad>");
}

TEST(RichTextCase, UpperCaseTagCoversCyrillicAndLatin1) {
    auto runs = RichText::Parse("<uppercase>привет ёж, café</uppercase>", TextStyle{});
    ASSERT_EQ(runs.size(), 1u);
    // The letter ё lies outside the contiguous а to я block in Unicode and has a different
    // distance to its capital, so it needs its own handling.
    EXPECT_EQ(runs[0].text, "ПРИВЕТ ЁЖ, CAFÉ");
    // ß stays as it is, since its usual capital form is two letters.
    EXPECT_EQ(Utf8::ToUpper("straße щука"), "STRAßE ЩУКА");
    EXPECT_EQ(Utf8::ToLower("ЁЛКА Ü"), "ёлка ü");
}

TEST(Utf8Decode, InvalidBytesBecomeReplacement) {
    // C3 announces a two-byte character but 28 cannot continue it, so C3 alone is replaced and the
    // bracket survives. The cut-off E2 82 at the end gives one replacement for each byte.
    std::u32string cps = Utf8::Decode("a\xC3\x28z\xE2\x82");
    EXPECT_EQ(cps, (std::u32string{U'a', U'\uFFFD', U'(', U'z', U'\uFFFD', U'\uFFFD'}));
}

TEST(ColorUtilityParse, FormsAndFailures) {
    Color c;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#FF000080", c));
    // Hex 80 is 128, hence 128 / 255.
    EXPECT_NEAR(c.a, 128 / 255.f, 1e-6);
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("Orange", c));
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c), "FFA500");
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("#GG0000", c));
    // Hex digits need the leading #; without it the text is not a known colour name either.
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("FF0000", c));
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("", c));
}

}  // namespace
