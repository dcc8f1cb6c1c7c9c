// Any bytes a content host sends as a bundle must open or be refused, never crash; every asset of
// an opened bundle reads back at most its declared size.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/resources/AssetBundle.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kyx::fuzz::QuietLog();
    kyx::BundleLimits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    auto bundle = kyx::AssetBundle::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size),
                                                   "fuzz", limits);
    if (!bundle) return 0;
    for (const auto& name : bundle->GetAllAssetNames()) {
        if (!kyx::AssetBundle::SafeEntryName(*bundle->EntryName(name))) std::abort();
        auto asset = bundle->LoadAsset(name);
        if (asset && asset->size() > limits.maxEntryBytes) std::abort();
    }
    return 0;
}
