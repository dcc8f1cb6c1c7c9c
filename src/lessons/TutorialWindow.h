#pragma once
// The first faction choice: the four starter decks from the backend, each faction's introduction,
// the chosen deck for confirmation, its unlock on the backend, the reload of the player's cards
// and decks, the tutorial flags and the faction's reward dialog. The app draws it from the state
// below and binds its buttons to the operations.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace kyx {

class PlayerData;

// The reward dialog of a first faction.
class TutorialReward {
  public:
    // "veravudare" 0 .. "dawnlight" 3 shows that faction's reward; any other name shows nothing.
    static void GiveTutorialReward(const std::string& faction);
};

class TutorialWindow : public Component {
  public:
    // The starter decks, legendaries, epics, neutrals then actions, in faction order
    // (veravudare, razorcorp, shadowcell, dawnlight).
    std::array<std::vector<std::string>, 4> starterDecks;
    std::array<bool, 4> starterDeckAnswered{};
    std::string factionSelected;
    bool completedMoveTutorial = false, completedFactionTutorial = false;

    // What the app shows.
    bool shown = false;
    bool screenFactionSelect = false;
    bool continueTutorialBlocker = true;
    bool loading = false;  // the unlock is under way
    // After a successful unlock: the lesson screen closes and the main menu shows the deck.
    std::function<void()> onUnlocked;

    // Makes the window visible; the starter decks load the first time.
    void Show();
    // In the automated test mode: once the starter decks have come, a complete one at random.
    void Update() override;
    void OpenFactionSelect();
    void CloseFationSelect() { screenFactionSelect = false; }
    void OpenFactionIntroduction(int faction);
    void SelectStartingFactionVeravudare() { SelectStartingFaction("veravudare"); }
    void SelectStartingFactionRazorcorp() { SelectStartingFaction("razorcorp"); }
    void SelectStartingFactionShadowcell() { SelectStartingFaction("shadowcell"); }
    void SelectStartingFactionDawnlight() { SelectStartingFaction("dawnlight"); }
    void SelectStartingFaction(const std::string& faction);
    void SetCompletedMoveTutorial();
    void SetCompletedFactionTutorial();

    static int FactionIndex(const std::string& faction);  // -1 for an unknown name

  private:
    void LoadStarterDecks();
    void Unlock();
    void UnlockSucceeded();
    bool loadsStarted_ = false;
    RandomSource testModeChoice_{RandomSource::SeedFromClock()};
};

}  // namespace kyx
