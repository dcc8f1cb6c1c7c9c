/*
 * Turns a message into one bounded line and passes it on to the terminal, the log file and the
 * registered sinks. The level shorthands lead to Write, which escapes the text through Bounded,
 * counts repeats and writes while holding the one mutex, then calls copies of the sinks after
 * releasing it. Rich-text tags survive until output: the terminal shows them as ANSI colours or
 * drops them, the file drops them, and the sinks get them unchanged. The setters take the same
 * mutex, so settings may change while other threads log.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace kyx {

namespace {
// Everything the threads share; the functions below read and change it with mutex held.
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Debug::Sink>> sinks;
    int nextId = 1;
    std::ofstream file;
    bool terminal = true;
    LogLevel minTerminal = LogLevel::Info;
    // The last line written to the terminal and file, and how often it came again in a row.
    std::string last;
    LogLevel lastLevel = LogLevel::Info;
    int repeats = 0;
    // Copies withheld since the last different line; repeats counts all consecutive copies, this
    // one just those that were not written.
    int suppressed = 0;
};
thread_local int tlReentry = 0;  // a sink that logs does not loop

// Built on first use, so code that logs during static initialisation already finds a working
// state.
LogState& S() {
    static LogState s;
    return s;
}

// One line to the terminal and the log file; the caller holds the lock.
void WriteLine(LogState& s, LogLevel level, std::string_view message) {
    // Indexed by the numeric value of LogLevel, so a new level needs an entry here at the same
    // position.
    static const char* names[] = {"", "[warning] ", "[error] "};
    if (s.terminal && level >= s.minTerminal) {
        // Asked once and kept: sending stderr elsewhere later in the run does not change the
        // choice between colours and plain text.
        static const bool tty = isatty(fileno(stderr));
        std::string line = names[static_cast<int>(level)];
        line += tty ? Debug::RichTextToAnsi(message) : Debug::StripRichText(message);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    // The minimum level applies to the terminal alone; the file takes lines of all levels.
    if (s.file.is_open()) {
        s.file << names[static_cast<int>(level)] << Debug::StripRichText(message) << '\n';
        // Flushed per line so that the last messages before a crash reach the file.
        s.file.flush();
    }
}

// Recognised tags are the ones that change how text looks; anything else stays as written.
bool IsStyleTag(std::string_view tag) {
    if (tag.empty()) return false;
    if (tag.front() == '/') tag.remove_prefix(1);
    auto starts = [&](std::string_view p) {
        if (tag.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(tag[i])) != p[i]) return false;
        // The name must end here or be followed by a value: "b" and "color=red" pass, while "br"
        // fails although it begins with b.
        return tag.size() == p.size() || tag[p.size()] == '=' || tag[p.size()] == ' ';
    };
    return starts("color") || starts("b") || starts("i") || starts("size") || starts("mark") ||
           starts("nobr") || starts("font") || starts("u") || starts("s") || starts("sup") || starts("sub");
}

// Tests run from specific to general, and their order matters: "#ff0000" also begins with "#ff0"
// and must meet red before yellow, and "#00ff00" also begins with "#00f" and must meet green
// before blue. Unknown values become white.
const char* AnsiFor(std::string_view value) {
    std::string v;
    for (char c : value)
        if (c != '"' && c != '\'') v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "red" || v.rfind("#f00", 0) == 0 || v.rfind("#ff0000", 0) == 0) return "\033[31m";
    if (v == "green" || v == "lime" || v.rfind("#0f0", 0) == 0 || v.rfind("#00ff00", 0) == 0)
        return "\033[32m";
    if (v == "yellow" || v == "orange" || v.rfind("#ff0", 0) == 0) return "\033[33m";
    if (v == "blue" || v.rfind("#00f", 0) == 0) return "\033[34m";
    if (v == "magenta" || v == "purple") return "\033[35m";
    if (v == "cyan" || v == "aqua") return "\033[36m";
    if (v == "grey" || v == "gray") return "\033[90m";
    return "\033[37m";
}

// Copies text and lets onTag append a replacement for each style tag. A '<' that opens no such tag
// is copied alone and the scan resumes right after it, so with an onTag that adds nothing "1 < 2
// <b>yes</b>" gives "1 < 2 yes".
template <class OnTag>
std::string Transform(std::string_view text, OnTag onTag) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (IsStyleTag(tag)) {
                    onTag(tag, out);
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}
}  // namespace

std::string Debug::StripRichText(std::string_view text) {
    return Transform(text, [](std::string_view, std::string&) {});
}

std::string Debug::RichTextToAnsi(std::string_view text) {
    std::string out = Transform(text, [](std::string_view tag, std::string& o) {
        bool closing = !tag.empty() && tag.front() == '/';
        std::string_view name = closing ? tag.substr(1) : tag;
        auto eq = name.find('=');
        std::string_view key = name.substr(0, eq);
        // IsStyleTag has already passed the tag, so five letters beginning with c can only be
        // color, in either case.
        if (key.size() == 5 && (key[0] == 'c' || key[0] == 'C')) {
            o += closing ? "\033[0m" : AnsiFor(eq == std::string_view::npos ? "" : name.substr(eq + 1));
        } else if (key == "b") {
            o += closing ? "\033[22m" : "\033[1m";
        }
    });
    // Ends a style whose closing tag is absent, so it does not run on into later terminal output.
    if (out.find('\033') != std::string::npos) out += "\033[0m";
    return out;
}

void Debug::Log(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Debug::LogWarning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Debug::LogError(std::string_view m) {
    Write(LogLevel::Error, m);
}

std::string Debug::Bounded(std::string_view message) {
    const bool cut = message.size() > kMaxMessage;
    std::string_view kept = message.substr(0, kMaxMessage);
    std::string out;
    out.reserve(kept.size() + 32);
    static const char* hex = "0123456789abcdef";
    for (char c : kept) {
        // Unsigned, because a plain char may be negative: bytes of 0x80 and above, as in UTF-8
        // text, would otherwise count as control characters.
        auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";  // outside text cannot start a line of its own
        } else if ((u < 0x20 && c != '\t') || u == 0x7f) {
            out += "\\x";
            // High half first: the escape byte 0x1b gives digits 1 and 11, written as \x1b.
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    if (cut) out += "... (" + std::to_string(message.size()) + " bytes)";
    return out;
}

void Debug::Write(LogLevel level, std::string_view original) {
    const std::string bounded = Bounded(original);
    // A view into bounded, which must outlive the sink calls at the end.
    const std::string_view message = bounded;
    LogState& s = S();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Both level and text must match; the same text as a warning after an error starts a new
        // streak.
        const bool repeated = level == s.lastLevel && message == s.last;
        s.repeats = repeated ? s.repeats + 1 : 0;
        if (!repeated) {
            if (s.suppressed > 0)
                WriteLine(s, LogLevel::Info,
                          "(the line before came " + std::to_string(s.suppressed) + " more times)");
            s.suppressed = 0;
            s.last = message;
            s.lastLevel = level;
        }
        // The first copy has repeats 0, so 25 equal messages give 20 written lines and 5
        // suppressed ones, reported when a different message arrives.
        if (s.repeats < Debug::kMaxRepeats)
            WriteLine(s, level, message);
        else
            ++s.suppressed;
        // A message logged from inside a sink still reaches the terminal and file, but no sink.
        if (tlReentry > 0) return;
        // Copied so the calls happen without the lock: the mutex is not recursive, and a sink that
        // logs or removes itself would otherwise deadlock.
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    ++tlReentry;
    for (auto& sink : sinks) sink(level, message);
    --tlReentry;
}

int Debug::AddSink(Sink sink) {
    std::lock_guard lock(S().mutex);
    // Ids count up and are not handed out again, so removing an old id cannot hit a newer sink.
    int id = S().nextId++;
    S().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard lock(S().mutex);
    std::erase_if(S().sinks, [id](auto& p) { return p.first == id; });
}

bool Debug::SetLogFile(const std::string& path) {
    std::lock_guard lock(S().mutex);
    // An ofstream that is already open refuses a second open, so the old file goes first.
    if (S().file.is_open()) S().file.close();
    if (path.empty()) return true;
    S().file.open(path, std::ios::app);
    return S().file.is_open();
}

void Debug::SetTerminalEnabled(bool on) {
    std::lock_guard lock(S().mutex);
    S().terminal = on;
}

void Debug::SetMinimumTerminalLevel(LogLevel level) {
    std::lock_guard lock(S().mutex);
    S().minTerminal = level;
}

}  // namespace kyx
