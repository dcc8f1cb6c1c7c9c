#pragma once
// Reading what a client process wrote: a whole file, and how often a line part occurs in it; and
// the options that make a headless client run last until it has logged what a test waits for.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kyx {

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline int CountOccurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A log text a run waits for, and how often it must have been logged.
struct LoggedText {
    std::string text;
    int times = 1;
};

// " --run-until 'TEXT'" once per time each text is wanted, quoted for the shell.
inline std::string RunUntilOptions(const std::vector<LoggedText>& until) {
    std::string options;
    for (const auto& [text, times] : until) {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
        for (int i = 0; i < times; ++i) options += " --run-until " + quoted;
    }
    return options;
}

}  // namespace kyx
