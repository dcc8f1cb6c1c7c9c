#pragma once
// A content bundle: a flat zip archive of named assets, read with libzip. Bundles come from a
// content host, so the archive is untrusted: every entry name is checked (no separators, no "..",
// no control characters), and entry count, entry size and total size are bounded before anything
// is read. Nothing in a bundle is ever executed; assets are only handed out as bytes.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyx {

struct BundleLimits {
    uint64_t maxArchiveBytes = 64ull << 20;
    uint64_t maxEntries = 4096;
    uint64_t maxEntryBytes = 16ull << 20;
    uint64_t maxTotalBytes = 256ull << 20;
};

class AssetBundle {
  public:
    // The archive's bytes are kept; null with a log line when they are no acceptable bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::string name = {},
                                                       const BundleLimits& limits = {});
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string name = {},
                                                     const BundleLimits& limits = {});
    // A flat entry name: not empty, no "/" or "\", not "." or "..", no control characters.
    static bool SafeEntryName(std::string_view name);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return name_; }
    // Asset names are entry names without their extension, in archive order.
    const std::vector<std::string>& GetAllAssetNames() const { return assetNames_; }
    bool Contains(std::string_view assetName) const;
    // The asset's bytes, or none (missing, or the entry does not inflate to its declared size).
    std::optional<std::string> LoadAsset(std::string_view assetName) const;
    // The entry name (with extension) of an asset.
    std::optional<std::string> EntryName(std::string_view assetName) const;

  private:
    AssetBundle() = default;
    bool Open(const BundleLimits& limits);

    struct Entry {
        uint64_t index;
        uint64_t size;
        std::string entryName;
    };
    std::string name_;
    std::string bytes_;
    void* archive_ = nullptr;  // zip_t*
    std::vector<std::string> assetNames_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace kyx
