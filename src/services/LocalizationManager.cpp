/*
 * Looks a key up in texts and returns the key itself when absent.
 */
#include "src/services/LocalizationManager.h"

namespace kyx {

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
    if (auto it = texts.find(key); it != texts.end()) return it->second;
    return std::string(key);
}

}  // namespace kyx
