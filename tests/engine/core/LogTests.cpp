/*
 * Checks how log messages are cleaned and where they go: to the terminal, to registered sinks and
 * to a file. A sink gets the level and the text with its rich-text tags kept, but control
 * characters escaped and very long messages cut. Sinks, terminal switch and log file are shared by
 * the whole process, so each test removes its sink and switches the terminal back on. The terminal
 * is off during the noisy parts, which doesn't stop the other outputs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace kyx;

// Known tags go whatever their case and whether or not they carry a value. An unknown tag, a plain
// comparison with < and >, and a tag without its closing bracket stay untouched, so ordinary text
// isn't lost.
TEST(LogTest, RichTextIsStrippedButOtherAngleTextStays) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"<color=red>error</color> in row", "error in row"},
                 {"<Color=#00FF00>ok</Color>", "ok"},
                 {"<b>bold</b> <i>it</i> <size=20>big</size>", "bold it big"},
                 {"a < b and c > d", "a < b and c > d"},
                 {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
                 {"unclosed <color=red", "unclosed <color=red"}};
    for (auto& c : cases) EXPECT_EQ(Debug::StripRichText(c.in), c.out) << c.in;
    // The closing tag gives one reset and the end of the text another, so a colour left open can't
    // run on into later terminal output.
    EXPECT_EQ(Debug::RichTextToAnsi("<color=red>x</color>"), "\033[31mx\033[0m\033[0m");
}

TEST(LogTest, SinksReceiveLevelsAndCanBeRemoved) {
    std::vector<std::pair<LogLevel, std::string>> got;
    // The text arrives as a view, so it's copied into a string to be kept after the call.
    int id = Debug::AddSink([&](LogLevel l, std::string_view m) { got.emplace_back(l, std::string(m)); });
    Debug::SetTerminalEnabled(false);
    Debug::Log("one");
    Debug::LogWarning("two");
    Debug::LogError("<color=red>three</color>");
    Debug::RemoveSink(id);
    Debug::Log("four");
    Debug::SetTerminalEnabled(true);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].first, LogLevel::Warning);
    EXPECT_EQ(got[2].first, LogLevel::Error);
    EXPECT_EQ(got[2].second, "<color=red>three</color>") << "sinks get the text as logged";
}

// The nested message must not come back to the sink that sent it, or the calls would recurse
// without end. One outer message therefore gives exactly one call.
TEST(LogTest, ASinkThatLogsDoesNotLoop) {
    int calls = 0;
    int id = Debug::AddSink([&](LogLevel, std::string_view) {
        ++calls;
        Debug::Log("from the sink");
    });
    Debug::SetTerminalEnabled(false);
    Debug::Log("x");
    Debug::SetTerminalEnabled(true);
    Debug::RemoveSink(id);
    EXPECT_EQ(calls, 1);
}

TEST(LogTest, OutsideTextReachesSinksCutAndEscaped) {
    std::vector<std::string> got;
    int id = Debug::AddSink([&](LogLevel, std::string_view m) { got.emplace_back(m); });
    Debug::SetTerminalEnabled(false);
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 4 + 1 + 4 + 1 + 4 + 6 + 1 = 21.
    std::string hostile("name\0with\x1b[31mescape\r", 21);
    Debug::Log("line: " + hostile + "\nnext\tcolumn");
    Debug::Log(std::string(56u << 20, 'z'));
    Debug::SetTerminalEnabled(true);
    Debug::RemoveSink(id);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "line: name\\x00with\\x1b[31mescape\\x0d\\nnext\tcolumn")
        << "a line break in outside text cannot start a forged line";
    // The 40 leaves room for the note that follows the cut text. It names the full size, 56 * 1024
    // * 1024 = 58720256 bytes.
    EXPECT_LE(got[1].size(), Debug::kMaxMessage + 40);
    EXPECT_TRUE(got[1].ends_with("... (58720256 bytes)")) << got[1].substr(got[1].size() - 40);
}

TEST(LogTest, TheFileTakesALineRepeatedInARowOnlyUpToTheBound) {
    const std::string path = ::testing::TempDir() + "kyx_log_repeats.txt";
    // The lines are counted exactly below, so a file left by an earlier run mustn't add to them.
    std::remove(path.c_str());
    Debug::SetTerminalEnabled(false);
    ASSERT_TRUE(Debug::SetLogFile(path));
    for (int i = 0; i < Debug::kMaxRepeats + 500; ++i) Debug::LogError("Saving the settings failed");
    Debug::Log("Saved");
    // Takes the log off the file before it's read back.
    Debug::SetLogFile("");
    Debug::SetTerminalEnabled(true);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The bound's worth of equal lines, one note for the other 500, and the final message. The
    // different message is what ends the run and brings out the note, which therefore stands just
    // before it.
    ASSERT_EQ(lines.size(), static_cast<size_t>(Debug::kMaxRepeats + 2));
    EXPECT_EQ(lines.front(), "[error] Saving the settings failed");
    EXPECT_EQ(lines[lines.size() - 2], "(the line before came 500 more times)");
    EXPECT_EQ(lines.back(), "Saved");
    std::remove(path.c_str());
}
