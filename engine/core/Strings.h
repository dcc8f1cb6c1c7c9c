#pragma once
// Splitting and joining of the "/" and "," lists that travel on the wire and in backend fields, and
// the small text changes shared by every screen.
#include <string>
#include <string_view>
#include <vector>

namespace kyx {

// Every field between separators, empty ones included: "" gives one empty field.
std::vector<std::string> SplitText(std::string_view text, char separator);
// A joined list: "" is the empty list, otherwise as SplitText.
std::vector<std::string> SplitList(std::string_view text, char separator);
std::string JoinList(const std::vector<std::string>& items, char separator);
// Without leading and trailing white space.
std::string_view TrimText(std::string_view text);
// In capitals byte by byte: the letters of the C locale change, every other byte stays.
std::string UpperText(std::string_view text);

}  // namespace kyx
