/*
 * Fetches a board from the backend and writes its rows into a fixed pool of LeaderboardPanel
 * objects. Opening starts a sequence that loads and parses the answer, then hands it to ShowRanked
 * or ShowLevel; a failure raises an alert that closes the board. Rows keep the order of the
 * answer, and a row's position is its index plus 1. Closing hides the rows and separator bars
 * again, which the next opening relies on, because filling just switches on what it uses.
 */
#include "src/community/Leaderboard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/account/BackendRequests.h"
#include "src/account/PlayerData.h"
#include "src/community/ProfileSection.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/JsonHelper.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

// A tier that matches none of the names gets the last pair, which is also the one for Bronze.
TierColors TierColorsOf(const std::string& tier) {
    if (tier == "GrandMaster") return {{0.82f, 0.16f, 0.94f, 1}, {0.53f, 0.11f, 0.61f, 1}};
    if (tier == "Master") return {{1, 0.77f, 0.11f, 1}, {0.4f, 0.33f, 0.1f, 1}};
    if (tier == "Diamond") return {{0.21f, 0.47f, 0.91f, 1}, {0.1f, 0.35f, 0.69f, 1}};
    if (tier == "Platinum") return {{0.45f, 0.75f, 0.85f, 1}, {0.26f, 0.46f, 0.54f, 1}};
    if (tier == "Gold") return {{0.85f, 0.71f, 0.23f, 1}, {0.32f, 0.29f, 0.15f, 1}};
    if (tier == "Silver") return {{0.75f, 0.75f, 0.75f, 1}, {0.3f, 0.3f, 0.3f, 1}};
    return {{0.45f, 0.37f, 0.22f, 1}, {0.33f, 0.27f, 0.16f, 1}};
}

// ---- LeaderboardPanel

void LeaderboardPanel::Fill(int position, const std::string& name, int avatarNumber) {
    txtPosition->text = std::to_string(position);
    // A player's name: shown as typed.
    txtName->SetPlainText(name);
    // Reused rows keep their picture while the number stays.
    if (avatar && PlayerData::instance && avatarNumber != avatarShown_) {
        avatar->sprite = PlayerData::instance->GetAvatarSprite(avatarNumber);
        // Stored just after a sprite was set, so a fill that ran without PlayerData tries again
        // next time.
        avatarShown_ = avatarNumber;
    }
}

// The rating alone decides the colours and the icon. Both inner panels are switched each time,
// since a reused row may have served the level board before.
void LeaderboardPanel::UpdatePanel(int _position, int _mmr, const std::string& _name, int _avatar) {
    const TierColors colors = TierColorsOf(PlayerData::GetRankString(_mmr));
    separator->color = colors.separator;
    mmrContainer->color = colors.container;
    rankedPanel->SetActive(true);
    normalPanel->SetActive(false);
    Fill(_position, _name, _avatar);
    txtMmr->text = std::to_string(_mmr);
    if (layoutGroup) LayoutRebuilder::ForceRebuildLayoutImmediate(layoutGroup);
    if (mmrIcon) mmrIcon->sprite = PlayerData::GetMmrIcon(_mmr);
}

void LeaderboardPanel::UpdateNormalPanel(int _position, int _level, const std::string& _name, int _avatar) {
    separator->color = kLevelRowSeparator;
    rankedPanel->SetActive(false);
    normalPanel->SetActive(true);
    Fill(_position, _name, _avatar);
    txtLevel->text = std::to_string(_level);
    if (layoutGroup) LayoutRebuilder::ForceRebuildLayoutImmediate(layoutGroup);
}

void LeaderboardPanel::OpenProfile() {
    // A row holds no pointer to its board, so it climbs its parents to the nearest Leaderboard and
    // passes on the name. Outside a board the loop ends and nothing happens.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* board = o->GetComponent<Leaderboard>()) {
            board->OpenProfile(txtName->text);
            return;
        }
}

// ---- Leaderboard

std::array<GameObject*, 7> Leaderboard::Separators() const {
    // The order has to match kTiers in SeparatorOf, which pairs the two lists by index.
    return {grandMasterSeparator, masterSeparator, diamondSeparator, platinumSeparator,
            goldSeparator,        silverSeparator, bronzeSeparator};
}

GameObject* Leaderboard::SeparatorOf(const std::string& tier) const {
    static const char* const kTiers[] = {"GrandMaster", "Master", "Diamond", "Platinum",
                                         "Gold",        "Silver", "Bronze"};
    const auto all = Separators();
    for (size_t i = 0; i < all.size(); ++i)
        if (tier == kTiers[i]) return all[i];
    return bronzeSeparator;
}

void Leaderboard::OpenLeaderboard(bool isRankedLeaderboard) {
    (screen ? screen : &gameObject())->SetActive(true);
    // The screen is reused, so the scroll position left by the last visit is reset before loading.
    if (scroll) scroll->SetNormalizedPosition({0, 1});
    if (isRankedLeaderboard)
        LoadRankedLeaderboard();
    else
        LoadNormalLeaderboard();
}

void Leaderboard::LoadRankedLeaderboard() {
    if (header) header->AssignText(Localized("loc_tlt_leadeboard_season"));
    if (loadingUI) loadingUI->SetActive(true);
    // Ends a request still under way, so that a late answer for the other board cannot overwrite
    // the rows of this one.
    request_.Stop();
    request_ = StartSequence(_LoadRankedLeaderboard());
}

void Leaderboard::LoadNormalLeaderboard() {
    if (header) header->AssignText(Localized("loc_tlt_leadeboard_level"));
    if (loadingUI) loadingUI->SetActive(true);
    request_.Stop();
    request_ = StartSequence(_LoadNormalLeaderboard());
}

Sequence Leaderboard::_LoadRankedLeaderboard() {
    Debug::Log("Login leaderboard");
    co_await Load(kRankedPath, true);
}

Sequence Leaderboard::_LoadNormalLeaderboard() {
    co_await Load(kLevelPath, false);
}

// The path is taken by value because the sequence is suspended while the request runs, and a
// reference could outlive the caller's string.
Sequence Leaderboard::Load(std::string path, bool ranked) {
    auto request = WebRequest::Get(BackendRequests::Url(path));
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Leaderboard")) {
        Failed();
        co_return;
    }
    auto rows = JsonHelper::getJsonArray<LeaderboardPanelDB>(request->text());
    // An answer that is not a list of rows is treated as a failed request.
    if (!rows) {
        Failed();
        co_return;
    }
    if (loadingUI) loadingUI->SetActive(false);
    if (ranked)
        ShowRanked(*rows);
    else
        ShowLevel(*rows);
}

void Leaderboard::Failed() {
    if (loadingUI) loadingUI->SetActive(false);
    KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"), Localized("loc_but_leadeboard_error"),
                                 [this] { CloseLeaderboard(); });
}

// Limits the row count to the pool, so the callers can index rows and panels with the same i: 100
// rows for 60 panels give 60 and a warning.
size_t Leaderboard::Shown(size_t rows) const {
    if (rows > panels.size())
        Debug::LogWarning("Leaderboard: " + std::to_string(rows) + " rows for " +
                          std::to_string(panels.size()) + " row objects; the rest are not shown");
    return std::min(rows, panels.size());
}

// Expects rows of one tier to follow each other. A bar is placed where the tier differs from the
// row before; if a tier came back later, its single bar would move down to the later group.
void Leaderboard::ShowRanked(const std::vector<LeaderboardPanelDB>& rows) {
    std::string previousTier;
    const size_t n = Shown(rows.size());
    for (size_t i = 0; i < n; ++i) {
        const LeaderboardPanelDB& row = rows[i];
        const std::string tier = PlayerData::GetRankString(row.mmr);
        if (tier != previousTier) {
            if (GameObject* bar = SeparatorOf(tier)) {
                // Puts the bar directly above the row. Taking out a bar that stands before the row
                // moves the row up by one: bar at 2 and row at 5 need index 4. A bar behind it
                // does not shift the row: bar at 9 and row at 5 need index 5.
                bar->SetSiblingIndex(panels[i]->gameObject().SiblingIndex() - 1 +
                                     (bar->SiblingIndex() > panels[i]->gameObject().SiblingIndex() ? 1 : 0));
                bar->SetActive(true);
            }
            previousTier = tier;
        }
        panels[i]->gameObject().SetActive(true);
        panels[i]->UpdatePanel(static_cast<int>(i) + 1, row.mmr, row.username, row.selected_avatar);
    }
    // One rebuild after the loop covers all the rows and bars switched on above.
    if (listRect) LayoutRebuilder::ForceRebuildLayoutImmediate(listRect);
}

// Places no separator bars, as this board has no tiers.
void Leaderboard::ShowLevel(const std::vector<LeaderboardPanelDB>& rows) {
    const size_t n = Shown(rows.size());
    for (size_t i = 0; i < n; ++i) {
        panels[i]->gameObject().SetActive(true);
        panels[i]->UpdateNormalPanel(static_cast<int>(i) + 1, rows[i].level, rows[i].username,
                                     rows[i].selected_avatar);
    }
    if (listRect) LayoutRebuilder::ForceRebuildLayoutImmediate(listRect);
}

// Closes one layer for each call: with a profile open it fades just that out and keeps the board,
// and the next call closes the board itself.
void Leaderboard::CloseLeaderboard() {
    if (profileSectionIsOpen) {
        if (profile) FadePanelOut(&profile->gameObject());
        profileSectionIsOpen = false;
        return;
    }
    for (LeaderboardPanel* panel : panels) panel->gameObject().SetActive(false);
    for (GameObject* bar : Separators())
        if (bar) bar->SetActive(false);
    (screen ? screen : &gameObject())->SetActive(false);
}

void Leaderboard::OpenProfile(const std::string& name) {
    // Makes the next CloseLeaderboard close the profile instead of the board.
    profileSectionIsOpen = true;
    if (!profile) return;
    profile->gameObject().SetActive(true);
    FadePanelIn(&profile->gameObject());
    profile->LoadProfile(name);
}

}  // namespace kyx
