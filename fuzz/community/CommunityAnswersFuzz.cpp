// The community screens' backend answers: the profile, the news and announcements, leaderboard
// rows, pending rewards, the missions with their progress answers, achievement progress and the
// match history's record list. Each must map onto its records or be refused, and what the screen
// then works out of them (statistics texts, the default background, the day timer, the rows and
// rewards of missions, achievement counters, the history's entries) must finish, never crash.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "src/account/PlayerData.h"
#include "src/community/AchievementManager.h"
#include "src/community/BoardRecords.h"
#include "src/community/GetDataToUI.h"
#include "src/community/MatchHistorySection.h"
#include "src/community/MissionsManager.h"
#include "src/community/NewsSection.h"
#include "src/community/ProfileSection.h"
#include "src/services/JsonHelper.h"

namespace {

using kyx::GameObject;

// The objects the screens' work needs, made once.
struct Screens {
    kyx::Engine engine;
    kyx::PlayerData* hub = nullptr;
    kyx::MissionsManager* missions = nullptr;
    kyx::AchievementManager* achievements = nullptr;
    std::vector<kyx::GetDataToUI*> profileBinders;

    Screens() {
        kyx::Debug::SetTerminalEnabled(false);
        hub = GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
        hub->localPlayer.playerName = "Ann";
        missions = GameObject::Create("Missions")->AddComponent<kyx::MissionsManager>();
        missions->missionObj = [](GameObject* pivot) {
            return GameObject::Create("Mission", pivot)->AddComponent<kyx::MissionsItem>();
        };
        achievements = GameObject::Create("Achievements")->AddComponent<kyx::AchievementManager>();
        for (const char* key : {"ProfileName", "ProfileLevel", "ProfileLevelAchieve", "ExperienceTXT",
                                "ProfileExperienceBar", "ProfileMmr", "games_overall", "winrate_overall",
                                "win_casual_razorcorp", "lose_ranked_overall", "winrate_overall_dawnlight"}) {
            GameObject* o = GameObject::Create(key);
            o->AddComponent<kyx::Text>();
            o->AddComponent<kyx::Image>();
            auto* binder = o->AddComponent<kyx::GetDataToUI>();
            binder->dataToGet = key;
            profileBinders.push_back(binder);
        }
    }

    void Achievements() {
        achievements->CleanAchievements();
        achievements->achievements.assign(2, kyx::Achievement{});
        achievements->achievements[0].ID = "A1";
        achievements->achievements[0].targetCounter = 10;
        achievements->achievements[1].ID = "A2";
        achievements->achievements[1].targetCounter = 1;
    }
};

Screens& Objects() {
    static Screens* screens = new Screens();
    return *screens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Screens& s = Objects();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using kyx::JsonHelper;

    if (auto profile = kyx::ProfileFromAnswer(text)) {
        kyx::DefaultBackgroundOf(*profile);
        kyx::GetDataToUI::LevelTitleOf(profile->level);
        for (kyx::GetDataToUI* binder : s.profileBinders) binder->UpdateProfile(*profile);
    }

    kyx::NewsSection::ReadNews(text);
    if (auto announcements = kyx::AnnouncementManager::ReadAnnouncements(text))
        for (const kyx::KYX_Announcement& a : *announcements)
            kyx::AnnouncementManager::ImportanceColor(a.importance);

    if (auto rows = JsonHelper::getJsonArray<kyx::LeaderboardPanelDB>(text))
        for (const kyx::LeaderboardPanelDB& row : *rows) kyx::PlayerData::GetRankString(row.mmr);
    JsonHelper::getJsonArray<kyx::GenericReward>(text);

    // Missions: the list into rows, then each row's mission accepted once more by the server.
    if (auto missions = kyx::MissionsManager::ReadMissions(text)) {
        s.hub->localPlayer.common_currency = s.hub->localPlayer.premium_currency =
            s.hub->localPlayer.packages = 0;
        s.missions->TakeMissions(std::move(*missions));
        const auto rows = s.missions->missionsItems;
        for (kyx::MissionsItem* row : rows)
            s.missions->TakeProgressAnswer(10, row->relatedMision.mision_code);
    }
    if (auto code = kyx::MissionsManager::ProgressCodeOf(text))
        s.missions->TakeProgressAnswer(*code, "M_WIN1");

    if (auto progress = JsonHelper::getJsonArray<kyx::AchievementDB>(text)) {
        s.Achievements();
        s.achievements->TakeProgress(*progress);
    }

    // The history's list: each element a record's metadata, seen by Ann.
    if (auto list = JsonHelper::getJsonArray<nlohmann::json>(text, 100, "Match history"))
        for (const nlohmann::json& element : *list)
            if (auto metadata = kyx::RecordMetadata::FromJson(element.dump()))
                kyx::MatchHistoryEntryOf(*metadata, 0, "Ann");

    // Destroyed rows and dialogs go at the end of a frame.
    s.engine.RunFrames(1);
    return 0;
}
