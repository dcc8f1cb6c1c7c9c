/*
 * Holds the untemplated parts of the answer reader: trimming before a parse, and the log lines for
 * cut or refused answers.
 */
#include "src/services/JsonHelper.h"

#include "engine/core/Log.h"

namespace kyx {

std::string_view JsonHelper::Trim(std::string_view text) {
    const char* ws = " \t\r\n";
    size_t b = text.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = text.find_last_not_of(ws);
    // Here e is the last kept index, hence the + 1: " [] " has b 1 and e 2, giving 2 characters.
    return text.substr(b, e - b + 1);
}

void JsonHelper::LogCutList(std::string_view what, size_t total, size_t shown) {
    Debug::LogWarning(std::string(what.empty() ? "A list" : what) + ": " + std::to_string(total) +
                      " entries in the answer, the first " + std::to_string(shown) +
                      " shown; the others are left out");
}

void JsonHelper::Fail(std::string_view why, std::string_view text, Quote quote) {
    std::string line = "Unreadable answer (" + std::string(why) + ")";
    // Only the size is told here; for text from FromJson it includes the 12 bytes of the array
    // wrapper.
    if (quote == Quote::Withheld) {
        Debug::LogError(line + ", " + std::to_string(text.size()) + " bytes, not shown");
        return;
    }
    constexpr size_t kShown = 120;  // enough to recognise an error page without flooding the log
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) shown += "...";
    Debug::LogError(line + ": " + shown);
}

}  // namespace kyx
