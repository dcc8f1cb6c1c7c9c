/*
 * Takes the player from four starter decks to an unlocked first faction. Showing the window
 * requests the decks once, and a choice from a button, the introduction dialog or the test mode
 * then goes through SelectStartingFaction, which refuses a short deck and otherwise asks for
 * confirmation. Accepting starts the unlock request, and its success reloads cards and decks, sets
 * the tutorial flags, shows the reward and closes the window. One faction index, 0 to 3, ties the
 * decks, their answered flags, the introduction texts and the reward together, so their orders
 * must stay the same.
 */
#include "src/lessons/TutorialWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "src/account/AnalyticsLog.h"
#include "src/lessons/LessonRequests.h"
#include "src/account/PlayerData.h"
#include "src/account/PlayerDataLoads.h"
#include "src/lessons/LessonMap.h"
#include "src/match/MatchTypes.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// A first deck takes this many ids of the starter deck.
constexpr size_t kFirstDeckSize = 20;
constexpr int kAdvancedTutorialCredits = 250;

// Replaces the first star and leaves later ones; "Join *" with "RAZORCORP" gives "Join RAZORCORP",
// and a text without a star comes back unchanged.
std::string ReplaceStar(std::string text, const std::string& with) {
    if (size_t at = text.find('*'); at != std::string::npos) text.replace(at, 1, with);
    return text;
}

}  // namespace

void TutorialReward::GiveTutorialReward(const std::string& faction) {
    const int index = TutorialWindow::FactionIndex(faction);
    if (index < 0) return;
    KyxAlertManager::CreateTutorialReward(index);
}

// The comparison is exact, so an upper-cased name as used in the titles yields -1.
int TutorialWindow::FactionIndex(const std::string& faction) {
    for (int i = 0; i < 4; ++i)
        if (faction == LessonMap::kStarterFactions[i]) return i;
    return -1;
}

void TutorialWindow::Show() {
    shown = true;
    if (!loadsStarted_) LoadStarterDecks();
}

// The flag is set before the requests go out, so a second Show while answers are pending sends
// nothing. Each callback holds its own copy of i, which lets the answers arrive in any order.
void TutorialWindow::LoadStarterDecks() {
    loadsStarted_ = true;
    for (int i = 0; i < 4; ++i)
        StartSequence(LessonRequests::GetStarterDeck(LessonMap::kStarterFactions[i],
                                                     [this, i](std::vector<std::string> ids) {
                                                         starterDecks[size_t(i)] = std::move(ids);
                                                         starterDeckAnswered[size_t(i)] = true;
                                                     }));
}

// Runs on each frame, so a failed condition just means trying again on the next one. A non-empty
// factionSelected ends this for good once a choice has got through.
void TutorialWindow::Update() {
    PlayerData* hub = PlayerData::instance;
    if (!shown || loading || !factionSelected.empty() || !hub || !hub->automatedTestMode) return;
    std::vector<int> complete;
    for (int i = 0; i < 4; ++i) {
        if (!starterDeckAnswered[size_t(i)]) return;
        if (starterDecks[size_t(i)].size() >= kFirstDeckSize) complete.push_back(i);
    }
    if (complete.empty()) return;
    // The draw picks a position in complete, not a faction: with decks 1 and 3 complete, position
    // 1 means faction 3.
    const int faction = complete[size_t(testModeChoice_.Range(0, int(complete.size())))];
    Debug::Log(std::string("Test mode: first faction ") + LessonMap::kStarterFactions[faction]);
    SelectStartingFaction(LessonMap::kStarterFactions[faction]);
}

void TutorialWindow::OpenFactionSelect() {
    PlayerData* hub = PlayerData::instance;
    // The balance shown stays the server's: opening the screen (any number of times) grants nothing.
    auto open = [this] { screenFactionSelect = true; };
    if (hub && hub->hasCompletedAdvancedTutorial) {
        open();
        return;
    }
    KyxAlertManager::CreateConfirmationAlert(UpperText(Localized("loc_txt_recoveraccount_confirmation")),
                                             Localized("loc_txt_tutorial_advskip"), open);
}

void TutorialWindow::OpenFactionIntroduction(int faction) {
    // Keeps both table lookups below in bounds; -1 or 4 shows faction 0.
    if (faction < 0 || faction > 3) faction = 0;
    // Named as the player knows it (faction 0 is "Veravudare"), never by its code name.
    const std::string name(FactionWireText(static_cast<Factions>(faction)));
    const std::string title = ReplaceStar(Localized("loc_tlt_tutorial_factioninfo"), UpperText(name));
    static constexpr const char* kTexts[4] = {
        "loc_txt_tutorial_factioninfo1", "loc_txt_tutorial_factioninfo2", "loc_txt_tutorial_factioninfo3",
        "loc_txt_tutorial_factioninfo4"};
    const std::string text = Localized(kTexts[faction]);
    // Accepting passes on the name from kStarterFactions rather than the displayed one, because
    // FactionIndex compares against that table.
    KyxAlertManager::CreateConfirmationAlert(
        title, text, [this, faction] { SelectStartingFaction(LessonMap::kStarterFactions[faction]); });
}

void TutorialWindow::SelectStartingFaction(const std::string& faction) {
    const int index = FactionIndex(faction);
    if (index < 0) {
        Debug::LogError("Unknown starting faction: " + faction);
        return;
    }
    const std::vector<std::string>& ids = starterDecks[size_t(index)];
    // A short list (a failed or cut answer) is no first deck: the choice waits for a complete one,
    // asked for again.
    if (ids.size() < kFirstDeckSize) {
        Debug::LogWarning("Starter deck " + faction + " holds " + std::to_string(ids.size()) + " of " +
                          std::to_string(kFirstDeckSize) + " cards; the choice is refused");
        KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                     Localized("loc_txt_serverconnection_lost"));
        // Refills just this slot; the player has to choose again once the answer is in.
        StartSequence(LessonRequests::GetStarterDeck(faction, [this, index](std::vector<std::string> answer) {
            starterDecks[size_t(index)] = std::move(answer);
        }));
        return;
    }
    // Set before the dialog opens, since Unlock and UnlockSucceeded read the faction from here.
    factionSelected = faction;
    // The size check above makes this range valid. A list of 24 ids stores the first 20, while the
    // dialog receives all 24.
    if (PlayerData* hub = PlayerData::instance)
        hub->localPlayer.first_deck.assign(ids.begin(), ids.begin() + kFirstDeckSize);
    // The deck's cards as a card list, accepted to unlock it.
    CardListShow* confirmation = KyxAlertManager::CreateConfirmDeckAlert(
        ReplaceStar(Localized("loc_tit_store_starterdecktitle"), UpperText(faction)), ids,
        [this] { Unlock(); });
    // The automated test mode answers the confirmation itself.
    if (PlayerData* hub = PlayerData::instance; hub && hub->automatedTestMode) confirmation->Accept();
}

// While loading is set, Update makes no choice. After a failure the window stays open, so a
// faction button can start over.
void TutorialWindow::Unlock() {
    PlayerData* hub = PlayerData::instance;
    if (!hub || factionSelected.empty()) return;
    loading = true;
    StartSequence(LessonRequests::UnlockStarterDeck(*hub, factionSelected, [this](bool succeeded) {
        loading = false;
        if (succeeded) UnlockSucceeded();
    }));
}

void TutorialWindow::UnlockSucceeded() {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    PlayerDataLoads& loads = PlayerDataLoads::Of(*hub);
    loads.GetPlayerUnlockedCards();
    loads.GetPlayerDecks();
    hub->hasCompletedBasicTutorial = true;
    // The second argument selects the flag to save: false for the basic tutorial, true for the
    // advanced one.
    StartSequence(LessonRequests::SaveTutorialFlag(*hub, false));
    if (hub->hasCompletedAdvancedTutorial) {
        StartSequence(LessonRequests::SaveTutorialFlag(*hub, true));
        hub->localPlayer.common_currency += kAdvancedTutorialCredits;
    }
    AnalyticsLog::Record("SelectedStartingFaction",
                         {{"factionSelected", factionSelected},
                          {"secondsSinceStart", Time::realtimeSinceStartup()},
                          {"nextTutorial", double(hub->localPlayer.next_tutorial)}});
    hub->localPlayer.unlocked_decks.push_back(factionSelected);
    TutorialReward::GiveTutorialReward(factionSelected);
    // The window's state is closed before the callback, so onUnlocked already finds it hidden.
    screenFactionSelect = false;
    shown = false;
    if (onUnlocked) onUnlocked();
}

// The two tutorials may finish in either order; whichever comes second lifts the blocker.
void TutorialWindow::SetCompletedMoveTutorial() {
    completedMoveTutorial = true;
    if (completedFactionTutorial) continueTutorialBlocker = false;
}

void TutorialWindow::SetCompletedFactionTutorial() {
    completedFactionTutorial = true;
    if (completedMoveTutorial) continueTutorialBlocker = false;
}

}  // namespace kyx
