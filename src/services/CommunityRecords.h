#pragma once
// Backend records of the community services that the player data keeps.
#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kyx {

// What the friends side panel lists at most: a friend list this long still goes into one
// presence ask of the socket, and further requests wait on the server until earlier ones are
// answered.
inline constexpr size_t kListedFriends = 200;
inline constexpr size_t kListedFriendRequests = 100;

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

// A syndicate with the backend's field names; syn_id 0 is no syndicate. Coins, faction and style
// are shown as sent; the emblem is three image indices and three colours "RRGGBB".
struct SyndicateInfo {
    int syn_id = 0;
    std::string syn_name;
    int syn_level = 0;
    std::string syn_description;
    std::string syn_user_creator;
    std::string syn_tag;
    std::string syn_banner_id;
    std::string syn_is_recruiting;
    int syn_xp = 0;
    std::string syn_coins;
    std::string syn_faction_affiliation;
    std::string syn_community_style;
    std::string syn_status;
    int syn_public = 0;
    int membersCount = 0;  // the loaded page's members, the client's own
    int syn_icon_img_front = 0, syn_icon_img_middle = 0, syn_icon_img_back = 0;
    std::string syn_icon_color_front, syn_icon_color_middle, syn_icon_color_back;

    // What the local player's record keeps of a page's syndicate: its id, name, tag and emblem.
    void LoadFromSyndicatePage(const SyndicateInfo& page);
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
