#pragma once
// The replay of a record in the running match: two replay players (turn 1 the recorded local
// player, turn 2 the opponent) feed their recorded steps into the match's list, the player whose
// turn it is at every fixed tick; the match's end-turn action hands the turn over. The controls
// pause, change the speed and jump to a round (forward at time scale 20; backward through a
// restart of the replay that the owner provides).
#include <functional>
#include <memory>
#include <string>

#include "src/recording/RecordModel.h"
#include "src/recording/ReplayControls.h"
#include "src/recording/ReplayPlayer.h"

namespace kyx {

class ReplayDriver {
  public:
    // The screen's part of the replay; every one may be empty (a headless replay).
    struct Screen {
        std::function<void(int round)> showRoundMarker;
        std::function<void()> hideRoundMarker;
        // Only rounds 1 to maxRound can be chosen.
        std::function<void(int maxRound)> limitRoundButtons;
        // The error dialog's answer leaves the replay.
        std::function<void()> returnToMainMenu;
        // The replay's controls go (the replay was stopped).
        std::function<void()> hideControls;
        // A recorded quick message in its sender's bubble, never sent; local: the recorded local
        // player's. Without it the match's own message hooks show it.
        std::function<void(const std::string& text, bool local)> showMessage;
    };

    // storedSpeedIndex: the settings' "RecorderVelocity".
    ReplayDriver(const RecordDataContainer& record, int storedSpeedIndex);
    ~ReplayDriver();

    Screen screen;
    // A jump back: the owner restarts the replay from its start and then calls JumpTo(round, true).
    std::function<void(int round)> restartAtRound;

    // Splits the steps between the two players and starts at the stored speed.
    void Start();
    // Every fixed tick once round 1 has begun: both clocks, then the player on turn's step.
    void CustomUpdate();
    // The first turn is set (turn 1 or 2): that player is on turn with a fresh clock.
    void StartNewRound(int turn);
    // The match passed the turn to newTurn.
    void EndTurn(int newTurn);
    // Both faction decks as the record holds them.
    void SetFactionDecks() const;

    // The replay controls.
    void PlayRound(int round);
    void TogglePause() { controls_.ToggleRecord(); }
    void PauseRecord() { controls_.PauseRecord(); }
    void ResumeRecord() { controls_.ResumeRecord(); }
    bool IncreaseVelocity() { return controls_.IncreaseVelocity(); }
    bool DecreaseVelocity() { return controls_.DecreaseVelocity(); }
    // Runs at time scale 20 until the match reaches round (or the replay stops), then goes back
    // to the chosen speed, paused when pauseAtEnd.
    void JumpTo(int round, bool pauseAtEnd);
    // The settings panel's stop: the clock stopped, the match ended here and now (ahead of a
    // pause's placeholder), the controls hidden; nothing more is fed.
    void StopReplay();

    RecorderState state() const { return controls_.state; }
    const ReplaySpeed& speed() const { return controls_.speed(); }
    bool jumping() const { return jumpTarget_ > 0; }
    // A step could not be fed: the replay stopped with its error dialog.
    bool failed() const { return failed_; }
    int maxRound() const { return maxRound_; }
    const MatchRecorderDummyPlayer& player(int turn) const { return turn == 1 ? *player1_ : *player2_; }

  private:
    MatchRecorderDummyPlayer* PlayerOfTurn(int turn) const;
    bool ShowRecordedMessage(const RecordMatchAction& step) const;
    void Fail(const MatchRecorderDummyPlayer& player, const std::string& why);
    void EndJumpWhenThere();

    const RecordDataContainer& record_;
    ReplayControls controls_;
    std::unique_ptr<MatchRecorderDummyPlayer> player1_, player2_;
    int maxRound_ = 0;
    int jumpTarget_ = 0;
    bool pauseAtJumpEnd_ = false;
    bool failed_ = false;
};

}  // namespace kyx
