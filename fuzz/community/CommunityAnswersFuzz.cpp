// The community screens' backend answers: the profile, the news and announcements, leaderboard
// rows, pending rewards, the missions with their progress answers, achievement progress and the
// match history's record list. Each must map onto its records or be refused, and what the screen
// then works out of them (statistics texts, the default background, the day timer, the rows and
// rewards of missions, achievement counters, the history's entries) must finish, never crash.
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Graphic.h"
#include "fuzz/community/ScreenAnswers.h"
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
using kyx::JsonHelper;

// The objects the screens' work needs, made once.
struct Screens : kyx::fuzz::ScreenObjects {
    kyx::MissionsManager* missions = nullptr;
    kyx::AchievementManager* achievements = nullptr;
    std::vector<kyx::GetDataToUI*> profileBinders;

    Screens() {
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

const kyx::fuzz::AnswerStep<Screens> kAnswers[] = {
    [](Screens& s, std::string_view text) {
        if (auto profile = kyx::ProfileFromAnswer(text)) {
            kyx::DefaultBackgroundOf(*profile);
            kyx::GetDataToUI::LevelTitleOf(profile->level);
            for (kyx::GetDataToUI* binder : s.profileBinders) binder->UpdateProfile(*profile);
        }
    },
    [](Screens&, std::string_view text) { kyx::NewsSection::ReadNews(text); },
    [](Screens&, std::string_view text) {
        if (auto announcements = kyx::AnnouncementManager::ReadAnnouncements(text))
            for (const kyx::KYX_Announcement& a : *announcements)
                kyx::AnnouncementManager::ImportanceColor(a.importance);
    },
    [](Screens&, std::string_view text) {
        if (auto rows = JsonHelper::getJsonArray<kyx::LeaderboardPanelDB>(text))
            for (const kyx::LeaderboardPanelDB& row : *rows) kyx::PlayerData::GetRankString(row.mmr);
    },
    [](Screens&, std::string_view text) { JsonHelper::getJsonArray<kyx::GenericReward>(text); },
    // Missions: the list into rows, then each row's mission accepted once more by the server.
    [](Screens& s, std::string_view text) {
        if (auto missions = kyx::MissionsManager::ReadMissions(text)) {
            s.hub->localPlayer.common_currency = s.hub->localPlayer.premium_currency =
                s.hub->localPlayer.packages = 0;
            s.missions->TakeMissions(std::move(*missions));
            const auto rows = s.missions->missionsItems;
            for (kyx::MissionsItem* row : rows)
                s.missions->TakeProgressAnswer(10, row->relatedMision.mision_code);
        }
    },
    [](Screens& s, std::string_view text) {
        if (auto code = kyx::MissionsManager::ProgressCodeOf(text))
            s.missions->TakeProgressAnswer(*code, "M_WIN1");
    },
    [](Screens& s, std::string_view text) {
        if (auto progress = JsonHelper::getJsonArray<kyx::AchievementDB>(text)) {
            s.Achievements();
            s.achievements->TakeProgress(*progress);
        }
    },
    // The history's list: each element a record's metadata, seen by Ann.
    [](Screens&, std::string_view text) {
        if (auto list = JsonHelper::getJsonArray<nlohmann::json>(text, 100, "Match history"))
            for (const nlohmann::json& element : *list)
                if (auto metadata = kyx::RecordMetadata::FromJson(element.dump()))
                    kyx::MatchHistoryEntryOf(*metadata, 0, "Ann");
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return kyx::fuzz::FeedAnswers(kAnswers, data, size);
}
