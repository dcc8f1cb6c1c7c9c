#pragma once
// Calls the match makes into presentation, sound, the recorder and the missions service. The
// defaults do nothing, so a headless match runs without any of them; the scene (or a test)
// installs an implementation.

#include <string>
#include <vector>

#include "src/match/MatchRecording.h"
#include "src/match/MatchTypes.h"

class CommunityCard;

class MatchHooks {
  public:
    virtual ~MatchHooks() = default;

    // Sound and music
    virtual void StartMediumMusic() {}
    virtual void StartHighAmbientMusic() {}
    // result: Victory, Draw or Defeat sting by the final row sums.
    virtual void PlayEndSting(GameResults) {}
    virtual void PlayCardDrawnSound() {}
    virtual void PlayCardUpSound() {}

    // HUD and screen manager
    virtual void UpdateScoreUI(int /*localScore*/, int /*opponentScore*/) {}
    virtual void UpdateAfterlifeCount(int /*count*/) {}
    virtual void ShowTurnBanner(const std::string& /*localisationKey*/, const std::string& /*replaceStar*/) {}
    virtual void UpdateRoundDisplay(int /*round*/) {}
    virtual void ClearAreaAndRowParticles() {}
    virtual bool IsAnyMenuOpen() const { return false; }
    virtual void OpenSkipButton() {}
    virtual void CloseSkipButton() {}
    // The HUD in both factions' colours, once the opponent's faction (0..3) is known.
    virtual void ColorizeUI(int /*opponentFaction*/) {}
    // The local message bubble; the text of a localisation key (the key itself without tables).
    virtual void ShowLocalMessage(const std::string& /*text*/) {}
    virtual std::string LocalizedText(const std::string& key) const { return key; }
    // The dialog of clocks that could not be brought back in step with the other client's.
    virtual void ShowTimerDesyncDialog(const std::string& /*text*/) {}
    // The arena's look and the prefix of its three sound loops.
    virtual void BuildArena(const std::string& /*artName*/, const std::string& /*soundName*/) {}

    // Recorder
    virtual void RecorderTick() { MatchRecording::Get().Tick(); }
    virtual bool RecorderIsRecording() const { return MatchRecording::Get().IsRecording(); }
    virtual void RecorderSetCommunityDeck(const std::vector<CommunityCard*>& deck) {
        MatchRecording::Get().SetCommunityDeck(deck);
    }
    virtual void RecorderSetFactionDecksFromRecord() { MatchRecording::Get().SetFactionDecksFromRecord(); }
    virtual void RecorderNotePicker(int picker) { MatchRecording::Get().NotePicker(picker); }
    virtual void RecorderTurnStart(int turn) { MatchRecording::Get().TurnStart(turn); }
    virtual void RecorderNewRound(int turn) { MatchRecording::Get().NewRound(turn); }
    virtual void RecorderUIUpdateDraw(int turn, int drawIndex, int drawNumber) {
        MatchRecording::Get().UIUpdateDraw(turn, drawIndex, drawNumber);
    }
    virtual void RecorderEndMatch(GameResults result, const std::string& winnerName) {
        MatchRecording::Get().EndMatch(result, winnerName);
    }
    virtual std::string RecorderFirstPlayerName() const { return MatchRecording::Get().FirstPlayerName(); }

    // Missions service
    virtual void MissionsSubscribe() {}
    virtual void MissionsUnsubscribe() {}

    static MatchHooks& Get() {
        static MatchHooks none;
        return current_ ? *current_ : none;
    }
    static void Set(MatchHooks* hooks) { current_ = hooks; }

  private:
    static inline MatchHooks* current_ = nullptr;
};
