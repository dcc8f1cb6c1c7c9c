/*
 * Splits, joins, trims and capitalises text byte by byte. SplitList undoes JoinList if no item
 * contains the separator, except that a list of one empty item comes back as the empty list.
 */
#include "engine/core/Strings.h"

#include <cctype>

namespace kyx {

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        // After a separator at the very end, start equals the text's size, which find and substr
        // accept; "a/" thus gives "a" and an empty field.
        start = end + 1;
    }
}

std::vector<std::string> SplitList(std::string_view text, char separator) {
    if (text.empty()) return {};
    return SplitText(text, separator);
}

std::string JoinList(const std::vector<std::string>& items, char separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

// The result is a view into the argument and must not outlive its characters.
std::string_view TrimText(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::string UpperText(std::string_view text) {
    std::string out(text);
    // toupper is undefined for negative values other than EOF, hence the unsigned cast.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace kyx
