#pragma once
// The match's calls into the match screen: the match hooks (banner, rounds, scores, piles, skip
// button, local message, music and sounds, faction colours) and the card hooks' screen-manager
// part (movement markers, the selection dimmer) on top of the card faces' hooks.
#include <functional>
#include <string>

#include "src/presentation/effects/EffectHooks.h"
#include "src/presentation/hud/PresentationCardHooks.h"

class HudMatchHooks : public EffectMatchHooks {
  public:
    // The arena's look belongs to the scene.
    std::function<void(const std::string& artName, const std::string& soundName)> buildArena;

    void ShowLocalMessage(const std::string& text) override;
    std::string LocalizedText(const std::string& key) const override;
    void ShowTimerDesyncDialog(const std::string& text) override;
    void BuildArena(const std::string& artName, const std::string& soundName) override;
    void UpdateScoreUI(int local, int opponent) override;
    void UpdateAfterlifeCount(int count) override;
    bool IsAnyMenuOpen() const override;
    void ShowTurnBanner(const std::string& key, const std::string& replaceStar) override;
    void UpdateRoundDisplay(int round) override;
    void OpenSkipButton() override;
    void CloseSkipButton() override;
    void ColorizeUI(int opponentFaction) override;
    void StartMediumMusic() override;
    void StartHighAmbientMusic() override;
    void PlayEndSting(GameResults result) override;
    void PlayCardDrawnSound() override;
    void PlayCardUpSound() override;
};

class HudCardHooks : public PresentationCardHooks {
  public:
    bool SelectingCardBackground() const override;
    void SetSelectingCardBackground(bool on) override;
    void CreateNextMovementUI(CardColors color, int count) override;
    void RemoveLastMovementUI() override;
    void ChangeRemainingMovements(int delta) override;
};

// The text of a key with its "*" replaced (the replay captions name a player there).
std::string LocalizedWithStar(const std::string& key, const std::string& replaceStar);
