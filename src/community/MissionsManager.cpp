/*
 * Fetches the player's missions, shows the unfinished ones as rows and reports progress from match
 * events to the backend. LoadMissions leads through ReadMissions to TakeMissions, which rebuilds
 * the rows. SuscribeToEvent ties match events to Count, which only posts; a row's counter moves
 * when the answer comes back through TakeProgressAnswer. A row that reaches its target pays the
 * reward and calls RemoveMission, which loads the list again. Rows can therefore go in the middle
 * of a loop, and each row works on its own copy of the mission.
 */
#include "src/community/MissionsManager.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Time.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/community/NotificationManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/MatchTypes.h"
#include "src/services/JsonHelper.h"
#include "src/services/JsonRecord.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

KYX_JSON_RECORD(KyxMission, name, id, mision_code, rule, reward_type, reward, progress_counter, target, term,
                day, trigger, server_time, in_one_match, completed)

namespace {

std::string MissionText(const std::string& key) {
    return LocalizationManager::instance ? LocalizationManager::instance->GetMissionsText(key) : key;
}

std::string LocalName() {
    return PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
}

// Slow at both ends: 0 gives 0, 0.25 gives 0.0625, 0.5 gives 0.5 and 1 gives 1, so the bar ends
// exactly at its target.
float EaseInOutCubic(float x) {
    return x < 0.5f ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3.f) / 2;
}

void SetWidth(RectTransform* bar, float width) {
    if (bar) bar->sizeDelta.x = width;
}

}  // namespace

// ---- MissionsItem

void MissionsItem::InitializeMission(const KyxMission& mission) {
    relatedMision = mission;
    ShowTexts();
    // Clamps the counter first, so that the width below comes from a value within range.
    // TakeMissions makes rows only for counters under their target, so with a target above 0 the
    // completion branch is not taken here.
    UpdateProgress();
    if (rewardTxt) rewardTxt->text = std::to_string(mission.reward);
    const KyxMission& m = relatedMision;
    fillBarTargetX =
        m.target > 0 ? static_cast<float>(m.progress_counter) / static_cast<float>(m.target) * kBarWidth : 0;
    // Width and target are set equal and t to 1, so a new row shows its progress at once and
    // Update has nothing to animate. At 3 of 5 the bar has 0.6 of kBarWidth.
    SetWidth(fillBar, fillBarTargetX);
    lastFillBarX = fillBarTargetX;
    t = 1;
}

void MissionsItem::ShowTexts() {
    if (missionTitle) missionTitle->SetPlainText(relatedMision.name);
    if (missionRule) missionRule->SetPlainText(relatedMision.rule);
    if (missionType)
        missionType->text =
            Localized(relatedMision.term == "W" ? "loc_tit_missions_weekly" : "loc_tit_missions_daily");
}

void MissionsItem::UpdateProgress() {
    KyxMission& m = relatedMision;
    // Keeps the reward from being paid twice for one row.
    if (m.completed) return;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With a target of 5, a counter of 7 becomes 5 and one of -1 becomes 0.
    m.progress_counter = std::clamp(m.progress_counter, 0, std::max(0, m.target));
    if (fillTxt) fillTxt->text = std::to_string(m.progress_counter) + "/" + std::to_string(m.target);
    fillBarTargetX =
        m.target > 0 ? static_cast<float>(m.progress_counter) / static_cast<float>(m.target) * kBarWidth : 0;
    if (showingPanel) UpdateProgressUI();
    if (m.progress_counter < m.target) return;
    // Set before the reward and the callbacks, so a call back into this method ends at the check
    // above.
    m.completed = true;
    if (!showingPanel && manager) manager->SetNotificationOn();
    GiveMissionReward();
    if (manager && manager->missionCompleted)
        manager->missionCompleted(m.name, m.rule, m.reward_type, m.reward);
    // Has to stay last, because it destroys this row's object.
    if (manager) manager->RemoveMission(this);
}

void MissionsItem::GiveMissionReward() {
    // Adds to the local balance only; nothing is sent from here. A reward type outside the three
    // adds nothing, but the shown numbers are still refreshed.
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    const KyxMission& m = relatedMision;
    if (m.reward_type == "DNA")
        hub->localPlayer.premium_currency += m.reward;
    else if (m.reward_type == "Credits")
        hub->localPlayer.common_currency += m.reward;
    else if (m.reward_type == "Carbon")
        hub->localPlayer.packages += m.reward;
    hub->UpdateDynamicsTxt();
}

void MissionsItem::UpdateProgressUI() {
    // Starts from the width now on screen, so a change during a running animation continues
    // without a jump. Without a bar, start and target are the same.
    lastFillBarX = fillBar ? fillBar->sizeDelta.x : fillBarTargetX;
    t = 0;
}

void MissionsItem::IncrementMissionCounter() {
    ++relatedMision.progress_counter;
    UpdateProgress();
}

void MissionsItem::ResetMissionCounter() {
    relatedMision.progress_counter = 0;
    UpdateProgress();
}

void MissionsItem::Update() {
    if (t >= 1) return;
    // Half a unit per second makes the animation last 2 seconds; the min lets the last step land
    // on 1 exactly.
    t = std::min(1.f, t + static_cast<float>(Time::deltaTime()) * 0.5f);
    SetWidth(fillBar, lastFillBarX + (fillBarTargetX - lastFillBarX) * EaseInOutCubic(t));
}

// ---- MissionsManager

void MissionsManager::Awake() {
    SingletonAwake();
    if (LocalizationManager* texts = LocalizationManager::Instance())
        languageSubscription_ = texts->OnLoadLocalization.Subscribe([this] { ShowInLanguage(); });
}

void MissionsManager::OnDestroy() {
    if (LocalizationManager* texts = LocalizationManager::instance; texts && languageSubscription_ >= 0)
        texts->OnLoadLocalization.Unsubscribe(languageSubscription_);
    // The handlers capture this, so they must be off the events before the object goes.
    UnsuscribeToEvent();
    if (instance == this) instance = nullptr;
}

void MissionsManager::LoadMissions() {
    StartSequence(LoadMissionsIE());
}

Sequence MissionsManager::LoadMissionsIE() {
    auto request = WebRequest::Get(BackendRequests::Url("misions/assigned/", LocalName()));
    co_await request->Send();
    // A failed request and an unreadable answer both end as nullopt: the player is notified and
    // the rows already shown stay.
    auto answer =
        BackendRequests::Failed(*request, "Missions") ? std::nullopt : ReadMissions(request->text());
    if (answer)
        TakeMissions(std::move(*answer));
    else
        NotificationManager::Notify(BackendRequests::CouldNotLoad("loc_not_notifyarea_missionsError",
                                                                  BackendRequests::FaultOf(*request)));
    SetNotificationOn();
    CheckNoMoreMissionsUI();
}

std::optional<std::vector<KyxMission>> MissionsManager::ReadMissions(std::string_view answer) {
    return JsonHelper::getJsonArray<KyxMission>(answer, kListedMissions, "Missions");
}

// Gives 10 for an answer whose response object holds the code 10. An answer of another shape, or a
// code that CheckedGet rejects, gives nullopt.
std::optional<int> MissionsManager::ProgressCodeOf(std::string_view answer) {
    std::string refused;
    const auto j = ParseOutsideJson(answer, refused);
    if (!j.is_object()) return std::nullopt;
    const auto response = j.find("response");
    if (response == j.end() || !response->is_object()) return std::nullopt;
    const auto code = response->find("code");
    if (code == response->end()) return std::nullopt;
    try {
        return CheckedGet<int>(*code, "code");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void MissionsManager::TakeMissions(std::vector<KyxMission> answer) {
    for (MissionsItem* item : missionsItems) GameObject::Destroy(&item->gameObject());
    missionsItems.clear();
    missions = std::move(answer);
    serverRules_.clear();
    for (KyxMission& m : missions) {
        // The untranslated rule is kept before m.rule is overwritten, because the phrases GetRule
        // looks for may be gone once translated; ShowInLanguage starts from it again.
        serverRules_[m.mision_code] = m.rule;
        m.name = MissionText(m.mision_code);
        m.rule = GetRule(m.rule);
    }
    if (!missions.empty()) {
        // The first mission's server time stands for the whole list. An unreadable one gives -1
        // and leaves the timer fields untouched.
        const double seconds = SecondsToMidnight(missions.front().server_time);
        if (seconds >= 0) {
            remainingTime = seconds;
            checkRemainingTime = true;
        } else {
            Debug::LogWarning("Missions: the server time is not a date and time; the day timer does not run");
        }
    }
    for (KyxMission& m : missions) {
        // Finished missions stay in missions but get no row.
        m.completed = m.progress_counter >= m.target;
        if (m.completed || !missionObj) continue;
        MissionsItem* item = missionObj(missionsPivot);
        if (!item) continue;
        // Comes before InitializeMission, because UpdateProgress turns to the manager when a
        // mission completes.
        item->manager = this;
        item->InitializeMission(m);
        missionsItems.push_back(item);
    }
    SetNotificationOn();
    CheckNoMoreMissionsUI();
}

void MissionsManager::ShowInLanguage() {
    // Rows hold copies, so the list and the rows are both translated. Counters and bars are left
    // alone, and no request is made.
    auto localize = [this](KyxMission& m) {
        m.name = MissionText(m.mision_code);
        if (auto rule = serverRules_.find(m.mision_code); rule != serverRules_.end())
            m.rule = GetRule(rule->second);
    };
    for (KyxMission& m : missions) localize(m);
    for (MissionsItem* item : missionsItems) {
        localize(item->relatedMision);
        item->ShowTexts();
    }
}

// Gives the seconds left in the server's day, or -1 for text that does not fit. 21:30:00 is 77400
// seconds into the day, so 86400 - 77400 = 9000 are left; 00:00:00 gives the full 86400.
double MissionsManager::SecondsToMidnight(const std::string& serverTime) {
    // "YYYY-MM-DD HH:MM:SS" (or with "T"); only the time of day counts.
    static const std::regex kDateTime(R"(^\s*\d{4}-\d{2}-\d{2}[ T](\d{2}):(\d{2}):(\d{2})(\.\d+)?Z?\s*$)");
    std::smatch m;
    if (!std::regex_match(serverTime, m, kDateTime)) return -1;
    const int h = std::stoi(m[1]), min = std::stoi(m[2]), s = std::stoi(m[3]);
    // The pattern accepts any two digits, so 24:00:00 or 12:75:00 is caught here.
    if (h > 23 || min > 59 || s > 59) return -1;
    return 24 * 3600.0 - (h * 3600 + min * 60 + s);
}

void MissionsManager::Update() {
    if (checkRemainingTime) {
        remainingTime -= Time::deltaTime();
        // Waits 5 seconds past midnight before loading the new list. The flag goes off first, or
        // each further frame would send another request; TakeMissions sets it again when a
        // readable time arrives.
        if (remainingTime <= -5) {
            checkRemainingTime = false;
            LoadMissions();
        }
        // Holds the display at 0 during those 5 seconds. 9000 left gives 2 hours, 30 minutes and 0
        // seconds.
        const double left = std::max(0.0, remainingTime);
        hoursLeft = static_cast<int>(left / 3600);
        minutesLeft = static_cast<int>((left - hoursLeft * 3600) / 60);
        secondsLeft = static_cast<int>(left - hoursLeft * 3600 - minutesLeft * 60);
    }
    // Under a minute the text is renewed each frame; longer times are written by ShowTimeLeft.
    if (hoursLeft == 0 && minutesLeft == 0 && missionsTimerLeft)
        missionsTimerLeft->AssignText(std::to_string(secondsLeft) + " " + Localized("loc_tit_missions_sec"));
}

// Shows the largest unit that is not 0, rounded down: 2 hours 30 minutes reads as 2 hours.
void MissionsManager::ShowTimeLeft() {
    if (!missionsTimerLeft) return;
    if (hoursLeft > 0)
        missionsTimerLeft->AssignText(std::to_string(hoursLeft) + " " + Localized("loc_tit_missions_hour"));
    else if (minutesLeft > 0)
        missionsTimerLeft->AssignText(std::to_string(minutesLeft) + " " + Localized("loc_tit_missions_min"));
    else
        missionsTimerLeft->AssignText(std::to_string(secondsLeft) + " " + Localized("loc_tit_missions_sec"));
}

void MissionsManager::OpenPanelSide() {
    if (panelSide) panelSide->SetActive(true);
    hasNotifications = false;
    for (MissionsItem* item : missionsItems) {
        // While the panel is closed UpdateProgress moves only the target, so the bar now runs from
        // its old width to the progress made meanwhile.
        item->UpdateProgressUI();
        item->showingPanel = true;
    }
    ShowTimeLeft();
}

void MissionsManager::ClosePanelSide() {
    if (panelSide) panelSide->SetActive(false);
    for (MissionsItem* item : missionsItems) item->showingPanel = false;
}

void MissionsManager::RemoveMission(MissionsItem* item) {
    auto it = std::find(missionsItems.begin(), missionsItems.end(), item);
    if (it == missionsItems.end()) return;
    missionsItems.erase(it);
    GameObject::Destroy(&item->gameObject());
    LoadMissions();
    // The load answers later, so the notice is updated right away for the rows that remain.
    CheckNoMoreMissionsUI();
}

void MissionsManager::CheckNoMoreMissionsUI() {
    if (noMoreMissionsUI) noMoreMissionsUI->SetActive(missionsItems.empty());
}

// Translates a rule phrase by phrase and leaves numbers and unknown words as they are. Matching is
// case-sensitive and follows the table's order: matches comes before match, or the end of the
// longer word would be left behind the shorter one's translation.
std::string MissionsManager::GetRule(std::string rule) {
    // Longer phrases first, so that none is cut into by a shorter one it contains.
    static const std::pair<const char*, const char*> kPhrases[] = {
        {"Win", "mission_win"},
        {"PVP Matches", "mission_pvp"},
        {"AI Matches", "mission_ai"},
        {"cards in 1 match", "mission_cards1"},
        {"special cards", "mission_special"},
        {"Round Effects", "mission_re"},
        {"Lasting Effects in 1 match", "mission_le1"},
        {"Lasting Effects", "mission_le"},
        {"cards not including Allies", "mission_notallies"},
        {"Change the value of", "mission_change"},
        {"different cards", "mission_different"},
        {"Move", "mission_move"},
        {"Kill", "mission_kill"},
        {"Freeze", "mission_freeze"},
        {"Protect", "mission_protect"},
        {"Play", "mission_play"},
        {"Place", "mission_place"},
        {"Remove", "mission_remove"},
        {"Restore", "mission_restore"},
        {"Swap", "mission_swap"},
        {"cards", "mission_cards"},
        {"matches", "mission_matches"},
        {"match", "mission_match"},
    };
    for (const auto& [phrase, key] : kPhrases) {
        const std::string text = MissionText(key);
        const std::string from = phrase;
        // The search goes on behind the inserted text. A translation that contains its own phrase,
        // such as Win for Win, would otherwise be found again without end.
        for (size_t at = rule.find(from); at != std::string::npos; at = rule.find(from, at + text.size())) {
            rule.replace(at, from.size(), text);
        }
    }
    return rule;
}

// ---- Counting

void MissionsManager::Count(const std::string& trigger) {
    // Posted by code: a row may go while its posts are under way.
    std::vector<std::string> codes;
    for (MissionsItem* item : missionsItems)
        if (item->relatedMision.trigger == trigger) codes.push_back(item->relatedMision.mision_code);
    for (const std::string& code : codes) PostProgress(1, code);
}

void MissionsManager::SuscribeToEvent() {
    // Drops an earlier subscription first, so a second call does not count each event twice.
    UnsuscribeToEvent();
    alreadyMovedCommunity.clear();
    subscribed_ = true;
    // Builds a handler for events whose first argument tells whether it is the local player's
    // turn. The auto&&... takes whatever else the event passes, so one lambda serves differing
    // signatures.
    auto local = [this](const char* trigger) {
        return [this, trigger](bool localTurn, auto&&...) {
            if (localTurn) Count(trigger);
        };
    };
    // The order matters: UnsuscribeToEvent takes the handles by position, so a new event needs its
    // Add and its Remove at the same place in both lists.
    handlers_ = {
        InGameEvents::_StartMatch.Add([this](TypeOfMatch kind) {
            if (kind == TypeOfMatch::casual || kind == TypeOfMatch::ranked) Count("play_pvp");
            if (kind == TypeOfMatch::AI) Count("play_ai");
        }),
        InGameEvents::_EndMatch.Add([this](TypeOfMatch kind, GameResults result) { EndMatch(kind, result); }),
        InGameEvents::_ReviveCard.Add(local("restore")),
        InGameEvents::_KillCommCard.Add(local("kill")),
        InGameEvents::_ChangeCardValue.Add(local("change")),
        InGameEvents::_SwapCommCard.Add(local("swap")),
        InGameEvents::_FreezeCommCard.Add(local("freeze")),
        InGameEvents::_ProtectCommCard.Add(local("protect")),
        InGameEvents::_RemoveSpecialCard.Add(local("remove")),
        InGameEvents::_MoveCard.Add([this](bool localTurn, CommunityCard* card, int, int) {
            if (!localTurn || !card) return;
            // A card counts once per subscription however often it moves; the pointer is only
            // compared.
            if (std::find(alreadyMovedCommunity.begin(), alreadyMovedCommunity.end(), card) !=
                alreadyMovedCommunity.end())
                return;
            alreadyMovedCommunity.push_back(card);
            Count("move");
        }),
        InGameEvents::_PlaceRoundEffectCard.Add(local("place_roundEffect")),
        InGameEvents::_PlaceLastingEffectCard.Add(local("place_lastingEffect")),
    };
}

void MissionsManager::UnsuscribeToEvent() {
    if (!subscribed_) return;
    subscribed_ = false;
    // Walks through the handles in the order in which SuscribeToEvent stored them.
    size_t i = 0;
    InGameEvents::_StartMatch.Remove(handlers_[i++]);
    InGameEvents::_EndMatch.Remove(handlers_[i++]);
    InGameEvents::_ReviveCard.Remove(handlers_[i++]);
    InGameEvents::_KillCommCard.Remove(handlers_[i++]);
    InGameEvents::_ChangeCardValue.Remove(handlers_[i++]);
    InGameEvents::_SwapCommCard.Remove(handlers_[i++]);
    InGameEvents::_FreezeCommCard.Remove(handlers_[i++]);
    InGameEvents::_ProtectCommCard.Remove(handlers_[i++]);
    InGameEvents::_RemoveSpecialCard.Remove(handlers_[i++]);
    InGameEvents::_MoveCard.Remove(handlers_[i++]);
    InGameEvents::_PlaceRoundEffectCard.Remove(handlers_[i++]);
    InGameEvents::_PlaceLastingEffectCard.Remove(handlers_[i++]);
    handlers_.clear();
}

void MissionsManager::EndMatch(TypeOfMatch kind, GameResults result) {
    if (kind == TypeOfMatch::record) return;
    const bool won = result == GameResults::Victory || result == GameResults::TimeVictory ||
                     result == GameResults::SurrenderVictory;
    const bool pvp = kind == TypeOfMatch::casual || kind == TypeOfMatch::ranked;
    // Rows may go while this runs (a reset completes nothing, but a post's answer may come later).
    const std::vector<MissionsItem*> rows = missionsItems;
    for (MissionsItem* item : rows) {
        const KyxMission& m = item->relatedMision;
        // win_match counts in all kinds that get here, so a won friend match counts for it but not
        // for win_pvp.
        const bool counts = m.trigger == "win_match" || (m.trigger == "win_pvp" && pvp) ||
                            (m.trigger == "win_ai" && kind == TypeOfMatch::AI);
        if (counts && won) PostProgress(1, m.mision_code);
        // An unfinished mission that must be met within one match starts over: 3 of 5 at the end
        // goes back to 0, without a post.
        if (m.in_one_match == 1) {
            if (m.completed)
                PostProgress(m.target, m.mision_code);
            else
                item->ResetMissionCounter();
        }
    }
}

void MissionsManager::PostProgress(int postValue, const std::string& missionCode) {
    StartSequence(PostProgressIE(postValue, missionCode));
}

// missionCode is taken by value, because the sequence outlives the call and the caller's string
// may be gone after the wait.
Sequence MissionsManager::PostProgressIE(int postValue, std::string missionCode) {
    const std::string value = std::to_string(postValue);
    // The code is percent-encoded to stay one path segment even if it holds a slash. The value
    // goes out twice, in the path and as the body.
    auto request = WebRequest::PostRaw(BackendRequests::Url("misions/", LocalName()) + "/" +
                                           PercentEncodePathSegment(missionCode) + "/" + value,
                                       value, "text/plain");
    co_await request->Send();
    // After a failed post the row keeps its counter, and nothing is sent again from here.
    if (BackendRequests::Failed(*request, "Mission progress")) co_return;
    Debug::Log(request->text());
    const std::optional<int> code = ProgressCodeOf(request->text());
    if (!code) {
        Debug::LogWarning("Mission progress: the answer holds no response code");
        co_return;
    }
    TakeProgressAnswer(*code, missionCode);
}

void MissionsManager::TakeProgressAnswer(int code, const std::string& missionCode) {
    Debug::Log("Response Code: " + std::to_string(code));
    // Other codes leave the rows as they are.
    if (code != 10 && code != 5) return;
    // Counting can complete a row and so remove it from missionsItems, which would upset a loop
    // over that list; the loop uses a copy and counts only on rows still listed.
    const std::vector<MissionsItem*> rows = missionsItems;
    for (MissionsItem* item : rows)
        if (item->relatedMision.mision_code == missionCode &&
            std::find(missionsItems.begin(), missionsItems.end(), item) != missionsItems.end())
            item->IncrementMissionCounter();
}

}  // namespace kyx
