/*
 * Gives the community records their JSON conversions through a local macro. Reading starts from a
 * fresh default object, so an absent key resets its field even in a record that already held data.
 */
#include "src/community/CommunityRecords.h"

#include <nlohmann/json.hpp>

// Keys are the field names; fields absent from the text keep their defaults.
#define KYX_JSON_RECORD(Type, ...)                                                                        \
    void to_json(nlohmann::json& nlohmann_json_j, const Type& nlohmann_json_t) {                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                          \
    }                                                                                                     \
    void from_json(const nlohmann::json& nlohmann_json_j, Type& nlohmann_json_t) {                        \
        const Type nlohmann_json_default_obj{};                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))           \
    }

namespace kyx {
// With just a username in the text, selected_avatar takes the value of a new Friend. A value of
// the wrong JSON type throws instead.
KYX_JSON_RECORD(Friend, username, selected_avatar)
KYX_JSON_RECORD(SyndicateInfo, syn_name, syn_id, syn_tag)
KYX_JSON_RECORD(ProfileBackground, name, bg_number, bg_default, rarity, available, price, unlocked)
}  // namespace kyx
