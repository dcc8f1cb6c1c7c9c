/*
 * Makes sprite handles from resource paths; only the folder listing touches the disk, and neither
 * call reads image data.
 */
#include "src/services/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kyx {

namespace {
std::string DefaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("KYX_ASSETS_DIR"); dir && *dir) return dir;
    return "assets";
}
}  // namespace

std::string Resources::root = DefaultRoot();

Sprite Resources::LoadSprite(std::string_view path) {
    return Sprite{std::string(path)};
}

std::vector<Sprite> Resources::LoadAllSprites(std::string_view folder) {
    namespace fs = std::filesystem;
    std::vector<Sprite> sprites;
    std::error_code ec;
    fs::path dir = fs::path(root) / "sprites" / folder;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Names drop the root and extension: sprites/cards/a.png under the root becomes "cards/a".
        // Subfolders are not searched.
        if (it->is_regular_file(ec) && it->path().extension() == ".png")
            sprites.push_back({(fs::path(folder) / it->path().stem()).generic_string()});
    }
    // Directory iteration has no fixed order.
    std::sort(sprites.begin(), sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    return sprites;
}

}  // namespace kyx
