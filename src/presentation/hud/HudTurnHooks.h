#pragma once
// The turn, pacing and end-of-match steps' calls into the match screen: the picker, the turn and
// phase display, the round indicators, the redraw panel and the ready exchange, the end of the
// match, the lessons' progress and analytics. Also the dispatcher's and the board actions' calls.
#include <functional>
#include <string>

#include "src/actions/BoardActionHooks.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/TurnActionHooks.h"
#include "src/presentation/effects/EffectHooks.h"

class HudTurnHooks : public TurnActionHooks {
  public:
    // The scene's end of the match (the HUD's end and the link's hooks).
    std::function<void(GameResults)> endOfMatch;

    void OpenTurnOrderPicker() override;
    void CloseTurnOrderPicker() override;
    void MoveRoundIndicatorsToGameEnd() override;
    void AutomatedTurnEndCleanup() override;
    void StartTurnDisplay(bool localSide) override;
    void StartPhaseDisplay(int phase, bool localSide) override;
    void StartEndGamePresentation(GameResults result) override;
    // The opening redraw; the ready signal carries where its cards went.
    bool HasRedrawPanel() const override { return true; }
    bool RedrawersLoaded() const override;
    void OpenRedrawPanel() override;
    void ConfirmRedraw() override;
    void SendReady() override;
    bool OpponentReady() const override;
    // A won match outside the lessons may ask for a store rating.
    void RequestRating() override;
    void LessonCompleted() override;
    void AnalyticsEvent(const std::string& name, const AnalyticsData& data) override;
    void SaveLessonProgress() override;
    // The achievements live on the player-data object.
    void UpdateAchievement(const std::string& trigger, int amount) override;
    int AchievementAuxValue() const override;
    void SetAchievementAuxValue(int lead) override;
};

class HudDispatcherHooks : public EffectDispatcherHooks {
  public:
    void ShowOpponentMessage(const std::string& text) override;
    void HideFactionBubble(const std::string& cardId, const std::string& owner) override;
};

// The test turn notes go to the test mode's log; the sounds of the board actions play; the board
// effects show.
class HudBoardActionHooks : public EffectBoardActionHooks {
  public:
    void NoteTestTurnAction(const std::string& text) override;
    void NoteTestFactionCard(const std::string& name) override;
    void PlaySound(Sound sound) override;
    void ShowScreenSprite(const std::string& name, bool shown) override;
};
