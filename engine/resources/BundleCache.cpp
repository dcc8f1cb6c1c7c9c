/*
 * Keeps bundles on disk at a path made from name and version, and returns them only after
 * AssetBundle has accepted their contents. Store checks the bytes before writing and removes other
 * versions last, so a failed write leaves the earlier file in place.
 */
#include "engine/resources/BundleCache.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace fs = std::filesystem;

namespace kyx {

// With folder "cache", name "cards" and version 7 this gives cache/cards/7.bundle. An empty folder
// also gives an empty path, which turns caching off.
std::string BundleCache::PathFor(const std::string& bundleName, uint32_t version) const {
    if (folder_.empty() || !AssetBundle::SafeEntryName(bundleName)) return {};
    return (fs::path(folder_) / bundleName / (std::to_string(version) + ".bundle")).string();
}

bool BundleCache::Has(const std::string& bundleName, uint32_t version) const {
    std::string path = PathFor(bundleName, version);
    std::error_code ec;
    // With an error code the test answers false on a file system error instead of throwing.
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::shared_ptr<AssetBundle> BundleCache::Open(const std::string& bundleName, uint32_t version,
                                               const BundleLimits& limits) const {
    if (!Has(bundleName, version)) return nullptr;
    std::string path = PathFor(bundleName, version);
    auto bundle = AssetBundle::LoadFromFile(path, bundleName, limits);
    if (!bundle) {
        Debug::LogWarning("Bundle cache: dropping the unreadable " + path);
        std::error_code ec;
        // Once the file is gone, Has answers false for this version. A file over the given limits
        // is dropped too.
        fs::remove(path, ec);
    }
    return bundle;
}

std::shared_ptr<AssetBundle> BundleCache::Store(const std::string& bundleName, uint32_t version,
                                                std::string bytes, const BundleLimits& limits) {
    if (!AssetBundle::SafeEntryName(bundleName)) {
        Debug::LogError("Bundle cache: refused the bundle name \"" + SafeFileName(bundleName) + "\"");
        return nullptr;
    }
    // Passes a copy, since the same bytes are written to disk below.
    auto bundle = AssetBundle::LoadFromMemory(bytes, bundleName, limits);
    if (!bundle) return nullptr;
    std::string path = PathFor(bundleName, version);
    if (path.empty()) return bundle;  // no cache folder: kept for this run only
    std::error_code ec;
    fs::path dir = fs::path(path).parent_path();
    // The error is not examined here; without the folder the write below fails and the bundle is
    // returned uncached.
    fs::create_directories(dir, ec);
    if (!WriteFileAtomically(path, bytes)) {
        Debug::LogWarning("Bundle cache: cannot write " + path + "; the bundle is used uncached");
        return bundle;
    }
    // Clears everything else directly in this bundle's folder, not just files named like versions.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path() != fs::path(path)) fs::remove(it->path(), ec);
    return bundle;
}

}  // namespace kyx
