/*
 * Counts down the round timer or a player's bank between server events and keeps the texts and
 * fills that show them. FixedUpdate takes one second off the active counter per 50 ticks; Update
 * redraws from it each frame. Server events overwrite the counters and switch counting,
 * countingBank and forcedBank, and the round timer goes first when both counts are on.
 * TryResumeTimer asks for a resume and repeats the request until ResumeTimerOnServer marks it
 * answered.
 */
#include "src/match/MatchRecording.h"
#include "src/match/TimerManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHub.h"

using kyx::Debug;

namespace {

constexpr int kResumeEveryTicks = 5 * 50;

std::string Clamped(int seconds, int highest) {
    return std::to_string(std::clamp(seconds, 0, highest));
}

// The casts keep the fraction: 30 of 60 gives 0.5, where integer division would give 0.
float Fill(int seconds, int maximum) {
    return std::clamp(static_cast<float>(seconds) / static_cast<float>(maximum), 0.f, 1.f);
}

}  // namespace

// The order sets the priority: overtime hides the rest, and a round timer still counting hides the
// banks. The own bank here is that of the player on turn, so on the opponent's turn it is
// OppBankLeft.
TimerErrorType TimerReport::CheckError() const {
    if (InOvertime) return TimerErrorType::OverTime;
    if (SecondsLeft > 0 && Counting) return TimerErrorType::RoundTimer;
    const int own = LocalTurn ? SelfBankLeft : OppBankLeft;
    const int other = LocalTurn ? OppBankLeft : SelfBankLeft;
    if (SecondsLeft <= 0 && own > 0 && CountingBank) return TimerErrorType::Bank;
    if (other > 0 && ForcedBank) return TimerErrorType::ForcedBank;
    return TimerErrorType::None;
}

// Unforced on the local turn compares false with true and gives the local bank; forced compares
// true with true and gives the opponent's. On the opponent's turn both results swap. The reference
// lets FixedUpdate subtract in place and Update tell the sides apart by address.
int& TimerManager::RunningBank() {
    const bool localTurn = GameManager::LocalTurnNow();
    return forcedBank == localTurn ? oppBankSecondsLeft : selfBankSecondsLeft;
}

void TimerManager::FixedUpdate() {
    // Runs before the early return below, because a clock waiting to be resumed may be stopped.
    if (resumeTicks_ > 0 && --resumeTicks_ == 0 && !timerResumed) {
        EmitResume();
        resumeTicks_ = kResumeEveryTicks;
    }
    if (!counting && !countingBank) return;
    if (--ticksLeft > 0) return;
    ticksLeft = 50;
    if (counting) {
        secondsLeft -= 1;
        // Tested for equality right after the decrement, so the message goes out once as the count
        // passes from 16 to 15.
        if (secondsLeft == 15 && GameManager::LocalTurnNow() && TimerServices::Get().sendMessage)
            TimerServices::Get().sendMessage(kOutOfTimeMessage);
        if (secondsLeft <= 0) TimerFinish();
        return;
    }
    RunningBank() -= 1;
}

void TimerManager::Update() {
    const float dt = static_cast<float>(kyx::Time::deltaTime());
    if (counting) {
        ringText = Clamped(secondsLeft, kRoundSeconds);
        ringFill = std::clamp(ringFill - dt / kRoundSeconds, 0.f, 1.f);
    } else if (countingBank) {
        if (!forcedBank) ringText = "0";
        int& bank = RunningBank();
        (&bank == &selfBankSecondsLeft ? selfBankText : oppBankText) = Clamped(bank, 180);
        float& fill = &bank == &selfBankSecondsLeft ? selfFill : oppFill;
        fill = std::clamp(fill - dt / kBankSeconds, 0.f, 1.f);
    }
}

void TimerManager::SetTimer(int seconds) {
    counting = true;
    secondsLeft = std::max(seconds, 1);
    ticksLeft = 50;
    ringFill = 1;
}

// The local count reaching zero only stops the round; the bank starts when TimeOut arrives.
void TimerManager::TimerFinish() {
    counting = false;
    ringText = "0";
    Debug::Log("Se acabo el tiempo en el cliente");
}

void TimerManager::TimeOut() {
    counting = false;
    ringText = "0";
    ringFill = 0;
    countingBank = true;
    forcedBank = false;
    ticksLeft = 50;
    Debug::Log("Se acabo el tiempo en el servidor");
}

void TimerManager::TimerPause(int seconds) {
    secondsLeft = seconds - 1;
    counting = false;
    ringText = Clamped(secondsLeft, kRoundSeconds);
    ringFill = std::clamp(ringFill - static_cast<float>(kyx::Time::deltaTime()) / kRoundSeconds, 0.f, 1.f);
}

void TimerManager::TimeBankPause(int secondsLeftH, int secondsLeftC) {
    countingBank = false;
    MatchHub* hub = MatchHub::Get();
    const bool host = hub && hub->IsHost();
    // The event orders the banks by host and other player: with 40 and 25 the host keeps 39 as its
    // own and 24 as the opponent's. Without a hub this client counts as not the host.
    selfBankSecondsLeft = (host ? secondsLeftH : secondsLeftC) - 1;
    oppBankSecondsLeft = (host ? secondsLeftC : secondsLeftH) - 1;
    selfBankText = std::to_string(selfBankSecondsLeft);
    oppBankText = std::to_string(oppBankSecondsLeft);
    selfFill = Fill(selfBankSecondsLeft, kBankSeconds);
    oppFill = Fill(oppBankSecondsLeft, kBankSeconds);
}

void TimerManager::TimeBankOut(const std::string& playerName) {
    const std::string& local = HubLocalName();
    // The empty test comes first, so an unset local or opponent name cannot match an empty one and
    // end the match.
    if (playerName.empty() || (playerName != local && playerName != HubOpponentName()))
        return Debug::LogError("\"timeBankOut\" names no player of this match; ignored");
    const bool mine = playerName == local;
    Debug::Log("Se le acabo el tiempo al jugador " + playerName + (mine ? ", o sea vos" : ", o sea el otro"));
    TimerServices& services = TimerServices::Get();
    if (!GameManager::instance || !services.endMatchOnTime) return;
    MatchRecording::Get().TimeBankOut();
    if (ActionPtr end = services.endMatchOnTime(mine ? GameResults::TimeDefeat : GameResults::TimeVictory))
        GameManager::instance->pendingActions.push_back(std::move(end));
}

void TimerManager::Emit(const char* event) {
    if (emitToServer) emitToServer(event);
}

void TimerManager::StartTimerOnServer() {
    Emit("start timer");
}

void TimerManager::PauseTimerOnServer() {
    Emit("pause timer");
}

// A fake bank counts locally just like a real one but sends nothing; SyncTimerBank later stops it.
void TimerManager::ForceTimerBank(bool isFakeTimer) {
    onFakeBankTimer = isFakeTimer;
    if (!isFakeTimer) Emit("force timer bank");
    counting = false;
    countingBank = true;
    ticksLeft = 50;
    forcedBank = true;
    Debug::Log("Forced Time Bank!!");
}

void TimerManager::TryResumeTimer(const std::string& cardCurrentOwner, bool isFakeTimer) {
    onFakeBankTimer = isFakeTimer;
    // Must be false before the retry is armed, since FixedUpdate repeats the request only while it
    // is.
    timerResumed = false;
    resumeOwner_ = cardCurrentOwner;
    EmitResume();
    resumeTicks_ = kResumeEveryTicks;
}

void TimerManager::EmitResume() {
    const bool bank = secondsLeft <= 0;
    const bool running = bank ? countingBank : counting;
    // Only the client whose player owns the card asks, and the clock state is read afresh at each
    // retry.
    if (!running && !onFakeBankTimer && emitToServer && resumeOwner_ == HubLocalName())
        Emit(bank ? "start timer bank" : "resume timer");
    Debug::Log("Emitted to server!");
    Debug::Log("Waiting 5 seconds for server response");
}

void TimerManager::ResumeTimerOnServer() {
    // timerResumed starts true and is set again below, so a call with no request pending, or a
    // repeated one, changes nothing.
    if (timerResumed) return;
    if (secondsLeft > 0 && !counting) {
        counting = true;
        countingBank = false;
        ticksLeft = 50;
        Debug::Log("Resume Timer on Server");
    } else if (!countingBank) {
        counting = false;
        countingBank = true;
        ticksLeft = 50;
        Debug::Log("Resume TimerBank");
    }
    timerResumed = true;
    resumeTicks_ = 0;
}

void TimerManager::ResyncTime(int seconds, int oppBank, int selfBank) {
    secondsLeft = seconds;
    oppBankSecondsLeft = oppBank;
    selfBankSecondsLeft = selfBank;
    ringText = Clamped(seconds, kRoundSeconds);
    ringFill = Fill(seconds, kRoundSeconds);
    oppBankText = Clamped(oppBank, 180);
    selfBankText = Clamped(selfBank, 180);
    oppFill = Fill(oppBank, kBankSeconds);
    selfFill = Fill(selfBank, kBankSeconds);
}

void TimerManager::SyncTimerBank(int oppBank, int selfBank) {
    oppBankSecondsLeft = oppBank - 1;
    selfBankSecondsLeft = selfBank - 1;
    const float step = static_cast<float>(kyx::Time::deltaTime()) / kBankSeconds;
    if (oppBank != -1) {
        oppBankText = std::to_string(oppBankSecondsLeft);
        oppFill = std::clamp(oppFill - step, 0.f, 1.f);
    }
    if (selfBank != -1) {
        selfBankText = std::to_string(selfBankSecondsLeft);
        selfFill = std::clamp(selfFill - step, 0.f, 1.f);
    }
    if (onFakeBankTimer) countingBank = false;
}

void TimerManager::ColorizeTimeBanks(int localFaction, int opponentFaction) {
    selfFaction = localFaction;
    oppFaction = opponentFaction;
}

TimerReport TimerManager::Report(const std::string& lastFactionCard) const {
    // Filled by position, so the order must follow TimerReport; the opponent's bank precedes the
    // local one, and as both are int, a swap would still compile.
    return {lastFactionCard, secondsLeft, oppBankSecondsLeft, selfBankSecondsLeft,        counting,
            countingBank,    forcedBank,  inOvertime,         GameManager::LocalTurnNow()};
}
