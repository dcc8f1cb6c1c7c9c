#pragma once
// What the turn, pacing and end-of-match actions call outside the match engine: presentation,
// the recorder, achievements, analytics, lessons, the ready exchange and the computer player.
// The defaults do nothing (a headless match runs without any of them); the scene or a test
// installs an implementation.

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "src/actions/ActionRecording.h"
#include "src/match/MatchLesson.h"
#include "src/match/MatchTypes.h"

class TurnActionHooks {
  public:
    using AnalyticsValue = std::variant<double, std::string>;
    using AnalyticsData = std::vector<std::pair<std::string, AnalyticsValue>>;

    virtual ~TurnActionHooks() = default;

    // Presentation
    virtual void OpenTurnOrderPicker() {}
    virtual void CloseTurnOrderPicker() {}
    virtual void SetPickerTimeLeft(float /*normalized*/) {}
    virtual void StartTurnDisplay(bool /*localSide*/) {}
    virtual void StartPhaseDisplay(int /*phase*/, bool /*localSide*/) {}
    virtual void MoveRoundIndicatorsToGameEnd() {}
    // The end-of-match presentation (the in-match UI manager's end of game).
    virtual void StartEndGamePresentation(GameResults) {}
    virtual void AutomatedTurnEndCleanup() {}

    // Opening redraw and ready exchange. Without a redraw panel the hand is kept as dealt.
    virtual bool HasRedrawPanel() const { return false; }
    virtual bool RedrawersLoaded() const { return false; }
    virtual void OpenRedrawPanel() {}
    virtual void ConfirmRedraw() {}
    // Marks the local player ready and emits "send ready" with its redraw outcome.
    virtual void SendReady() {}
    virtual bool OpponentReady() const { return true; }

    // Recorder
    virtual void RecordPhaseAction(int code, int turn) {  // OvertimeStart 3
        ActionRecording::Get().RecordPhaseAction(code, turn);
    }
    virtual void RecorderFirstPlayer(const std::string& name) { ActionRecording::Get().SetFirstPlayer(name); }
    virtual void RecorderSetFactionDecks() { ActionRecording::Get().SetFactionDecks(); }
    virtual void ReplayTurnEnded(int newTurn) { ActionRecording::Get().ReplayTurnEnded(newTurn); }
    virtual GameResults RecordedEndReason() const { return ActionRecording::Get().RecordedEndReason(); }
    virtual void ReplayEnded() {}  // hide the replay controls, time scale back to 1

    // Achievements and analytics
    virtual void UpdateAchievement(const std::string& /*trigger*/, int /*amount*/) {}
    virtual int AchievementAuxValue() const { return 0; }
    // The score lead at the start of the turn's latest faction draw.
    virtual void SetAchievementAuxValue(int /*lead*/) {}
    virtual void AnalyticsEvent(const std::string& /*name*/, const AnalyticsData& /*data*/) {}
    virtual double SecondsSinceStart() const { return 0; }
    virtual void RequestRating() {}

    // Lessons
    // The lesson being played (MatchLesson), unless a test answers for it.
    virtual bool LessonPlaying() const { return MatchLesson::Get().Playing(); }
    virtual int LessonNumber() const { return MatchLesson::Get().Number(); }
    virtual bool LessonEvenRounds() const { return MatchLesson::Get().EvenRounds(); }
    virtual std::string LessonTitle() const { return MatchLesson::Get().Title(); }
    virtual void LessonCompleted() {}  // the lesson-completion analytics event
    virtual void SaveLessonProgress() {}
    virtual void CreateLessonEndScreen() {}

    static TurnActionHooks& Get() {
        static TurnActionHooks none;
        return current_ ? *current_ : none;
    }
    static void Set(TurnActionHooks* hooks) { current_ = hooks; }

  private:
    static inline TurnActionHooks* current_ = nullptr;
};
