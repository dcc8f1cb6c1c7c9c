/*
 * Counts a match's turn, bank and bubble clocks down in fixed ticks, one clock at a time as chosen
 * by timerStatus, and writes their labels and fills for display. CountTick turns ticks into
 * seconds, and a clock that reaches its end does not switch clocks itself: it queues an order
 * through SendOrder, and methods such as StartTimerBank, BubbleTimerOut and TimerBankOut make the
 * change later. Two further countdowns share the same tick: one asks whether both clients run the
 * same clock, the other repeats resync requests until SyncTimers sets onSync or the match is ended
 * as a draw. StopTimer and StartBubbleTimer save the running clock in lastTimerStatus, which
 * ResumeTimer puts back.
 */
#include "src/match/MatchRecording.h"
#include "src/match/LocalTimerManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/match/FactionHooks.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"

using kyx::Debug;

namespace {

// These intervals are in ticks: at 50 ticks a second they come to 1500, 750 and 250.
constexpr int kStatusCheckFirst = 30 * LocalTimerManager::kTicksPerSecond;
constexpr int kStatusCheckEvery = 15 * LocalTimerManager::kTicksPerSecond;
constexpr int kResyncEvery = 5 * LocalTimerManager::kTicksPerSecond;
constexpr int kResyncAttempts = 6;
constexpr int kWarningSeconds = 15;

std::string Number(int n) {
    return std::to_string(n);
}

// A maximum of zero or less gives an empty ring instead of a division by zero.
float Fill(int seconds, int maximum) {
    return maximum > 0 ? static_cast<float>(seconds) / static_cast<float>(maximum) : 0.f;
}

}  // namespace

LocalTimerManager::LocalTimerManager() {
    instance = this;
}

LocalTimerManager::~LocalTimerManager() {
    // Clears the pointer only if it is still this object's, so destroying an old manager after a
    // new one was built leaves the new one reachable.
    if (instance == this) instance = nullptr;
}

void LocalTimerManager::Awake() {
    // Both banks are filled here and not in StartTimer, so time spent from a bank stays spent on
    // later turns.
    bankTime = {maxBankTime, maxBankTime};
    ticksLeft = kTicksPerSecond;
    timerStatus = TimerStatus::RoundTimer;
    bubbleStatus = BubbleTimerStatus::None;
    TimeInMatch = 0;
    IsTimerStopped = true;
    onSync = true;
    timerActions.clear();
    roundFace = {Number(maxRoundTime), 1.f, true};
    selfBankFace = oppBankFace = {Number(maxBankTime), 1.f, true};
    bubbleFace = {"", 1.f, false};
}

bool LocalTimerManager::ClocksOff() {
    MatchHub* hub = MatchHub::Get();
    // Without a hub the clocks run.
    if (!hub) return false;
    const TypeOfMatch type = hub->CurrentMatchType();
    return hub->OpponentIsAI() || type == TypeOfMatch::friendMatch || type == TypeOfMatch::AI;
}

bool LocalTimerManager::LocalTurn() {
    return GameManager::LocalTurnNow();
}

int LocalTimerManager::Turn() {
    // Without a game manager the turn is 0, which matches neither side: 1 is the local player and
    // 2 the opponent.
    return GameManager::instance ? GameManager::instance->turn : 0;
}

void LocalTimerManager::SendOrder(LocalTimerOrder order, const std::string& data) {
    TimerServices& services = TimerServices::Get();
    // Without a manager or an installed request factory the order is dropped silently, and a null
    // request is not queued.
    if (!instance || !services.orderRequest) return;
    if (ActionPtr request = services.orderRequest(order, data)) instance->AddAction(std::move(request));
}

void LocalTimerManager::CustomUpdate() {
    for (size_t i = 0; i < timerActions.size(); ++i) {
        // The entry is copied out of the list because its update may add or remove entries, which
        // would invalidate a reference into the list.
        ActionPtr entry = timerActions[i];
        entry->CustomUpdate();
    }
}

void LocalTimerManager::CountTick() {
    // Both sequences step before the early return below, so they go on while the clocks are
    // stopped.
    StepStatusCheck();
    StepResync();
    if (IsTimerStopped || inOverTime || ClocksOff()) return;
    const int before = ticksLeft;
    ticksLeft = before - 1;
    // A second is over when the count was at 1: starting from 50, the first 49 ticks return here
    // and the 50th goes on.
    if (before > 1) return;
    ticksLeft = kTicksPerSecond;
    switch (timerStatus) {
        case TimerStatus::RoundTimer:
            roundTime -= 1;
            // Testing for equality sends the warning once as the clock passes 15; a sync that
            // jumps from 17 to 14 skips it.
            if (roundTime == kWarningSeconds && LocalTurn() && TimerServices::Get().sendMessage)
                TimerServices::Get().sendMessage(
                    MatchHooks::Get().LocalizedText("loc_txt_match_message_outtime"));
            // The clock keeps falling below zero until an order changes the status, which is what
            // makes the time-out repeat.
            if (roundTime <= 0) RoundTimeOut();
            break;
        case TimerStatus::SelfBankTimer:
            bankTime[0] -= 1;
            if (bankTime[0] < 1) BankTimeOut();
            break;
        case TimerStatus::OppBankTimer:
            bankTime[1] -= 1;
            if (bankTime[1] < 1) BankTimeOut();
            break;
        case TimerStatus::BubbleTimer:
            bubbleTime -= 1;
            if (bubbleTime < 1) BubbleTimeOut();
            break;
    }
    // Runs after the time-outs, which only queue orders, so timerStatus still names the clock that
    // has just counted.
    Refresh();
    // Counts only seconds in which a clock ran, since stopped ticks return earlier.
    TimeInMatch += 1;
}

// Each time-out repeats every second while its clock stays out and the status is unchanged, so
// an order lost on the way goes out again.
void LocalTimerManager::RoundTimeOut() {
    // Only the player on turn sends the order, so the two clients do not both ask for the same
    // bank.
    if (LocalTurn()) SendOrder(LocalTimerOrder::StartTimeBank, "False");
    SendSyncTimer();
    roundFace.label = "0";
}

void LocalTimerManager::BankTimeOut() {
    if (LocalTurn()) SendOrder(LocalTimerOrder::TimeBankOut, Number(static_cast<int>(timerStatus)));
    SendSyncTimer();
}

void LocalTimerManager::BubbleTimeOut() {
    // The bubble waits on the player who is not on turn, so that client asks for the bank, while
    // the turn owner only sends its clock values.
    if (LocalTurn())
        SendSyncTimer();
    else
        SendOrder(LocalTimerOrder::StartTimeBank, "True");
}

void LocalTimerManager::ShowRound(int seconds) {
    // The inner maximum keeps the upper bound at zero or more, because std::clamp needs its bounds
    // in order.
    const int shown = std::clamp(seconds, 0, std::max(maxRoundTime, 0));
    roundFace.label = Number(shown);
    roundFace.fill = Fill(shown, maxRoundTime);
}

void LocalTimerManager::ShowBank(ClockFace& face, int seconds, bool clampFill) {
    const int shown = std::clamp(seconds, 0, std::max(maxBankTime, 0));
    face.label = Number(shown);
    // With clampFill off the ring follows the raw seconds while the label stays within range: 70
    // of 60 reads "60" with a fill above 1.
    face.fill = Fill(clampFill ? shown : seconds, maxBankTime);
}

void LocalTimerManager::Refresh() {
    switch (timerStatus) {
        case TimerStatus::RoundTimer:
            ShowRound(roundTime);
            break;
        case TimerStatus::SelfBankTimer:
            ShowBank(selfBankFace, bankTime[0], true);
            break;
        case TimerStatus::OppBankTimer:
            ShowBank(oppBankFace, bankTime[1], true);
            break;
        case TimerStatus::BubbleTimer:
            // The bubble starts four seconds over its length, so "30" stays up for its first seconds.
            if (bubbleTime < 30) {
                // Bubble time can run below zero while its order is on the way, so the display
                // stops at zero; 9 seconds read "09".
                const int shown = std::max(bubbleTime, 0);
                bubbleFace.label = (shown < 10 ? "0" : "") + Number(shown);
                bubbleFace.fill = Fill(shown, maxBubbleTime);
            }
            break;
    }
}

void LocalTimerManager::StartTimer() {
    // In overtime no turn clock starts, and the clock state is left as it was.
    if (inOverTime) return;
    ticksLeft = kTicksPerSecond;
    timerStatus = TimerStatus::RoundTimer;
    bubbleStatus = BubbleTimerStatus::None;
    roundTime = maxRoundTime;
    roundFace.fill = 1.f;
    IsTimerStopped = false;
    Refresh();
    // The status check is armed once per manager; after it has ended, later turns do not bring it
    // back.
    if (!statusCheckStarted_) {
        statusCheckStarted_ = true;
        statusCheck_ = kStatusCheckFirst;
    }
}

void LocalTimerManager::StopTimer() {
    IsTimerStopped = true;
    lastTimerStatus = timerStatus;
}

void LocalTimerManager::ResumeTimer() {
    if (inOverTime) return;
    IsTimerStopped = false;
    // The interrupted second starts over in full, so a pause can lengthen it by less than one
    // second.
    ticksLeft = kTicksPerSecond;
    timerStatus = lastTimerStatus;
    SendSyncTimer();
}

void LocalTimerManager::SendSyncTimer() {
    // Sends the turn seconds and the sender's own bank, such as "42,60"; the receiver files that
    // bank as its opponent's in SyncTimers.
    if (LocalTurn()) SendOrder(LocalTimerOrder::Sync, Number(roundTime) + "," + Number(bankTime[0]));
}

void LocalTimerManager::StartTimerBank(int turn) {
    // An unknown turn is logged and leaves both the status and the tick count alone.
    if (turn == 2)
        timerStatus = TimerStatus::OppBankTimer;
    else if (turn == 1)
        timerStatus = TimerStatus::SelfBankTimer;
    else
        return Debug::LogError("Unknow Player Turn");
    ticksLeft = kTicksPerSecond;
}

void LocalTimerManager::StartBubbleTimer() {
    if (inOverTime) return;
    bubbleFace = {"30", 1.f, true};
    // Remembers the interrupted clock so that StopBubbleTimer can return to it through
    // ResumeTimer.
    lastTimerStatus = timerStatus;
    bubbleTime = maxBubbleTime + 4;
    ticksLeft = kTicksPerSecond;
    timerStatus = TimerStatus::BubbleTimer;
    bubbleStatus = BubbleTimerStatus::Counting;
}

void LocalTimerManager::StopBubbleTimer(const std::string& cardID, const std::string& cardOwner) {
    // Finished is accepted too: an answer given after the bubble ran out, while a bank is already
    // counting, still brings back the interrupted clock.
    if (bubbleStatus != BubbleTimerStatus::Counting && bubbleStatus != BubbleTimerStatus::Finished) return;
    FactionHooks::Get().RequestHideFactionBubble(cardID, cardOwner);
    bubbleStatus = BubbleTimerStatus::Stopped;
    bubbleFace.shown = false;
    ResumeTimer();
}

void LocalTimerManager::BubbleTimerOut() {
    bubbleFace = {"0", 0.f, false};
    const int turn = Turn();
    // The sides are the reverse of StartTimerBank: on the opponent's turn the local player owes
    // the answer, so the local bank pays.
    if (turn == 2)
        timerStatus = TimerStatus::SelfBankTimer;
    else if (turn == 1)
        timerStatus = TimerStatus::OppBankTimer;
    ticksLeft = kTicksPerSecond;
    bubbleStatus = BubbleTimerStatus::Finished;
}

void LocalTimerManager::SyncTimers(int roundSeconds, int opponentBank) {
    roundTime = roundSeconds;
    bankTime[1] = opponentBank;
    roundFace.label = Number(std::clamp(roundSeconds, 0, std::max(maxRoundTime, 0)));
    roundFace.fill = Fill(roundSeconds, maxRoundTime);
    ShowBank(oppBankFace, opponentBank, false);
    // Ends a running resync, since StepResync does not rearm once this is set, and lets the status
    // check pass its onSync test.
    onSync = true;
}

void LocalTimerManager::SetTimer(int seconds) {
    // A value above the maximum shows a full ring: 90 of 60 gives 1. The label changes only at the
    // next Refresh.
    auto fill = [seconds](int maximum) { return seconds <= maximum ? Fill(seconds, maximum) : 1.f; };
    switch (timerStatus) {
        case TimerStatus::RoundTimer:
            roundTime = seconds;
            roundFace.fill = fill(maxRoundTime);
            break;
        case TimerStatus::SelfBankTimer:
            bankTime[0] = seconds;
            selfBankFace.fill = fill(maxBankTime);
            break;
        case TimerStatus::OppBankTimer:
            bankTime[1] = seconds;
            oppBankFace.fill = fill(maxBankTime);
            break;
        case TimerStatus::BubbleTimer:
            bubbleTime = seconds;
            bubbleFace.fill = fill(maxBubbleTime);
            break;
    }
}

void LocalTimerManager::TimerBankOut(int bank) {
    if (bank != 0 && bank != 1) return;
    // A repeated bank-out (sent again before the first came back) ends nothing twice.
    if (endedOnTime_) return;
    // Set before the checks below, so a call that stops at one of them also uses up the single
    // time-out.
    endedOnTime_ = true;
    const GameResults result = bank == 1 ? GameResults::TimeVictory : GameResults::TimeDefeat;
    if (HubReplaying() || !GameManager::instance || !TimerServices::Get().endMatchOnTime) return;
    MatchRecording::Get().TimeBankOut();
    if (ActionPtr end = TimerServices::Get().endMatchOnTime(result))
        GameManager::instance->pendingActions.push_back(std::move(end));
}

void LocalTimerManager::CheckTimerStatus(int status) {
    // The turn owner's status in this client's view: its own bank is our opponent's.
    if (status == 1)
        status = 2;
    else if (status == 2)
        status = 1;
    // Agreement ends here, with no order sent and the clock undisturbed.
    if (status == static_cast<int>(timerStatus)) return;
    if (status < 0 || status > static_cast<int>(TimerStatus::BubbleTimer)) return;
    timerStatus = static_cast<TimerStatus>(status);
    ticksLeft = kTicksPerSecond;
    IsTimerStopped = false;
    if (timerStatus == TimerStatus::BubbleTimer) bubbleFace = {bubbleFace.label, 1.f, true};
    SendOrder(LocalTimerOrder::ReSync);
    onSync = false;
    // The order just sent counts as the first attempt, which StepResync records on its first step
    // without sending again.
    resyncAttempts_ = 0;
    resync_ = 1;  // its first step runs on the next tick
}

void LocalTimerManager::ColorizeTimeBanks(int localFaction, int opponentFaction) {
    selfFaction = localFaction;
    oppFaction = opponentFaction;
}

// The other client watches the turn owner: from 30 seconds after the first turn clock, every
// 15 seconds while each check falls into an opponent's turn.
void LocalTimerManager::StepStatusCheck() {
    // The countdown acts on the tick it reaches zero; returning without setting it again leaves it
    // at zero, which means not running.
    if (statusCheck_ <= 0 || --statusCheck_ > 0) return;
    if (inOverTime || Turn() != 2 || !onSync) return;  // stopped for good
    // While the bubble counts, the question is skipped but the next check is still scheduled.
    if (bubbleStatus != BubbleTimerStatus::Counting) SendOrder(LocalTimerOrder::CheckStatus);
    statusCheck_ = kStatusCheckEvery;
}

// After a mismatch: "ReSync" five more times, 5 seconds apart; no answer by then is a draw.
void LocalTimerManager::StepResync() {
    if (resync_ <= 0 || --resync_ > 0) return;
    if (onSync) return;
    if (resyncAttempts_ == 0) {
        // Later steps raise the count from 1 to 6 at 5-second intervals, so the draw comes 30
        // seconds after this one.
        resyncAttempts_ = 1;
    } else if (resyncAttempts_ < kResyncAttempts) {
        SendOrder(LocalTimerOrder::ReSync);
        resyncAttempts_ += 1;
    } else {
        const std::string text =
            Number(resyncAttempts_) + " Failed Attempts...\n Timer desynchronization with Host";
        Debug::LogError(text);
        MatchHooks::Get().ShowTimerDesyncDialog(
            RoundEffectManager::instance ? RoundEffectManager::instance->TimerDesyncDescription(text) : text);
        if (GameManager::instance) GameManager::instance->FinishGame(GameResults::Draw);
        if (TimerServices::Get().showEndOfMatch) TimerServices::Get().showEndOfMatch(GameResults::Draw);
        // Leaves without rearming, so the draw is declared once for this resync.
        return;
    }
    resync_ = kResyncEvery;
}
