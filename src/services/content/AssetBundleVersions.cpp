/*
 * Turns the version file's text into five numbers or a refusal. Parse is all or nothing: the first
 * member that is absent, not text or not a valid number ends it with a reason, so a caller never
 * gets a partly filled array. Results follow memberNames, so the order of that list decides which
 * bundle gets which version.
 */
#include "src/services/content/AssetBundleVersions.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/OutsideJson.h"

namespace kyx {

std::optional<uint32_t> AssetBundleVersions::ParseVersion(std::string_view text) {
    // Ten digits is the length of 4294967295, the largest 32-bit value. "4294967296" still passes
    // here and is refused below, where from_chars reports it out of range.
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::array<uint32_t, 5>> AssetBundleVersions::Parse(std::string_view body, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<std::array<uint32_t, 5>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::string refused;
    auto json = ParseOutsideJson(body, refused);
    if (json.is_discarded()) return fail(refused);
    if (!json.is_object()) return fail("not a JSON object");
    std::array<uint32_t, 5> versions{};
    for (size_t i = 0; i < memberNames.size(); ++i) {
        auto it = json.find(memberNames[i]);
        if (it == json.end() || !it->is_string())
            return fail(std::string("no text member ") + memberNames[i]);
        auto version = ParseVersion(it->get_ref<const std::string&>());
        if (!version)
            return fail(std::string("member ") + memberNames[i] + " is not an unsigned 32-bit number");
        versions[i] = *version;
    }
    return versions;
}

}  // namespace kyx
