// Opening the miniature-art bundle and finding one picture in it.
#include <benchmark/benchmark.h>

#include "engine/core/Paths.h"
#include "engine/resources/AssetBundle.h"

namespace {

// The file is read once before timing starts; each pass then opens the bundle again from those
// bytes and looks up one picture, so disk access stays out of the measurement.
void BM_BundleLookup(benchmark::State& state) {
    std::string bytes;
    if (!kyx::ReadFile(std::string(KYX_CONTENT_DIR) + "/Android/factioncardsart", bytes)) {
        state.SkipWithError("no content bundles: build the content_bundles target");
        return;
    }
    size_t found = 0;
    for (auto _ : state) {
        auto bundle = kyx::AssetBundle::LoadFromMemory(bytes, "factioncardsart");
        auto asset = bundle ? bundle->LoadAsset("mini_razorcorp") : std::nullopt;
        // A bundle that does not open or a missing picture adds 0, so a failed lookup does not end
        // the run.
        found += asset ? asset->size() : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["entries"] = static_cast<double>(
        kyx::AssetBundle::LoadFromMemory(bytes, "factioncardsart")->GetAllAssetNames().size());
}
BENCHMARK(BM_BundleLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
