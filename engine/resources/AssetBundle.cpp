/*
 * Opens a zip archive held in memory and hands out its entries by name without extension. Both
 * loaders lead to Open, which checks each entry's name and declared size and builds the index; a
 * bundle is returned only if all of them pass. LoadAsset inflates an entry on request, so bytes_
 * has to stay unchanged for as long as archive_ is open.
 */
#include "engine/resources/AssetBundle.h"

#include <zip.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace kyx {

namespace {
void Refuse(const std::string& bundle, const std::string& why) {
    Debug::LogError("Content bundle " + bundle + " refused: " + why);
}

// Cuts at the last dot only: "card.ace.png" gives "card.ace". A name whose only dot comes first,
// such as ".cfg", is kept whole.
std::string StemOf(const std::string& entry) {
    auto dot = entry.rfind('.');
    return dot == std::string::npos || dot == 0 ? entry : entry.substr(0, dot);
}
}  // namespace

bool AssetBundle::SafeEntryName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // Refuses two dots in a row anywhere, so "a..b" fails too.
    if (name.find("..") != std::string_view::npos) return false;
    // Read as unsigned, bytes from 0x80 up are not negative and pass the control-character test,
    // which lets UTF-8 names through.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, std::string name,
                                                         const BundleLimits& limits) {
    if (bytes.size() > limits.maxArchiveBytes) {
        Refuse(name, "archive of " + std::to_string(bytes.size()) + " bytes is too large");
        return nullptr;
    }
    // libzip would open no bytes at all as a new, empty archive.
    if (bytes.size() < 22) {
        Refuse(name, "not a zip archive (" + std::to_string(bytes.size()) + " bytes)");
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->name_ = std::move(name);
    // The bytes must reach their final place before Open, because libzip keeps a pointer into
    // them.
    bundle->bytes_ = std::move(bytes);
    if (!bundle->Open(limits)) return nullptr;
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string name,
                                                       const BundleLimits& limits) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        Refuse(name, "cannot read " + path);
        return nullptr;
    }
    return LoadFromMemory(std::move(bytes), std::move(name), limits);
}

bool AssetBundle::Open(const BundleLimits& limits) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer's ownership with bytes_; libzip neither copies nor frees it.
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        Refuse(name_, std::string("not a zip archive (") + zip_error_strerror(&error) + ")");
        // A successful open hands the source to the archive. Only after a failed one does it still
        // have to be freed here.
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    // Stored before the checks below, so each early return leaves the closing to the destructor.
    archive_ = archive;

    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
        Refuse(name_, "too many entries");
        return false;
    }
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry without a recorded name or size is refused, since the checks here and
        // LoadAsset's buffer depend on both.
        if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            Refuse(name_, "unreadable entry " + std::to_string(i));
            return false;
        }
        std::string entryName = st.name;
        // Directory entries end in a slash, so an archive containing one is refused as a whole.
        if (!SafeEntryName(entryName)) {
            Refuse(name_, "entry name \"" + SafeFileName(entryName) + "\" is not a plain file name");
            return false;
        }
        if (st.size > limits.maxEntryBytes) {
            Refuse(name_, "entry " + entryName + " is too large");
            return false;
        }
        // The sum is checked after each entry, itself already bounded. With the default limits
        // sixteen entries of 16 MB reach exactly 256 MB and pass; one more byte refuses the
        // bundle.
        total += st.size;
        if (total > limits.maxTotalBytes) {
            Refuse(name_, "entries are too large in total");
            return false;
        }
        std::string asset = StemOf(entryName);
        // The extension is not part of the key, so "icon.png" and "icon.jpg" clash and the bundle
        // is refused rather than one hiding the other.
        if (!entries_.emplace(asset, Entry{i, st.size, entryName}).second) {
            Refuse(name_, "two entries for the asset " + asset);
            return false;
        }
        assetNames_.push_back(asset);
    }
    return true;
}

AssetBundle::~AssetBundle() {
    // Discarding closes the archive without writing. It runs before the members are destroyed, so
    // bytes_ is still there for libzip.
    if (archive_) zip_discard(static_cast<zip_t*>(archive_));
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return entries_.find(assetName) != entries_.end();
}

std::optional<std::string> AssetBundle::EntryName(std::string_view assetName) const {
    auto it = entries_.find(assetName);
    if (it == entries_.end()) return std::nullopt;
    return it->second.entryName;
}

std::optional<std::string> AssetBundle::LoadAsset(std::string_view assetName) const {
    auto it = entries_.find(assetName);
    if (it == entries_.end()) return std::nullopt;
    const Entry& entry = it->second;
    zip_file_t* file = zip_fopen_index(static_cast<zip_t*>(archive_), entry.index, 0);
    if (!file) {
        Debug::LogError("Content bundle " + name_ + ": cannot open " + entry.entryName);
        return std::nullopt;
    }
    // Read one byte past the declared size, so an entry that inflates to more is caught.
    std::string out(entry.size + 1, '\0');
    zip_int64_t got = zip_fread(file, out.data(), out.size());
    zip_fclose(file);
    // For a declared size of 10 the buffer holds 11: a result of 11 means too much data, under 10
    // too little, and a negative one a read error.
    if (got < 0 || static_cast<uint64_t>(got) != entry.size) {
        Debug::LogError("Content bundle " + name_ + ": entry " + entry.entryName + " is damaged");
        return std::nullopt;
    }
    out.resize(entry.size);
    return out;
}

}  // namespace kyx
