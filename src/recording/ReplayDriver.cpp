/*
 * Feeds a recorded match back into the running one. Start splits the steps between two replay
 * players and gives each the callbacks that carry out a step or report an error. StartNewRound and
 * EndTurn put one player on turn, and each CustomUpdate advances the clocks and lets that player
 * try its next step. Jumps raise the time scale until the wanted round is reached. The controls'
 * state gates the feeding, so pause, failure and stop all act through it.
 */
#include "src/recording/ReplayDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/actions/EndMatchActions.h"
#include "src/actions/TimerOrderActions.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHub.h"
#include "src/match/TurnControl.h"
#include "src/recording/ReplayStepActions.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// Replaces only the first star; a text without one comes back unchanged.
std::string Replace(std::string text, const std::string& star) {
    if (size_t at = text.find('*'); at != std::string::npos) text.replace(at, 1, star);
    return text;
}

}  // namespace

// The record is held by reference, not copied, so it must outlive the driver.
ReplayDriver::ReplayDriver(const RecordDataContainer& record, int storedSpeedIndex)
    : record_(record), controls_(record.matchType, storedSpeedIndex) {}

ReplayDriver::~ReplayDriver() = default;

void ReplayDriver::Start() {
    GameManager* gm = GameManager::instance;
    // Without a running match the steps are split with a limit of 8 rounds.
    const int roundLimit = gm ? gm->RoundLimit() : 8;
    static const std::vector<RecordMatchAction> none;
    ReplaySteps steps = DistributeSteps(record_.matchActions ? *record_.matchActions : none, roundLimit);
    maxRound_ = steps.maxRound;
    auto make = [&](int turn, const std::optional<RecordPlayerData>& data) {
        auto player = std::make_unique<MatchRecorderDummyPlayer>();
        player->playerTurn = turn;
        player->playerName = data ? data->playerName : std::string();
        player->matchType = record_.matchType;
        // Moves this turn's steps out of the split, with turn 1 at index 0, so make may be called
        // only once for each turn.
        player->GetActions(std::move(steps.players[static_cast<size_t>(turn - 1)]));
        // The callbacks are stored in the player they point to, so this raw pointer lives as long
        // as they do.
        MatchRecorderDummyPlayer* self = player.get();
        player->carryOut = [this, self](const RecordMatchAction& step) {
            if (ShowRecordedMessage(step)) return;
            std::string why;
            // A step that can't be carried out is logged and skipped, and the replay goes on;
            // onError, by contrast, stops it.
            if (!CarryOutReplayStep(step, self->playerName, &why))
                Debug::LogError(std::string("Replay step ") + RecordActionName(step.action) + " of " +
                                self->playerName + " skipped: " + why);
        };
        player->onError = [this, self](const std::string& why) { Fail(*self, why); };
        return player;
    };
    player1_ = make(1, record_.LocalPlayerData);
    player2_ = make(2, record_.OpponentPlayerData);
    if (screen.limitRoundButtons) screen.limitRoundButtons(maxRound_);
    controls_.Start();
}

MatchRecorderDummyPlayer* ReplayDriver::PlayerOfTurn(int turn) const {
    if (turn == 1) return player1_.get();
    if (turn == 2) return player2_.get();
    return nullptr;
}

void ReplayDriver::CustomUpdate() {
    if (!player1_ || !player2_) return;
    player1_->FixedUpdate();
    player2_->FixedUpdate();
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // Checked before the stop test, because a jump must also end, and restore the speed, when the
    // replay is stopped during it.
    if (jumping()) EndJumpWhenThere();
    if (controls_.state == RecorderState::stop) return;
    if (MatchRecorderDummyPlayer* player = PlayerOfTurn(gm->turn))
        player->CustomUpdate(gm->round, gm->pendingActions.empty());
}

// Returns true only when the screen showed the message; false leaves the step to the normal way of
// carrying it out.
bool ReplayDriver::ShowRecordedMessage(const RecordMatchAction& step) const {
    if (step.action != RecordActionType::UIMessage || !step.factionCardData || !screen.showMessage)
        return false;
    const RecordFactionCardData& message = *step.factionCardData;
    screen.showMessage(message.cardID,
                       record_.LocalPlayerData && message.cardOwner == record_.LocalPlayerData->playerName);
    return true;
}

void ReplayDriver::StartNewRound(int turn) {
    if (MatchRecorderDummyPlayer* player = PlayerOfTurn(turn)) player->OnNewRound();
}

void ReplayDriver::EndTurn(int newTurn) {
    GameManager* gm = GameManager::instance;
    // Rounds beyond the last recorded one get no player on turn: with a maxRound_ of 3, a turn
    // passed in round 4 is ignored.
    if (!gm || controls_.state != RecorderState::playing || gm->round > maxRound_) return;
    if (newTurn != 1 && newTurn != 2) return;
    TurnActionHooks::Get().StartTurnDisplay(newTurn == 1);
    gm->turnControl = std::make_unique<TurnControl>();
    StartNewRound(newTurn);
}

// Needs both players in the record, otherwise neither deck is set; a player without a deck list
// gets an empty deck.
void ReplayDriver::SetFactionDecks() const {
    FactionManager* fm = FactionManager::instance;
    if (!fm || !record_.LocalPlayerData || !record_.OpponentPlayerData) return;
    static const std::vector<std::string> none;
    const RecordPlayerData& local = *record_.LocalPlayerData;
    const RecordPlayerData& opponent = *record_.OpponentPlayerData;
    fm->SetFactionDecks(local.factionDeck ? *local.factionDeck : none, local.playerFactionName,
                        opponent.factionDeck ? *opponent.factionDeck : none, opponent.playerFactionName);
}

void ReplayDriver::Fail(const MatchRecorderDummyPlayer& player, const std::string& /*why*/) {
    // Stopped before the dialog opens, so no further step is fed while it waits for its answer.
    controls_.state = RecorderState::stop;
    failed_ = true;
    KyxAlertManager::CreateAlert(Localized("loc_tit_store_error"),
                                 Replace(Localized("loc_txt_recordplay_actionerror"), player.playerName),
                                 [this] {
                                     if (screen.returnToMainMenu) screen.returnToMainMenu();
                                 });
}

void ReplayDriver::StopReplay() {
    if (LocalTimerManager* timers = LocalTimerManager::instance)
        timers->AddPriorityAction(std::make_shared<LocalTimerOrderAction>(
            LocalTimerOrder::StopTimer, std::vector<std::string>{std::string()}, HubLocalName()));
    if (GameManager* gm = GameManager::instance)
        gm->pendingActions.insert(gm->pendingActions.begin(), std::make_shared<EndMatchAction>());
    if (screen.hideControls) screen.hideControls();
    // With the state at stop, a jump target left standing would end on the next tick and might
    // pause, putting a placeholder ahead of the end action; hence the target is cleared as well.
    controls_.state = RecorderState::stop;
    // A jump under way ends with the replay.
    jumpTarget_ = 0;
    if (screen.hideRoundMarker) screen.hideRoundMarker();
    Time::SetTimeScale(controls_.speed().Current());
}

void ReplayDriver::PlayRound(int round) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // The time scale is tested too, so the engine still running at jump speed counts as a jump
    // even without a target.
    const bool underWay = jumping() || Time::timeScale() == ReplaySpeed::kJumpScale;
    switch (JudgeRoundJump(round, gm->RoundLimit(), maxRound_, gm->round, underWay)) {
        case RoundJump::Forward:
            return JumpTo(round, false);
        case RoundJump::Backward:
            // Without an owner's restart callback, a jump back does nothing.
            if (restartAtRound) restartAtRound(round);
            return;
        default:
            return;
    }
}

void ReplayDriver::JumpTo(int round, bool pauseAtEnd) {
    jumpTarget_ = round;
    pauseAtJumpEnd_ = pauseAtEnd;
    if (screen.showRoundMarker) screen.showRoundMarker(round);
    Time::SetTimeScale(ReplaySpeed::kJumpScale);
    // Checked at once, so a jump to the round already being played ends within this call: in round
    // 1, JumpTo(1, true) just pauses.
    EndJumpWhenThere();
}

void ReplayDriver::EndJumpWhenThere() {
    GameManager* gm = GameManager::instance;
    // The round must match exactly; a round beyond the target does not end the jump.
    if (!gm || (gm->round != jumpTarget_ && controls_.state != RecorderState::stop)) return;
    jumpTarget_ = 0;
    if (screen.hideRoundMarker) screen.hideRoundMarker();
    Time::SetTimeScale(controls_.speed().Current());
    // Comes last because pausing sets the time scale to 1, which the line above would otherwise
    // overwrite with the chosen speed.
    if (pauseAtJumpEnd_) controls_.PauseRecord();
}

}  // namespace kyx
