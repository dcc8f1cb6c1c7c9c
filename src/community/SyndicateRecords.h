#pragma once
// The syndicate records the server sends and takes: a page with its members, a listing entry, a join
// request, an error text and the body that creates a syndicate.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "src/services/CommunityRecords.h"

namespace kyx {

struct SyndicateMembers {
    std::string username;
    int avatar = 0;
    int mmr = 0;
    int level = 0;
};
void to_json(nlohmann::json& j, const SyndicateMembers& record);
void from_json(const nlohmann::json& j, SyndicateMembers& record);

// "syndicates/get_all/": the syndicate (first entry) and its members.
struct SyndicatePage {
    std::vector<SyndicateInfo> syndicate;
    std::vector<SyndicateMembers> members;
};
void to_json(nlohmann::json& j, const SyndicatePage& record);
void from_json(const nlohmann::json& j, SyndicatePage& record);

// One entry of "syndicates/get_random".
struct SyndicateListItem {
    SyndicateInfo syndicate;
    std::vector<SyndicateMembers> members;
};
void to_json(nlohmann::json& j, const SyndicateListItem& record);
void from_json(const nlohmann::json& j, SyndicateListItem& record);

struct SyndicateJoinRequest {
    int id = 0, syndicate_id = 0, selected_avatar = 0, mmr = 0, level = 0;
    std::string username, date_sent, message, status, type;
};
void to_json(nlohmann::json& j, const SyndicateJoinRequest& record);
void from_json(const nlohmann::json& j, SyndicateJoinRequest& record);

struct HttpError {
    std::string text;
};
void to_json(nlohmann::json& j, const HttpError& record);
void from_json(const nlohmann::json& j, HttpError& record);

// The body of "syndicates/new", fields in the order they go out.
struct CreateSyndicateElements {
    std::string username, syndicate_name, syndicate_description, tag, Banner_id, icon_id, faction,
        position_style, Level, is_public;
    int icon_img_front = 0, icon_img_middle = 0, icon_img_back = 0;
    std::string icon_color_front, icon_color_middle, icon_color_back;

    CreateSyndicateElements() = default;
    CreateSyndicateElements(std::string name, std::string tag, std::string faction, std::string description,
                            std::string positionStyle, bool isPublic);
    void SetIconAndColors(int front, int middle, int back, std::string frontColor, std::string middleColor,
                          std::string backColor);
};
void to_json(nlohmann::ordered_json& j, const CreateSyndicateElements& record);

}  // namespace kyx
