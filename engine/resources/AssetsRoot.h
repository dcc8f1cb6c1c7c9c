#pragma once
// The folder of the packed assets (KYX_ASSETS_DIR, else the assets/ found beside the program), for
// code that needs the folder itself rather than a resource.
#include <string>

namespace kyx {

std::string AssetsRoot();

}  // namespace kyx
