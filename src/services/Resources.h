#pragma once
// Packed resources by path. Until the renderer loads art, a sprite is a handle naming its resource;
// a missing file falls back to art drawn from the card data.
#include <string>
#include <string_view>
#include <vector>

namespace kyx {

struct Sprite {
    std::string name;  // resource path or bundle asset name; empty = no sprite
    bool valid() const { return !name.empty(); }
};

class Resources {
  public:
    // Folder that holds the packed resources (assets/ of the install).
    static std::string root;

    static Sprite LoadSprite(std::string_view path);
    // Every sprite file (.png) of a resource folder, in name order.
    static std::vector<Sprite> LoadAllSprites(std::string_view folder);
};

}  // namespace kyx
