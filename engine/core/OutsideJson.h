#pragma once
// JSON from outside the program (server answers, files) is read with limits on size and nesting,
// so a hostile text can neither exhaust memory nor make a later recursive walk (a dump, a mapping
// onto records) overflow the stack. Every parse of outside text goes through here.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kyx {

struct JsonLimits {
    size_t maxBytes = 16u << 20;
    int maxDepth = 64;
};

// The value of text, or a discarded value (`is_discarded()`) with why it was refused in `why`:
// too large, nested too deep, or malformed at a byte. `why` never quotes the text.
nlohmann::json ParseOutsideJson(std::string_view text, std::string& why, JsonLimits limits = {});
nlohmann::ordered_json ParseOutsideOrderedJson(std::string_view text, std::string& why,
                                               JsonLimits limits = {});

}  // namespace kyx
