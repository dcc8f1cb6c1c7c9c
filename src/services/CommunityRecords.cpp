#include "src/services/CommunityRecords.h"

#include <nlohmann/json.hpp>

#include "src/services/JsonRecord.h"

namespace kyx {
KYX_JSON_RECORD(Friend, username, selected_avatar)
KYX_JSON_RECORD(FriendRequests, id, username_a, username_b, start_date, status, last_update)
KYX_JSON_RECORD(SyndicateInfo, syn_name, syn_id, syn_tag)
KYX_JSON_RECORD(ProfileBackground, name, bg_number, bg_default, rarity, available, price, unlocked)
}  // namespace kyx
