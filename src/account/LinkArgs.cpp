/*
 * Converts loosely typed socket arguments into texts and integers and builds small payload parts
 * from player data. Unsuitable arguments give nullopt, leaving the caller to decide, whereas
 * FactionOfFirstCard always yields a faction.
 */
#include "src/account/LinkArgs.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "src/account/PlayerData.h"

namespace kyx {

std::optional<std::string> TextOf(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    // Null, fractional numbers, arrays and objects have no text form here.
    return std::nullopt;
}

std::optional<std::string> ArgText(const nlohmann::ordered_json& args, size_t index) {
    if (!args.is_array() || index >= args.size()) return std::nullopt;
    return TextOf(args[index]);
}

std::optional<int> IntOf(const nlohmann::ordered_json& value) {
    int64_t v = 0;
    if (value.is_number_integer()) {
        v = value.get<int64_t>();
    } else if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be the number: "12" passes, while "12a", " 12", "+12" and empty text
        // are refused.
        if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

nlohmann::ordered_json FriendNames(const PlayerData& hub) {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const Friend& f : hub.friendList) names.push_back(f.username);
    return names;
}

Factions FactionOfFirstCard(const std::vector<std::string>& cards) {
    int number = 1;
    if (!cards.empty()) {
        const std::string& id = cards.front();
        // Without a "-", find gives npos and min picks the full length.
        std::string_view head(id.data(), std::min(id.find('-'), id.size()));
        auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), number);
        // Resets a partly read number too: "3a-1" would otherwise leave 3.
        if (ec != std::errc() || end != head.data() + head.size()) number = 1;
    }
    // "3-12" gives enum value 2, "9-1" is clamped to 4 and gives 3, and an empty deck gives 0.
    return static_cast<Factions>(std::clamp(number, 1, 4) - 1);
}

}  // namespace kyx
