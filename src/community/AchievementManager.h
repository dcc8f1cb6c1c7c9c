#pragma once
// The achievements, counted on the client: triggers raised by the match and the server link count
// the achievements that listen to them; one that reaches its target unlocks once, is saved to the
// backend and shows its banner, and counts into its family. Counters start again at their reset
// moment and, for those that keep nothing, at every scene load. Nothing counts in a replay.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/services/localization/Achievement.h"

namespace kyx {

// A family of achievements: unlocked with its last member.
struct AchievementFamily {
    std::string name;
    bool unlocked = false;
    int counter = 0;
    int targetCounter = 0;
    std::vector<int> achievementsRelated;  // indices into the manager's achievements, table order
    std::string icon;

    // Links the members naming this family; logs a family without any.
    void LookForChilds(std::vector<Achievement>& achievements, int ownIndex);
    // The position of the first locked member (the member count when all are unlocked).
    int GetActualAchievementPos(const std::vector<Achievement>& achievements) const;
    // Counts one unlocked member; true when this call unlocked the family.
    bool ChildAchievementUnlocked();
};

// One entry of the progress answer.
struct AchievementDB {
    std::string username;
    std::string achievement_code;
    std::string progress_counter;
    std::string name;
};
void to_json(nlohmann::json& j, const AchievementDB& record);
void from_json(const nlohmann::json& j, AchievementDB& record);

class AchievementManager : public Component {
  public:
    static constexpr const char* kTableFile = "achievements.json";
    static constexpr const char* kEndTurn = "End Turn";
    static constexpr const char* kEndGame = "End Game";

    std::vector<Achievement> achievements;
    std::vector<AchievementFamily> achievementsFamily;
    int auxValue = 0;

    // Reads the table; a refused file or entry is logged (an entry alone), the rest loads.
    bool LoadTable(const std::string& path);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateAchievement(const std::string& trigger, int amount);
    void LoadAllAchievementsData();
    // Applies stored progress: unlocks without a save, a banner or a family count.
    void TakeProgress(const std::vector<AchievementDB>& progress);
    void CleanAchievements();
    void ClearCounters(const std::string& resetText);
    void UpdateFamily(const std::string& familyName);
    void SetLocalizedvalues();
    // Every achievement that keeps nothing starts again (a scene was loaded).
    void ResetUnsavedCounters();
    // The achievement window.
    void OpenPanel();
    void ClosePanel();
    void ForgetWindow(const class AchievementWindow* window) {
        if (window_ == window) window_ = nullptr;
    }

  private:
    // Counts on a locked achievement; true when this call unlocked it.
    bool CounterUp(Achievement& achievement, int amount);
    Sequence SaveToDBIE(std::string id, int counter);
    Sequence LoadAllAchievementsDataIE();
    bool started_ = false;
    class AchievementWindow* window_ = nullptr;
    int sceneListener_ = -1, endTurnListener_ = -1, endGameListener_ = -1, languageSubscription_ = -1;
};

}  // namespace kyx
