/*
 * Turns the syndicate records into JSON and back, and builds the body that creates a syndicate.
 * That body has a writer of its own and no reader, since it is only sent. It is filled in two
 * steps: the constructor takes the form's texts, then SetIconAndColors adds the emblem.
 */
#include "src/community/SyndicateRecords.h"

#include <nlohmann/json.hpp>

#include "src/account/PlayerData.h"
#include "src/services/JsonRecord.h"

namespace kyx {

KYX_JSON_RECORD(SyndicateMembers, username, avatar, mmr, level)
KYX_JSON_RECORD(SyndicatePage, syndicate, members)
KYX_JSON_RECORD(SyndicateListItem, syndicate, members)
KYX_JSON_RECORD(SyndicateJoinRequest, id, syndicate_id, selected_avatar, mmr, level, username, date_sent,
                message, status, type)
KYX_JSON_RECORD(HttpError, text)

void to_json(nlohmann::ordered_json& j, const CreateSyndicateElements& r) {
    // An ordered_json keeps the keys in the order written here, where a plain json object would
    // sort them by name, so moving a line changes the body that is sent.
    j = nlohmann::ordered_json{{"username", r.username},
                               {"syndicate_name", r.syndicate_name},
                               {"syndicate_description", r.syndicate_description},
                               {"tag", r.tag},
                               {"Banner_id", r.Banner_id},
                               {"icon_id", r.icon_id},
                               {"faction", r.faction},
                               {"position_style", r.position_style},
                               {"Level", r.Level},
                               {"is_public", r.is_public},
                               {"icon_img_front", r.icon_img_front},
                               {"icon_img_middle", r.icon_img_middle},
                               {"icon_img_back", r.icon_img_back},
                               {"icon_color_front", r.icon_color_front},
                               {"icon_color_middle", r.icon_color_middle},
                               {"icon_color_back", r.icon_color_back}};
}

// Banner_id, icon_id and Level are not set here and stay empty; without a PlayerData instance the
// username is empty too. is_public travels as the text 1 or 0, not as a JSON boolean.
CreateSyndicateElements::CreateSyndicateElements(std::string name, std::string tag_, std::string faction_,
                                                 std::string description, std::string positionStyle,
                                                 bool isPublic)
    : username(PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string()),
      syndicate_name(std::move(name)),
      syndicate_description(std::move(description)),
      tag(std::move(tag_)),
      faction(std::move(faction_)),
      position_style(std::move(positionStyle)),
      is_public(isPublic ? "1" : "0") {}

// The order runs from front to back, the reverse of the screen's part numbers, where 0 is the
// background and 2 the foreground.
void CreateSyndicateElements::SetIconAndColors(int front, int middle, int back, std::string frontColor,
                                               std::string middleColor, std::string backColor) {
    icon_img_front = front;
    icon_img_middle = middle;
    icon_img_back = back;
    icon_color_front = std::move(frontColor);
    icon_color_middle = std::move(middleColor);
    icon_color_back = std::move(backColor);
}

}  // namespace kyx
