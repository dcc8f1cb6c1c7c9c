// Any text read as a localisation table of any kind fills what it can or is logged, never crashes;
// the same bytes read as an OGG clip give a length or none.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "src/services/localization/Achievement.h"
#include "src/services/localization/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kyx::LocalizationManager* manager = [] {
        kyx::fuzz::QuietLog();
        static kyx::Engine engine;
        return kyx::GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    manager->localizedText.clear();
    manager->FillGeneralTable(text, "fuzz");
    for (int kind = 0; kind <= 7; ++kind)
        manager->FillDictionary(text, static_cast<kyx::LocalizationDataType>(kind), "fuzz");
    kyx::Achievement achievement{text.substr(0, 8), "", "", 3};
    manager->GetAchievementText(achievement);
    manager->GetCommunityCardLore(text);
    double length = kyx::OggVorbisLength(text);
    if (length < 0 || std::isnan(length)) std::abort();
    return 0;
}
