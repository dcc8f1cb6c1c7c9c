#pragma once
// The missions the backend assigned: loaded after login, listed while unfinished, counted from the
// match's in-match events (each matching event posts one unit, the row advances when the backend
// accepts it), paid into the local player's currencies when they complete, and loaded again at the
// daily reset.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

class CommunityCard;
enum class TypeOfMatch : int;
enum class GameResults : int;

namespace kyx {

class LocalizedText;
class Text;
class RectTransform;
class MissionsManager;

struct KyxMission {
    std::string name;
    int id = 0;
    std::string mision_code;
    std::string rule;
    std::string reward_type;
    int reward = 0;
    int progress_counter = 0;
    int target = 0;
    std::string term;
    std::string day;
    std::string trigger;
    std::string server_time;
    int in_one_match = 0;
    bool completed = false;
};
void to_json(nlohmann::json& j, const KyxMission& record);
void from_json(const nlohmann::json& j, KyxMission& record);

// One listed mission: its progress, bar and reward.
class MissionsItem : public Component {
  public:
    static constexpr float kBarWidth = 1320;

    KyxMission relatedMision;
    Text* missionTitle = nullptr;
    Text* missionType = nullptr;
    Text* missionRule = nullptr;
    Text* fillTxt = nullptr;
    RectTransform* fillBar = nullptr;
    Text* rewardTxt = nullptr;
    float lastFillBarX = 0, fillBarTargetX = 0, t = 1;
    bool showingPanel = false;
    MissionsManager* manager = nullptr;

    void InitializeMission(const KyxMission& mission);
    // The title, rule and kind of the mission kept.
    void ShowTexts();
    void UpdateProgress();
    void GiveMissionReward();
    void UpdateProgressUI();
    void IncrementMissionCounter();
    void ResetMissionCounter();
    void Update() override;
};

class MissionsManager : public Singleton<MissionsManager> {
  public:
    // Daily and weekly tasks are a short list: more than twice what a backend assigns, never a
    // list whose rows and progress posts could stall a match.
    static constexpr size_t kListedMissions = 20;

    std::vector<KyxMission> missions;
    std::vector<MissionsItem*> missionsItems;
    LocalizedText* missionsTimerLeft = nullptr;
    GameObject* panelSide = nullptr;  // shown while open
    GameObject* missionsPivot = nullptr;
    std::function<MissionsItem*(GameObject* pivot)> missionObj;
    GameObject* noMoreMissionsUI = nullptr;
    // The completion pop-up: title, description, reward type and amount.
    std::function<void(const std::string&, const std::string&, const std::string&, int)> missionCompleted;
    double remainingTime = 0;
    bool checkRemainingTime = false;
    bool hasNotifications = false;
    int hoursLeft = 0, minutesLeft = 0, secondsLeft = 0;
    std::vector<CommunityCard*> alreadyMovedCommunity;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void LoadMissions();
    // A successful load's answer.
    void TakeMissions(std::vector<KyxMission> answer);
    // The assigned missions' answer, its first kListedMissions; none when it is not a list of them.
    static std::optional<std::vector<KyxMission>> ReadMissions(std::string_view answer);
    // The code of a progress answer {"response": {"code": ...}}; none without one.
    static std::optional<int> ProgressCodeOf(std::string_view answer);
    void SuscribeToEvent();
    void UnsuscribeToEvent();
    void PostProgress(int postValue, const std::string& missionCode);
    // A progress answer: codes 5 and 10 advance every row of that mission by one.
    void TakeProgressAnswer(int code, const std::string& missionCode);
    void OpenPanelSide();
    void ClosePanelSide();
    void SetNotificationOn() { hasNotifications = true; }
    void SetNotificationOff() { hasNotifications = false; }
    void RemoveMission(MissionsItem* item);
    void CheckNoMoreMissionsUI();
    static std::string GetRule(std::string rule);
    // Seconds from the server time's time of day to the next midnight, or a negative on a bad text.
    static double SecondsToMidnight(const std::string& serverTime);

  private:
    Sequence LoadMissionsIE();
    Sequence PostProgressIE(int postValue, std::string missionCode);
    void Count(const std::string& trigger);
    void EndMatch(TypeOfMatch kind, GameResults result);
    void ShowTimeLeft();
    // The missions' names, rules and kinds in the language loaded last.
    void ShowInLanguage();
    std::vector<int> handlers_;
    bool subscribed_ = false;
    std::map<std::string, std::string> serverRules_;  // by mission code, as the server wrote them
    int languageSubscription_ = -1;
};

}  // namespace kyx
