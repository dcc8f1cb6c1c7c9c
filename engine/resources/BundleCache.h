#pragma once
// The device cache of content bundles, keyed by bundle name and version: one file per name under
// the cache folder, named after its version. Storing a version writes a temporary file and renames
// it into place, so a transfer that failed part-way never leaves a file that looks complete, and
// older versions of the same bundle are removed once the new one is in place.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/AssetBundle.h"

namespace kyx {

class BundleCache {
  public:
    explicit BundleCache(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    // The file of a name and version; empty when the name is not a plain file name.
    std::string PathFor(const std::string& bundleName, uint32_t version) const;
    bool Has(const std::string& bundleName, uint32_t version) const;
    // The cached bundle, or null (absent or no longer readable; an unreadable file is removed).
    std::shared_ptr<AssetBundle> Open(const std::string& bundleName, uint32_t version,
                                      const BundleLimits& limits = {}) const;
    // Checks the bytes as a bundle, stores them and answers the opened bundle; null on failure
    // (nothing is kept then).
    std::shared_ptr<AssetBundle> Store(const std::string& bundleName, uint32_t version, std::string bytes,
                                       const BundleLimits& limits = {});

  private:
    std::string folder_;
};

}  // namespace kyx
