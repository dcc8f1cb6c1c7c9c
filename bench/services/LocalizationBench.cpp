// Loading one language's eight tables, and a language switch with 1,000 bound texts on screen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsManager.h"

using namespace kyx;

namespace {

// Keeps log output out of the measured time for one scope, on early exits too. The destructor sets
// the terminal to on rather than to its earlier state, so a nested Quiet would end the silence of
// the outer one.
struct Quiet {
    Quiet() { Debug::SetTerminalEnabled(false); }
    ~Quiet() { Debug::SetTerminalEnabled(true); }
};

// The same manager loads Russian on each pass, so from the second pass on the load runs on a
// manager that has already loaded once.
void BM_LoadLanguage(benchmark::State& state) {
    Quiet quiet;
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    Engine engine;
    auto* manager = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    for (auto _ : state) {
        manager->LoadLocalization(Languages::russian);
        benchmark::DoNotOptimize(manager->localizedText.size());
    }
    // The root belongs to the whole process and would otherwise carry over into the next
    // benchmark.
    Resources::SetRoot("");
}
BENCHMARK(BM_LoadLanguage)->Unit(benchmark::kMillisecond);

void BM_LanguageSwitch(benchmark::State& state) {
    Quiet quiet;
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    Engine engine;
    auto* manager = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingsManager>();
    engine.RunFrames(1);  // the settings start and load the first language
    const char* keys[] = {"loc_but_menu_casual", "loc_but_menu_ranked", "loc_txt_settings_language",
                          "loc_tlt_match_turn_yourturn", "loc_txt_match_afterlife"};
    GameObject* screen = GameObject::Create("Screen");
    for (int i = 0; i < 1000; ++i) {
        Text* text = GameObject::Create("Text" + std::to_string(i), screen)->AddComponent<Text>();
        // Five keys over 1,000 texts give each key 200 texts: the first key goes to texts 0, 5, 10
        // and so on.
        BindKey(text, keys[i % 5]);
    }
    engine.RunFrames(1);  // each text switches itself off after its first frame, keeping one subscription
    bool spanish = false;
    // The flag flips before the call, so the first pass asks for Spanish, the second for Russian,
    // and no two passes in a row ask for the same language.
    for (auto _ : state) {
        spanish = !spanish;
        settings->ChangedLanguage(spanish ? Languages::spanish : Languages::russian);
    }
    state.counters["texts"] = 1000;
    benchmark::DoNotOptimize(manager->isReady);
    Resources::SetRoot("");
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
