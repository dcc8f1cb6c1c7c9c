#pragma once
// The match clocks both clients keep in step: the turn clock of the player on turn, one time
// bank per player that starts when a turn clock runs out, and the bubble clock of an
// interruption. One client sends a timer order, both carry it out (the timer-order queue, every
// entry of which is ticked on every tick). A bank that runs out ends the match on time; clocks
// that disagree are resynchronised, and a resynchronisation that gets no answer ends the match
// as a draw. Nothing counts against the computer or in a friend match.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "src/match/KyXAction.h"

enum class BubbleTimerStatus : int { None = 0, Counting = 1, Finished = 2, Stopped = 3 };

// What the clocks queue and call of the action family and presentation (which build on the
// match engine and so cannot be named here); the family fills these when it registers.
struct TimerServices {
    std::function<ActionPtr(LocalTimerOrder order, const std::string& data)> orderRequest;
    std::function<ActionPtr(GameResults result)> endMatchOnTime;
    // Shows the text in the local message bubble and sends it to the opponent.
    std::function<void(const std::string& text)> sendMessage;
    // The end of the match is shown (the in-match UI's end of game).
    std::function<void(GameResults result)> showEndOfMatch;

    static TimerServices& Get() {
        static TimerServices services;
        return services;
    }
};

// One clock as the HUD shows it: its seconds and the fill of its ring.
struct ClockFace {
    std::string label;
    float fill = 1.f;
    bool shown = true;
};

class LocalTimerManager : public kyx::Component {
  public:
    static inline LocalTimerManager* instance = nullptr;
    static constexpr int kTicksPerSecond = 50;

    LocalTimerManager();
    ~LocalTimerManager() override;

    // Scene values, in seconds.
    int maxRoundTime = 60;
    int maxBubbleTime = 30;
    int maxBankTime = 60;

    ActionList timerActions;

    int roundTime = 0;
    int bubbleTime = 0;
    int ticksLeft = kTicksPerSecond;
    // [0] the local player's bank, [1] the opponent's; never refilled during a match.
    std::array<int, 2> bankTime{};
    TimerStatus timerStatus = TimerStatus::RoundTimer;
    TimerStatus lastTimerStatus = TimerStatus::RoundTimer;
    BubbleTimerStatus bubbleStatus = BubbleTimerStatus::None;
    bool inOverTime = false;
    bool onSync = true;
    bool IsTimerStopped = true;
    int TimeInMatch = 0;
    // Whose "StartTimer" set the turn clock going last: a stop from the other player comes from
    // the turn before, overtaken on the way by this one's start.
    std::string startedBy;
    // The factions whose colours the two bank rings take; -1 until the decks are set.
    int selfFaction = -1, oppFaction = -1;

    ClockFace roundFace, selfBankFace, oppBankFace, bubbleFace;

    // The state of a new match (the engine calls it when the object is first enabled).
    void Awake() override;

    // Queues the request that sends the order; both clients carry it out when it comes back.
    static void SendOrder(LocalTimerOrder order, const std::string& data = "");
    void AddAction(ActionPtr action) { timerActions.push_back(std::move(action)); }
    void AddPriorityAction(ActionPtr action) { timerActions.insert(timerActions.begin(), std::move(action)); }
    void DeleteAction(const KyXAction* action) { RemoveFromActionList(timerActions, action); }
    bool HasActiveActions() const { return !timerActions.empty(); }

    // Ticks every entry from index 0, reading the count again after each call; an entry that
    // removes itself moves its successor into its index, which then waits for the next tick.
    void CustomUpdate();
    // One fixed tick of the clocks and of the status check; the match loop calls it right after
    // the timer-order queue, so an order carried out on a tick already counts on that tick.
    void CountTick();

    // The operations the timer orders run.
    void StartTimer();
    void StopTimer();
    void ResumeTimer();
    void StartTimerBank(int turn);
    void StartBubbleTimer();
    void StopBubbleTimer(const std::string& cardID, const std::string& cardOwner);
    void SyncTimers(int roundSeconds, int opponentBank);
    void SendSyncTimer();
    void SetTimer(int seconds);
    // 1: the opponent's bank is out (a time victory), 0: the local bank (a time defeat).
    void TimerBankOut(int bank);
    void BubbleTimerOut();
    void CheckTimerStatus(int status);
    void ColorizeTimeBanks(int localFaction, int opponentFaction);

    // Nothing counts in this match (against the computer, a friend match).
    static bool ClocksOff();
    bool StatusCheckRunning() const { return statusCheck_ > 0; }
    bool Resynchronising() const { return resync_ > 0; }

  private:
    void RoundTimeOut();
    void BankTimeOut();
    void BubbleTimeOut();
    void Refresh();
    void ShowRound(int seconds);
    void ShowBank(ClockFace& face, int seconds, bool clampFill);
    void StepStatusCheck();
    void StepResync();
    static bool LocalTurn();
    static int Turn();

    // Ticks to the next wake of each sequence; 0 when it does not run.
    int statusCheck_ = 0;
    bool statusCheckStarted_ = false;
    int resync_ = 0;
    unsigned char resyncAttempts_ = 0;
    bool endedOnTime_ = false;
};
