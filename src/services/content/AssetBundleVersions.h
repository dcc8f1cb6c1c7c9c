#pragma once
// The version file of the content host ("myVersion.txt"): one JSON object whose five members hold
// the decimal text of each bundle's unsigned 32-bit version, in bundle order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kyx {

struct AssetBundleVersions {
    std::string CommunityCardsArt;
    std::string FactionCardsArt;
    std::string Sounds;
    std::string ProfileBackgrounds;
    std::string LoadingScreens;

    static constexpr std::array<const char*, 5> memberNames{"CommunityCardsArt", "FactionCardsArt", "Sounds",
                                                            "ProfileBackgrounds", "LoadingScreens"};
    // The five versions in bundle order; none (with the reason) when the body is not such an
    // object or a member is missing or not an unsigned decimal that fits 32 bits.
    static std::optional<std::array<uint32_t, 5>> Parse(std::string_view body, std::string* why = nullptr);
    static std::optional<uint32_t> ParseVersion(std::string_view text);
};

}  // namespace kyx
