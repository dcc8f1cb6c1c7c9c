#pragma once
// The device's preferred languages, most wanted first, as ISO 639 codes ("ru", "es", "en").
#include <string>
#include <vector>

namespace kyx {
std::vector<std::string> PreferredLanguages();
}  // namespace kyx
