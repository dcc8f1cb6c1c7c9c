/*
 * Defines the JSON conversions of the community records through KYX_JSON_RECORD, one field list
 * per record, and the partial copy from a syndicate page into the player's own record.
 */
#include "src/services/CommunityRecords.h"

#include <nlohmann/json.hpp>

#include "src/services/JsonRecord.h"

namespace kyx {
KYX_JSON_RECORD(Friend, username, selected_avatar)
KYX_JSON_RECORD(FriendRequests, id, username_a, username_b, start_date, status, last_update)
KYX_JSON_RECORD(SyndicateInfo, syn_id, syn_name, syn_level, syn_description, syn_user_creator, syn_tag,
                syn_banner_id, syn_is_recruiting, syn_xp, syn_coins, syn_faction_affiliation,
                syn_community_style, syn_status, syn_public, membersCount, syn_icon_img_front,
                syn_icon_img_middle, syn_icon_img_back, syn_icon_color_front, syn_icon_color_middle,
                syn_icon_color_back)

void SyndicateInfo::LoadFromSyndicatePage(const SyndicateInfo& page) {
    // Only these fields are overwritten; level, description, coins, member count and the others
    // keep their previous values. A new emblem field has to be added here too, or the player's
    // record would keep the old one.
    syn_id = page.syn_id;
    syn_name = page.syn_name;
    syn_tag = page.syn_tag;
    syn_icon_img_front = page.syn_icon_img_front;
    syn_icon_img_middle = page.syn_icon_img_middle;
    syn_icon_img_back = page.syn_icon_img_back;
    syn_icon_color_front = page.syn_icon_color_front;
    syn_icon_color_middle = page.syn_icon_color_middle;
    syn_icon_color_back = page.syn_icon_color_back;
}
KYX_JSON_RECORD(ProfileBackground, name, bg_number, bg_default, rarity, available, price, unlocked)
}  // namespace kyx
