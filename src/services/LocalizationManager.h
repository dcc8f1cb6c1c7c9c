#pragma once
// Text lookup by key in the current language's tables. Until the tables load, a key reads as itself.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kyx {

class LocalizationManager : public Singleton<LocalizationManager> {
  public:
    std::map<std::string, std::string, std::less<>> texts;  // key -> text of the current language
    void Awake() override { SingletonAwake(); }
    std::string GetLocalizedValue(std::string_view key) const;
};

}  // namespace kyx
