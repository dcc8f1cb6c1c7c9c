#pragma once
// The client side of the turn clock the match server keeps: a round timer for the player on turn
// and a bank per player, driven by the server's timer events; the client may ask the server to
// start, pause or resume it, or to count the other player's bank. A bank that runs out on the
// server ends the match on time. The match keeps its own clocks with LocalTimerManager; this one
// exists only in a scene that adds it.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "src/match/MatchTypes.h"

enum class TimerErrorType : int { None = 0, OverTime = 1, RoundTimer = 2, Bank = 3, ForcedBank = 4 };

// A snapshot of the server clock for the timer-error dialog.
struct TimerReport {
    std::string LastFactionCardUsed;
    int SecondsLeft = 0;
    int OppBankLeft = 0;
    int SelfBankLeft = 0;
    bool Counting = false;
    bool CountingBank = false;
    bool ForcedBank = false;
    bool InOvertime = false;
    bool LocalTurn = false;

    TimerErrorType CheckError() const;
};

class TimerManager : public kyx::Component {
  public:
    static inline TimerManager* instance = nullptr;
    static constexpr int kRoundSeconds = 120;
    static constexpr int kBankSeconds = 60;
    static constexpr const char* kOutOfTimeMessage = "I'm running out of time!";

    TimerManager() { instance = this; }
    ~TimerManager() override {
        if (instance == this) instance = nullptr;
    }

    int secondsLeft = 0;
    int ticksLeft = 0;
    int oppBankSecondsLeft = kBankSeconds;
    int selfBankSecondsLeft = kBankSeconds;
    bool counting = false;
    bool countingBank = false;
    bool forcedBank = false;
    bool onFakeBankTimer = false;
    bool timerResumed = true;
    bool inOvertime = false;
    std::string ringText = "0", oppBankText = "60", selfBankText = "60";
    float ringFill = 1, oppFill = 1, selfFill = 1;
    int selfFaction = -1, oppFaction = -1;

    // Emits one event to the server through the link; unset: nothing goes out.
    std::function<void(const std::string& event)> emitToServer;

    void FixedUpdate() override;
    void Update() override;

    // Server events.
    void SetTimer(int seconds);
    void TimerFinish();
    void TimeOut();
    void TimerPause(int seconds);
    void TimeBankPause(int secondsLeftH, int secondsLeftC);
    // Only a name of one of the two players ends the match.
    void TimeBankOut(const std::string& playerName);

    // Requests to the server.
    void StartTimerOnServer();
    void PauseTimerOnServer();
    void ForceTimerBank(bool isFakeTimer);
    void TryResumeTimer(const std::string& cardCurrentOwner, bool isFakeTimer);
    void ResumeTimerOnServer();
    void StopTimeBankCount() { countingBank = false; }

    void ResyncTime(int seconds, int oppBank, int selfBank);
    void SyncTimerBank(int oppBank, int selfBank);
    void ColorizeTimeBanks(int localFaction, int opponentFaction);
    TimerReport Report(const std::string& lastFactionCard) const;

  private:
    void Emit(const char* event);
    void EmitResume();
    // The bank that counts: for a forced bank the one of the player not on turn.
    int& RunningBank();
    std::string resumeOwner_;
    int resumeTicks_ = 0;
};
