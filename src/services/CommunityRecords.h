#pragma once
// Backend records of the community services that the player data keeps.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kyx {

// A friend entry; the avatar number travels as decimal text.
struct Friend {
    std::string username;
    std::string selected_avatar;
};
void to_json(nlohmann::json& j, const Friend& record);
void from_json(const nlohmann::json& j, Friend& record);

// A friend request waiting for an answer: username_a the invited player, username_b the asking one.
struct FriendRequests {
    std::string id, username_a, username_b, start_date, status, last_update;
};
void to_json(nlohmann::json& j, const FriendRequests& record);
void from_json(const nlohmann::json& j, FriendRequests& record);

// A syndicate with the backend's field names.
struct SyndicateInfo {
    std::string syn_name;
    int syn_id = 0;
    std::string syn_tag;
};
void to_json(nlohmann::json& j, const SyndicateInfo& record);
void from_json(const nlohmann::json& j, SyndicateInfo& record);

// A profile background; `unlocked` is the client's own flag.
struct ProfileBackground {
    std::string name;
    std::string bg_number;
    int bg_default = 0;
    std::string rarity;
    int available = 0;
    int price = 0;
    bool unlocked = false;
};
void to_json(nlohmann::json& j, const ProfileBackground& record);
void from_json(const nlohmann::json& j, ProfileBackground& record);

}  // namespace kyx
