/*
 * Reads a JSON table into achievements and families joined by index, then moves their counters as
 * triggers arrive. Start links the families before anything follows achievementsRelated or parent,
 * and OnEnable hooks the scene, turn and game events whose handlers zero counters. A trigger runs
 * from UpdateAchievement through CounterUp, which also starts the save and the banner, to
 * UpdateFamily. Stored progress takes a separate path, from LoadAllAchievementsData to
 * TakeProgress, and lands in the same counters.
 */
#include "src/community/AchievementManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "src/community/AchievementWindow.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/account/PlayerDataLoads.h"
#include "src/community/NotificationManager.h"
#include "src/match/GameManager.h"
#include "src/services/JsonHelper.h"
#include "src/services/JsonRecord.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

KYX_JSON_RECORD(AchievementDB, username, achievement_code, progress_counter, name)

namespace {

bool Replaying() {
    return PlayerData::OnRecordMatch();
}

std::string LocalName() {
    return PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
}

// One achievement of the table, or why not.
std::optional<Achievement> ReadAchievement(const nlohmann::json& j, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    Achievement a;
    // A missing key passes only when the field is optional, and out then keeps its default. A
    // value of the wrong kind fails even for an optional field.
    auto text = [&](const char* key, std::string& out, bool required) {
        auto it = j.find(key);
        if (it == j.end()) return !required;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // A missing number passes and leaves the default in place, so an absent targetCounter is
    // judged by that default in the check below. A value written as 2.0 is refused, because the
    // parser holds it as a float.
    auto integer = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    // The chain stops at the first failure, so why names one cause only. An ID passes on its
    // length: 01-07 has exactly the five characters needed.
    if (!text("ID", a.ID, true) || a.ID.size() < 5)
        why = "\"ID\" is not of the form KK-NN";
    else if (!text("trigger", a.trigger, true) || a.trigger.empty())
        why = "no \"trigger\"";
    else if (!integer("targetCounter", a.targetCounter) || a.targetCounter < 1)
        why = "\"targetCounter\" is not a positive count";
    else if (!text("family", a.family, false) || !text("iconName", a.iconName, false) ||
             !text("triggerToReset", a.triggerToReset, false) || !integer("score", a.score))
        why = "a field of the wrong kind";
    if (!why.empty()) return std::nullopt;
    // Unlike the fields above, a saveCounter of the wrong kind does not refuse the entry; the
    // default stays.
    if (auto it = j.find("saveCounter"); it != j.end() && it->is_boolean()) a.saveCounter = it->get<bool>();
    // The ID stands in as the name until the texts supply one. CounterUp relies on this: a name
    // still equal to the ID means no text was found.
    a.name = a.ID;
    return a;
}

}  // namespace

// ---- AchievementFamily

void AchievementFamily::LookForChilds(std::vector<Achievement>& achievements, int ownIndex) {
    // Must run once per family, because targetCounter is only added to and never set back here;
    // started_ in Start sees to that. Members at table positions 4, 5 and 9 give
    // achievementsRelated {4, 5, 9} and a targetCounter of 3. The stored indices hold only while
    // the achievements vector keeps its order.
    achievementsRelated.clear();
    for (size_t i = 0; i < achievements.size(); ++i)
        if (achievements[i].family == name) {
            ++targetCounter;
            achievementsRelated.push_back(static_cast<int>(i));
            achievements[i].parent = ownIndex;
        }
    if (achievementsRelated.empty()) Debug::LogError("Achievements not found with family: " + name);
}

// The result is a position within achievementsRelated, not an index into achievements. With
// members {4, 5, 9} and only 4 unlocked it returns 1, which stands for achievement 5. When all are
// unlocked it returns 3, which is past the end and must not be used as a subscript.
int AchievementFamily::GetActualAchievementPos(const std::vector<Achievement>& achievements) const {
    for (size_t i = 0; i < achievementsRelated.size(); ++i)
        if (!achievements[achievementsRelated[i]].unlocked) return static_cast<int>(i);
    return static_cast<int>(achievementsRelated.size());
}

// With a target of 3, the first two calls return false and the third unlocks. A further call would
// return true again, so UpdateFamily skips families already unlocked.
bool AchievementFamily::ChildAchievementUnlocked() {
    ++counter;
    Debug::Log("[Family Progress] " + name + " Progress: " + std::to_string(counter) + "/" +
               std::to_string(targetCounter));
    if (counter < targetCounter) return false;
    unlocked = true;
    return true;
}

// ---- AchievementManager

bool AchievementManager::LoadTable(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string where = "Achievements " + std::string(kTableFile);
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    // A file that did not open leaves the stream failed, and broken JSON comes back as a discarded
    // value because exceptions are switched off in the parse. Both are caught before the lists are
    // cleared, so a refused file leaves the previous table in place.
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("achievements") ||
        !j["achievements"].is_array()) {
        Debug::LogError(where + ": refused, not a table of achievements");
        return false;
    }
    achievements.clear();
    achievementsFamily.clear();
    const auto& list = j["achievements"];
    for (size_t i = 0; i < list.size(); ++i) {
        std::string why;
        if (auto a = ReadAchievement(list[i], why))
            achievements.push_back(std::move(*a));
        else
            Debug::LogError(where + ": entry " + std::to_string(i) + " refused: " + why);
    }
    if (auto it = j.find("families"); it != j.end() && it->is_array())
        for (const auto& f : *it) {
            if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) {
                Debug::LogError(where + ": a family without a name refused");
                continue;
            }
            AchievementFamily family;
            family.name = f["name"].get<std::string>();
            if (f.contains("icon") && f["icon"].is_string()) family.icon = f["icon"].get<std::string>();
            achievementsFamily.push_back(std::move(family));
        }
    return true;
}

void AchievementManager::Start() {
    if (started_) return;
    started_ = true;
    // A table that is already filled is kept. Loading has to come before the linking below, which
    // stores positions in the loaded list.
    if (achievements.empty()) LoadTable(PlayerData::dataFolder + "/" + kTableFile);
    for (size_t i = 0; i < achievementsFamily.size(); ++i)
        achievementsFamily[i].LookForChilds(achievements, static_cast<int>(i));
    SetLocalizedvalues();
    // The app starts this manager before the settings load the texts: the names follow each load.
    if (LocalizationManager* texts = LocalizationManager::Instance())
        languageSubscription_ = texts->OnLoadLocalization.Subscribe([this] { SetLocalizedvalues(); });
}

// The subscription's lambda holds this, so it must be gone before the manager is. The window is
// told as well, or its own OnDestroy would call back into a destroyed manager.
void AchievementManager::OnDestroy() {
    if (LocalizationManager* texts = LocalizationManager::instance; texts && languageSubscription_ >= 0)
        texts->OnLoadLocalization.Unsubscribe(languageSubscription_);
    languageSubscription_ = -1;
    if (window_) window_->ForgetManager();
}

void AchievementManager::OnEnable() {
    if (Engine* engine = Engine::Current())
        sceneListener_ =
            engine->AddSceneLoadedListener([this](const std::string&) { ResetUnsavedCounters(); });
    endTurnListener_ = GameManager::OnEndTurn.Add([this](bool) { ClearCounters(kEndTurn); });
    endGameListener_ = GameManager::OnEndGame.Add([this](GameResults) {
        if (!Replaying()) ClearCounters(kEndGame);
    });
}

// The listeners added in OnEnable capture this, so each is removed here. Setting the ids to -1
// marks them as no longer registered.
void AchievementManager::OnDisable() {
    if (Engine* engine = Engine::Current(); engine && sceneListener_ >= 0)
        engine->RemoveSceneLoadedListener(sceneListener_);
    GameManager::OnEndTurn.Remove(endTurnListener_);
    GameManager::OnEndGame.Remove(endGameListener_);
    sceneListener_ = endTurnListener_ = endGameListener_ = -1;
}

// One trigger can move several achievements at once. With amount 2, counters at 9 of 10 and 9 of
// 50 both become 11; the first unlocks and the second goes on counting.
void AchievementManager::UpdateAchievement(const std::string& trigger, int amount) {
    if (Replaying()) return;
    for (Achievement& a : achievements) {
        if (a.trigger != trigger || a.unlocked) continue;
        if (CounterUp(a, amount)) {
            Debug::Log("Achievement desbloqueado: " + a.name);
            UpdateFamily(a.family);
        }
    }
}

bool AchievementManager::CounterUp(Achievement& a, int amount) {
    a.counter += amount;
    // counterMax keeps the best count reached, even after ClearCounters sets counter back to 0.
    a.counterMax = std::max(a.counterMax, a.counter);
    if (a.counter < a.targetCounter) return false;
    // Set before the request starts, so triggers arriving while the save is under way skip this
    // achievement and cannot save it twice. The count sent may exceed the target: 9 plus 2 against
    // a target of 10 saves 11.
    a.unlocked = true;
    StartSequence(SaveToDBIE(a.ID, a.counter));
    if (NotificationManager::instance) {
        // A banner never shows a bare id: an achievement the texts do not name is a new one.
        if (LocalizationManager::instance) LocalizationManager::instance->GetAchievementText(a);
        const bool named = !a.name.empty() && a.name != a.ID;
        NotificationManager::instance->ShowAchievementUnlocked(
            named ? a.name : Localized("loc_txt_achievements_new"), named ? a.description : "",
            Resources::Load<Sprite>("Achievements/" + a.iconName));
    }
    return true;
}

// The id is taken by value because the sequence outlives the call that started it, and a reference
// might not last across the wait.
Sequence AchievementManager::SaveToDBIE(std::string id, int counter) {
    const std::string count = std::to_string(counter);
    auto request = WebRequest::PostRaw(
        BackendRequests::Url("achievement_progress/", LocalName()) + "/" + id + "/" + count, count,
        "application/x-www-form-urlencoded");
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Achievement save")) co_return;
    // PlayerData is looked up again because it may have gone while the request was waiting.
    if (PlayerData::instance) PlayerDataLoads::Of(*PlayerData::instance).GetPlayerStats();
}

void AchievementManager::UpdateFamily(const std::string& familyName) {
    // The order of the conditions matters: ChildAchievementUnlocked changes the family's counter,
    // so it comes last and runs only for a locked family of the right name.
    for (AchievementFamily& f : achievementsFamily)
        if (!f.unlocked && f.name == familyName && f.ChildAchievementUnlocked())
            Debug::Log("Family Achievement Unlocked!");
}

// Unlocked achievements keep their count, and counterMax is left alone. auxValue goes back to 0
// whichever reset text is given.
void AchievementManager::ClearCounters(const std::string& resetText) {
    for (Achievement& a : achievements)
        if (!a.unlocked && a.triggerToReset == resetText) a.counter = 0;
    auxValue = 0;
}

// This clears the counter of unlocked achievements too, unlike ClearCounters, but leaves unlocked
// and counterMax as they are.
void AchievementManager::ResetUnsavedCounters() {
    for (Achievement& a : achievements)
        if (!a.saveCounter) a.counter = 0;
}

void AchievementManager::SetLocalizedvalues() {
    if (!LocalizationManager::instance) return;
    for (Achievement& a : achievements) LocalizationManager::instance->GetAchievementText(a);
}

void AchievementManager::LoadAllAchievementsData() {
    StartSequence(LoadAllAchievementsDataIE());
}

// A failed request or an answer that does not parse leaves the counters untouched.
Sequence AchievementManager::LoadAllAchievementsDataIE() {
    auto request = WebRequest::Get(BackendRequests::Url("achievements_progress/", LocalName()));
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Achievements progress")) co_return;
    if (auto progress = JsonHelper::getJsonArray<AchievementDB>(request->text())) TakeProgress(*progress);
}

// Stored counts are added to what the counters already hold, so applying a stored 3 twice gives 6.
// CleanAchievements gives a start from zero.
void AchievementManager::TakeProgress(const std::vector<AchievementDB>& progress) {
    for (const AchievementDB& entry : progress) {
        // The whole text a number: "12abc" is not one.
        const std::string& text = entry.progress_counter;
        int value = 0;
        // Parsing must end exactly at the end of the text. "12" gives 12, while " 12", "+12" and a
        // number too large for an int are skipped with a warning.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            Debug::LogWarning("Achievements progress: a counter that is not a number is ignored");
            continue;
        }
        for (Achievement& a : achievements) {
            if (a.ID != entry.achievement_code) continue;
            // Entries of one achievement add up; their sum stays an int.
            a.counter = static_cast<int>(std::clamp<int64_t>(int64_t{a.counter} + value, INT_MIN, INT_MAX));
            a.counterMax = std::max(a.counterMax, a.counter);
            if (a.counter >= a.targetCounter) a.unlocked = true;
        }
    }
}

// The families keep their targetCounter and member lists, since the links made in Start still
// hold.
void AchievementManager::CleanAchievements() {
    for (Achievement& a : achievements) {
        a.counter = a.counterMax = 0;
        a.unlocked = false;
    }
    for (AchievementFamily& f : achievementsFamily) {
        f.counter = 0;
        f.unlocked = false;
    }
}

void AchievementManager::OpenPanel() {
    ClosePanel();
    // The table is read before the texts may have loaded: name the achievements in today's language.
    SetLocalizedvalues();
    window_ = AchievementWindow::Open(*this);
}

void AchievementManager::ClosePanel() {
    // The window may already be destroyed, so that is checked before Close. If its OnDestroy comes
    // later, ForgetWindow compares pointers and so leaves a newer window's pointer alone.
    if (window_ && !window_->gameObject().destroyed()) window_->Close();
    window_ = nullptr;
}

}  // namespace kyx
