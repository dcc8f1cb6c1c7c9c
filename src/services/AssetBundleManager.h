#pragma once
// The content-bundle manager, reduced to asset lookup by name. Bundle 0 holds the community art.
#include <string_view>

#include "engine/core/Object.h"
#include "src/services/Resources.h"

namespace kyx {

class AssetBundleManager : public Singleton<AssetBundleManager> {
  public:
    static constexpr int bundleCount = 5;
    void Awake() override { SingletonAwake(); }
    // The named asset of a bundle; no sprite for a bundle index out of range.
    Sprite LoadSprite(int bundle, std::string_view assetName) const;
};

}  // namespace kyx
