/*
 * Defines the JSON conversions of four board records, each from one macro line whose arguments
 * name the fields to map.
 */
#include "src/community/BoardRecords.h"

#include <nlohmann/json.hpp>

#include "src/services/JsonRecord.h"

namespace kyx {

KYX_JSON_RECORD(NewsPanel, title, description, image_url, link, featured, main_color)
KYX_JSON_RECORD(KYX_Announcement, id, date, title, text, active, importance)
KYX_JSON_RECORD(LeaderboardPanelDB, username, mmr, selected_avatar, level)
KYX_JSON_RECORD(GenericReward, id, title, description, type, code)

}  // namespace kyx
