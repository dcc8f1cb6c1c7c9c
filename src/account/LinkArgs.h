#pragma once
// How the link reads socket arguments (texts through their text form, numbers as 32-bit integers)
// and the small payload parts that several of its emits share.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/match/MatchTypes.h"

namespace kyx {

class PlayerData;

std::optional<std::string> TextOf(const nlohmann::ordered_json& value);
// Argument index of an event's argument array, through its text form.
std::optional<std::string> ArgText(const nlohmann::ordered_json& args, size_t index);
// An integer, or the decimal text of one, within 32 bits.
std::optional<int> IntOf(const nlohmann::ordered_json& value);
// The user names of the hub's friend list, in order.
nlohmann::ordered_json FriendNames(const PlayerData& hub);
// The faction of a deck: the number before the first "-" of its first card, clamped to 1..4.
Factions FactionOfFirstCard(const std::vector<std::string>& cards);

}  // namespace kyx
