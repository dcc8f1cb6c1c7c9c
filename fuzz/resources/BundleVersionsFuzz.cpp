// The content host's version file: any body parses to five versions or is refused.
#include <cstdint>
#include <string_view>

#include "src/services/content/AssetBundleVersions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kyx::AssetBundleVersions::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
