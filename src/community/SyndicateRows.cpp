/*
 * Fills the rows of the syndicate screen and carries out their clicks. Member and request rows
 * share one helper for name, avatar, level and rating. A click reads the name back from the row's
 * text, or passes on the stored entry, and turns to the SyndicateManager. Removing a member asks
 * first and then waits for the server, while an answered join request drops its row at once.
 */
#include "src/community/SyndicateRows.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/community/SyndicateIcon.h"
#include "src/community/SyndicateManager.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

// The rating background's colour by tier; another tier leaves it as it is.
void ColourByTier(Image* background, int rating) {
    static const std::pair<const char*, Color> kTiers[] = {
        {"GrandMaster", {0.53f, 0.11f, 0.61f, 1}}, {"Master", {0.4f, 0.33f, 0.1f, 1}},
        {"Diamond", {0.1f, 0.35f, 0.69f, 1}},      {"Platinum", {0.26f, 0.46f, 0.54f, 1}},
        {"Gold", {0.32f, 0.29f, 0.15f, 1}},        {"Silver", {0.3f, 0.3f, 0.3f, 1}},
        {"Bronze", {0.33f, 0.27f, 0.16f, 1}}};
    if (!background) return;
    // Only a whole match counts, so the colour changes only when GetRankString returns exactly one
    // of the table's words.
    const std::string tier = PlayerData::GetRankString(rating);
    for (const auto& [name, colour] : kTiers)
        if (tier == name) background->color = colour;
}

void ShowPlayer(Text* name, Image* icon, Text* level, Text* mmr, Image* mmrIcon, Image* mmrBackground,
                const std::string& username, int avatar, int lv, int rating) {
    if (name) name->SetPlainText(username);
    if (icon && PlayerData::instance) icon->sprite = PlayerData::instance->GetAvatarSprite(avatar);
    // The level is captured by value, because the text is composed again after a language load,
    // when this call's arguments are gone.
    ShowComposed(level, "loc_txt_level_short",
                 [lv](const std::string& word) { return word + " " + std::to_string(lv); });
    if (mmr) mmr->text = std::to_string(rating);
    if (mmrIcon) mmrIcon->sprite = PlayerData::GetMmrIcon(rating);
    ColourByTier(mmrBackground, rating);
}

}  // namespace

void ShowSyndicateLevel(Text* text, int level) {
    ShowComposed(text, "loc_txt_syndicate_lvl",
                 [level](const std::string& word) { return word + " " + std::to_string(level); });
}

// Only the target of the chosen kind is touched: a Button stays in view but cannot be pressed by a
// member, an Object disappears.
void DisableAdminSyndicateObj::EnableOrDisable(bool isLeader) {
    if (listOptions == ListOptions::Button && targetBtn) targetBtn->interactable = isLeader;
    if (listOptions == ListOptions::Object && targetObj) targetObj->SetActive(isLeader);
}

void MembersElement::UpdateUi(const std::string& name, int avatar, int lv, bool isLeader, int rating,
                              bool showKick) {
    ShowPlayer(playerName, icon, level, mmr, mmrIcon, mmrBackground, name, avatar, lv, rating);
    if (rank) rank->SetActive(isLeader);
    if (kickOption) kickOption->SetActive(showKick);
}

void MembersElement::CreateConfirmationKickAlert() {
    std::string text = Localized("loc_but_syndicate_kick");
    // The name is the player's own text: its markup characters cannot reach the colour tag.
    std::string name = playerName ? playerName->text : std::string();
    // Only this copy is stripped; the removal request still sends the name as it stands in the
    // row.
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '<' || c == '>'; }),
               name.end());
    const std::string shown = "<Color=#FFA700>" + name + "</Color>";
    // The search goes on behind the inserted text, since a name may hold an asterisk itself and
    // would otherwise be replaced without end. For the name A*B the insert is 26 characters long,
    // so after a hit at 5 the search resumes at 31.
    for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + shown.size()))
        text.replace(at, 1, shown);
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_tit_store_alerttitle"), text,
                                             [this] { ConfirmKick(); });
}

void MembersElement::ConfirmKick() {
    KickThisPlayer();
}

void MembersElement::KickThisPlayer() {
    StartSequence(KickRequest());
}

Sequence MembersElement::KickRequest() {
    const std::string name = playerName ? playerName->text : std::string();
    auto request =
        WebRequest::PostForm(BackendRequests::Url("syndicates/delete_member/", name), {{"POST", ""}});
    co_await request->Send();
    // The manager hears of the removal only after the request succeeded; a failure ends here and
    // leaves the row in place.
    if (BackendRequests::Failed(*request, "Syndicate member removal")) co_return;
    if (manager) manager->DeleteMemberPanel(this);
}

void SynRequestObj::UpdateUi(const std::string& name, int avatar, int lv, int rating) {
    ShowPlayer(playerName, icon, level, mmr, mmrIcon, mmrBackground, name, avatar, lv, rating);
}

void SynRequestObj::AcceptRequest() {
    // The row is destroyed without waiting for the answer, so its name is handed over first.
    // playerName must be set whenever manager is.
    if (manager) manager->RespondPendingRequest(playerName->text, "accepted");
    GameObject::Destroy(&gameObject());
}

void SynRequestObj::DeclineRequest() {
    if (manager) manager->RespondPendingRequest(playerName->text, "declined");
    GameObject::Destroy(&gameObject());
}

void SyndicatePanel::Initialize(const SyndicateListItem& entry) {
    // The row keeps its own copy because a later click passes it on, when entry may be gone; s
    // refers to that copy.
    page = entry;
    const SyndicateInfo& s = page.syndicate;
    if (synName) synName->SetPlainText(s.syn_name);
    ShowSyndicateLevel(synLevel, s.syn_level);
    // The limit is ten members per level: 12 members at level 3 show as 12/30.
    if (membersCount)
        membersCount->text = std::to_string(page.members.size()) + "/" + std::to_string(s.syn_level * 10);
    Debug::Log(nlohmann::json(page).dump());
    if (icon) icon->LoadFromSyndicateInfo(s);
    if (padLock) padLock->SetActive(s.syn_public == 0);
}

void SyndicatePanel::HighLightSyndicate() {
    if (manager) manager->HighLightSyndicate(page);
}

}  // namespace kyx
