/*
 * Registers a sink with the log on construction and copies each line into a list until
 * destruction, while the query methods search that list by level, exact text or part of the text.
 * An object sees only what is logged after it was made, so create it before the code under test
 * runs.
 */
#pragma once
// Collects every log line while it lives, for tests that check what was logged.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace kyx::test {

class LogCapture {
  public:
    LogCapture() {
        id_ = Debug::AddSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Debug::RemoveSink(id_); }
    // The sink holds a pointer to this object, and the destructor removes the sink by id; a copy
    // would remove the same sink a second time and get no lines of its own.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    bool Has(const std::string& text, LogLevel level) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](auto& l) { return l.text == text && l.level == level; });
    }
    size_t CountContaining(const std::string& part) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](auto& l) { return l.text.find(part) != std::string::npos; });
    }
    size_t Count(LogLevel level) const {
        return std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.level == level; });
    }
    // A line of at least that level holds part.
    bool Contains(const std::string& part, LogLevel atLeast = LogLevel::Info) const {
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) {
            // The comparison relies on the levels being declared from least to most severe.
            return l.level >= atLeast && l.text.find(part) != std::string::npos;
        });
    }
    std::vector<std::string> Texts(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    void Clear() { lines.clear(); }

  private:
    int id_;
};

}  // namespace kyx::test
