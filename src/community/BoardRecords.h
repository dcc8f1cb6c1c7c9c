/*
 * Plain data holders with the conversion functions that nlohmann json finds by argument-dependent
 * lookup, so these must stay in the namespace of the records. The forward header keeps includes
 * light; a source that converts a record needs the full json header.
 */
#pragma once
// The records of the news, announcement, leaderboard and reward answers, mapped by field name.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kyx {

struct NewsPanel {
    std::string title;
    std::string description;
    std::string image_url;
    std::string link;
    // Needs a JSON true or false: nlohmann refuses to read a number such as 1 into a bool.
    bool featured = false;
    std::string main_color;
};

struct KYX_Announcement {
    int id = 0;
    std::string date;
    std::string title;
    std::string text;
    int active = 0;
    int importance = 0;
};

struct LeaderboardPanelDB {
    std::string username;
    int mmr = 0;
    int selected_avatar = 0;
    int level = 0;
};

struct GenericReward {
    int id = 0;
    std::string title;
    std::string description;
    std::string type;
    std::string code;
};

void to_json(nlohmann::json& j, const NewsPanel& record);
void from_json(const nlohmann::json& j, NewsPanel& record);
void to_json(nlohmann::json& j, const KYX_Announcement& record);
void from_json(const nlohmann::json& j, KYX_Announcement& record);
void to_json(nlohmann::json& j, const LeaderboardPanelDB& record);
void from_json(const nlohmann::json& j, LeaderboardPanelDB& record);
void to_json(nlohmann::json& j, const GenericReward& record);
void from_json(const nlohmann::json& j, GenericReward& record);

}  // namespace kyx
