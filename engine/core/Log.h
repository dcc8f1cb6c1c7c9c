#pragma once
// The debug log. Messages may carry rich-text colour tags; the terminal sink turns them into ANSI
// colours (or strips them when the output is not a terminal), other sinks receive the text as is.
#include <functional>
#include <string>
#include <string_view>

namespace kyx {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Debug {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Extra sinks (error reporter, test-mode collector, tests). Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // A file that receives every message with its tags stripped; empty path closes it.
    static bool SetLogFile(const std::string& path);
    static void SetTerminalEnabled(bool on);
    static void SetMinimumTerminalLevel(LogLevel level);

    static std::string StripRichText(std::string_view text);
    // What every sink receives: at most kMaxMessage bytes, line breaks written as \n and other
    // control characters but tabs as \xNN (outside text may carry NUL bytes, terminal escapes or
    // line breaks that would forge a log line of their own).
    static constexpr size_t kMaxMessage = 16 * 1024;
    // The terminal and the log file take one line this often in a row; further copies are counted
    // and the count is written before the next different line.
    static constexpr int kMaxRepeats = 20;
    static std::string Bounded(std::string_view message);
    static std::string RichTextToAnsi(std::string_view text);
};

}  // namespace kyx
