#pragma once
// One bundle fetched through the version-keyed cache: a cached copy of the same name and version
// is opened at once without a transfer; otherwise the bundle is downloaded, checked and stored.
// A transfer that fails, even part-way, stores nothing and ends with an error.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Sequence.h"
#include "engine/resources/AssetBundle.h"

namespace kyx {

class BundleCache;
class WebRequest;

class CachedBundleRequest {
  public:
    CachedBundleRequest(BundleCache& cache, std::string url, std::string bundleName, uint32_t version,
                        BundleLimits limits = {});
    ~CachedBundleRequest();

    // Starts the request (once); a cache hit is done at once.
    void Send();
    // Done: finished with a bundle or with an error. Checks a finished transfer on first call.
    bool isDone();
    bool fromCache() const { return fromCache_; }
    const std::string& error() const { return error_; }
    long responseCode() const;
    float downloadProgress() const;
    std::string GetResponseHeader(const std::string& name) const;
    std::shared_ptr<AssetBundle> bundle() const { return bundle_; }

  private:
    BundleCache& cache_;
    std::string url_;
    std::string bundleName_;
    uint32_t version_;
    BundleLimits limits_;
    std::shared_ptr<WebRequest> web_;
    std::shared_ptr<AssetBundle> bundle_;
    std::string error_;
    bool sent_ = false;
    bool done_ = false;
    bool fromCache_ = false;
};

}  // namespace kyx
