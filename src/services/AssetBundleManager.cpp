/*
 * Checks the bundle index, then returns a Sprite made from the asset name alone; an index outside
 * 0 to 4 logs an error.
 */
#include "src/services/AssetBundleManager.h"

#include <string>

#include "engine/core/Log.h"

namespace kyx {

Sprite AssetBundleManager::LoadSprite(int bundle, std::string_view assetName) const {
    if (bundle < 0 || bundle >= bundleCount) {
        Debug::LogError("AssetBundleManager: no bundle " + std::to_string(bundle));
        return {};
    }
    return Sprite{std::string(assetName)};
}

}  // namespace kyx
