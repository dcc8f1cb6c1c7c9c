#include "src/community/ProfileSection.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/JsonHelper.h"
#include "src/services/JsonRecord.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

constexpr int kMode[2] = {0, 1};  // the profile's casual and ranked tables
constexpr const char* kModeNames[2] = {"casual", "ranked"};
// By faction number (the order of Factions).
constexpr const char* kFactionNames[4] = {"veravudare", "razorcorp", "shadowcell", "dawnlight"};
constexpr const char* kDefaultPictures[4] = {"01-04", "02-05", "03-02", "04-06"};
// The panels' own order: alphaguard, razorcorp, dawnlight, shadowcell.
constexpr std::array<Factions, 4> kPanelOrder = {Factions::alphaguard, Factions::razorcorp,
                                                 Factions::dawnlight, Factions::shadowcell};
constexpr float kShownGrey = 0.8f, kOtherTabGrey = 0.2f, kGreyStep = 0.05f;

// The user name of the computer opponent, which has no profile.
constexpr std::string_view kMachine = "machine";

struct LoadingCover {
    GameObject* cover = KyxAlertManager::CreateDisplayAlert("", Localized("loc_txt_loading"));
    ~LoadingCover() {
        if (cover && !cover->destroyed()) GameObject::Destroy(cover);
    }
};

// Numbers only within their field's range, as every record of an answer reads them.
template <class T>
void Member(const nlohmann::json& j, const char* name, T& field) {
    if (j.contains(name)) field = CheckedGet<T>(j.at(name), name);
}

// Counted wide: six counts of the backend's ints may add up beyond an int.
int64_t GamesOf(const KyxProfile& p, Factions faction) {
    const auto f = static_cast<size_t>(faction);
    int64_t total = 0;
    for (int m : kMode) total += int64_t{p.win[m][f]} + p.lose[m][f] + p.tie[m][f];
    return total;
}

}  // namespace

// Members by field name; a member of the wrong type refuses the whole answer.
void from_json(const nlohmann::json& j, KyxProfile& p) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a profile is an object", &j);
    Member(j, "username", p.username);
    Member(j, "level", p.level);
    Member(j, "mmr", p.mmr);
    Member(j, "experience", p.experience);
    Member(j, "selected_avatar", p.selected_avatar);
    Member(j, "selected_bg", p.selected_bg);
    for (int m : kMode)
        for (size_t f = 0; f < 4; ++f) {
            const std::string suffix = std::string("_") + kModeNames[m] + "_" + kFactionNames[f];
            Member(j, ("win" + suffix).c_str(), p.win[m][f]);
            Member(j, ("lose" + suffix).c_str(), p.lose[m][f]);
            Member(j, ("tie" + suffix).c_str(), p.tie[m][f]);
        }
}

std::optional<KyxProfile> ProfileFromAnswer(std::string_view answer) {
    return JsonHelper::getSingleRecord<KyxProfile>(answer);
}

DefaultBackground DefaultBackgroundOf(const KyxProfile& profile) {
    std::array<int64_t, 4> totals{};
    for (size_t i = 0; i < 4; ++i) totals[i] = GamesOf(profile, kPanelOrder[i]);
    std::array<int64_t, 4> sorted = totals;
    std::sort(sorted.begin(), sorted.end());
    DefaultBackground result;
    for (size_t i = 0; i < 4; ++i) {
        // The first faction of that total: with equal totals the same one is taken again.
        const size_t chosen =
            static_cast<size_t>(std::find(totals.begin(), totals.end(), sorted[i]) - totals.begin());
        result.moves[i] = kPanelOrder[chosen];
    }
    result.picture = kDefaultPictures[static_cast<size_t>(result.moves[3])];
    return result;
}

void ProfileSection::Start() {
    // Inactive ones included: a tab's binders fill while their tab is hidden.
    UiElements.clear();
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        for (const auto& component : o.components())
            if (auto* binder = dynamic_cast<GetDataToUI*>(component.get())) UiElements.push_back(binder);
        for (const auto& child : o.children()) collect(*child);
    };
    collect(gameObject());
}

void ProfileSection::FixedUpdate() {
    if (!backgroundImage) return;
    const float before = backgroundColor;
    if (state == 0 && backgroundColor < kShownGrey)
        backgroundColor = std::clamp(backgroundColor + kGreyStep, 0.0f, kShownGrey);
    else if (state != 0 && backgroundColor > kOtherTabGrey)
        backgroundColor = std::clamp(backgroundColor - kGreyStep, kOtherTabGrey, 1.0f);
    if (backgroundColor != before)
        backgroundImage->color = {backgroundColor, backgroundColor, backgroundColor, 1};
}

void ProfileSection::LoadLocalProfile() {
    ChangeState(0);
    ShowOwnButtons(true);
    if (backgroundImage) backgroundImage->gameObject().SetActive(false);
    const PlayerData* hub = PlayerData::instance;
    const std::string own = hub ? hub->localPlayer.playerName : std::string();
    // The profile shown is the player's own from now on: its history is this account's even
    // before the profile's answer comes, and never the one of whoever was logged in before.
    loadedProfileUserName = own;
    StartSequence(LoadProfileIE(own));
}

void ProfileSection::LoadProfile(const std::string& name) {
    ChangeState(0);
    ShowOwnButtons(false);
    if (backgroundImage) backgroundImage->gameObject().SetActive(false);
    StartSequence(LoadProfileIE(name));
}

void ProfileSection::SearchProfile(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == kMachine) return RefusedLoad();
    LoadProfile(text);
}

void ProfileSection::ChangeState(int newState) {
    newState = std::clamp(newState, 0, static_cast<int>(panels.size()));
    for (size_t i = 0; i < panels.size(); ++i) {
        GameObject* panel = panels[i];
        if (!panel) continue;
        if (static_cast<int>(i) == newState)
            FadePanelIn(panel);
        else if (panel->activeSelf())
            FadePanelOut(panel);
    }
    for (size_t i = 0; i < topBartexts.size(); ++i)
        if (topBartexts[i])
            topBartexts[i]->color =
                static_cast<int>(i) == newState ? Color::White() : Color{0.53f, 0.53f, 0.53f, 1};
    state = newState;
}

void ProfileSection::SetDefaultBackground() {
    if (!loadedProfile) return;
    // Smallest total first, each to the place 3 - i: the most played ends first, and a faction
    // taken again for a tie moves up to the first of the tied places.
    const DefaultBackground chosen = DefaultBackgroundOf(*loadedProfile);
    for (int i = 0; i < 4; ++i) {
        const auto at =
            std::find(kPanelOrder.begin(), kPanelOrder.end(), chosen.moves[static_cast<size_t>(i)]);
        if (GameObject* panel = statsPanel[static_cast<size_t>(at - kPanelOrder.begin())])
            panel->SetSiblingIndex(3 - i);
    }
    if (!backgroundImage) return;
    backgroundImage->sprite = pictureOf ? pictureOf(chosen.picture) : nullptr;
    backgroundImage->gameObject().SetActive(true);
}

void ProfileSection::SetCustomBackground() {
    if (!loadedProfile || !backgroundImage) return;
    backgroundImage->sprite = pictureOf ? pictureOf(loadedProfile->selected_bg) : nullptr;
    backgroundImage->gameObject().SetActive(true);
}

Sequence ProfileSection::LoadProfileIE(std::string name) {
    ++loadsRunning_;
    LoadingCover loading;
    ShowBackground(0);
    auto request = WebRequest::Get(BackendRequests::Url("get_profile_info/", name));
    co_await request->Send();
    --loadsRunning_;
    if (BackendRequests::Failed(*request, "Profile")) {
        RefusedLoad();
        co_return;
    }
    loadedProfile = KyxProfile{};
    std::optional<KyxProfile> profile = ProfileFromAnswer(request->text());
    if (!profile) {
        RefusedLoad();
        co_return;
    }
    loadedProfile = std::move(*profile);
    for (GetDataToUI* binder : UiElements)
        if (binder) binder->UpdateProfile(*loadedProfile);
    ShowBackground(kShownGrey);
    if (loadedProfile->selected_bg == "-1")
        SetDefaultBackground();
    else
        SetCustomBackground();
    loadedProfileUserName = loadedProfile->username;
}

void ProfileSection::RefusedLoad() {
    KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), Localized("loc_des_profile_alertdesc"));
    if (HoldsLocalProfile()) ShowOwnButtons(true);
    if (backgroundImage) backgroundImage->gameObject().SetActive(true);
}

bool ProfileSection::HoldsLocalProfile() const {
    const PlayerData* hub = PlayerData::instance;
    return loadedProfile && hub && !loadedProfile->username.empty() &&
           loadedProfile->username == hub->localPlayer.playerName;
}

void ProfileSection::ShowOwnButtons(bool shown) {
    for (GameObject* button : {achievementsButton, changeBackgroundButton, changeProfilePicButton})
        if (button) button->SetActive(shown);
}

void ProfileSection::ShowBackground(float grey) {
    if (!backgroundImage) return;
    backgroundImage->gameObject().SetActive(true);
    backgroundImage->color = {grey, grey, grey, 1};
}

}  // namespace kyx
