#include "engine/core/Locale.h"

#include <SDL.h>

namespace kyx {

std::vector<std::string> PreferredLanguages() {
    std::vector<std::string> languages;
    // SDL reads the desktop's locale settings (LANGUAGE, LC_ALL, LC_MESSAGES, LANG on Linux).
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = list; l->language; ++l) languages.emplace_back(l->language);
        SDL_free(list);
    }
    return languages;
}

}  // namespace kyx
