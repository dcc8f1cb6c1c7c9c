/*
 * Plays a whole match with a recorder on each client, then replays the host's record on a lone
 * client and collects the same kind of turn boards from both runs, so that a test can compare
 * them. The live run notes boards from the match's eachTick; the replay notes them in RunUntil
 * after each tick. Both skip ticks on which round and turn have not changed since the last note. A
 * replay tick activates the client, runs the engine once and then gives the strings the client
 * sent to the dispatcher.
 */
#include "tests/support/ReplayMatch.h"

#include <algorithm>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "src/matchcontext/MatchContext.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/recording/ReplayDriver.h"
#include "tests/support/BoardText.h"
#include "tests/support/TwoClientMatch.h"

namespace kyx::test {

namespace {

// The recorder holds a plain pointer to the client's hub, so the client has to outlive it.
MatchRecorderManager* RecorderFor(MatchClient& client) {
    auto* recorder = GameObject::Create("MatchRecorderManager")->AddComponent<MatchRecorderManager>();
    recorder->hub = &client.hub;
    client.recorder = recorder;
    return recorder;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const TurnBoard& board) {
    return out << "round " << board.round << " turn " << board.turn << ": " << board.board;
}

RecordedMatch PlayRecordedMatch(const MatchConfig& hostConfig, int maxTicks) {
    RecordedMatch out;
    TwoClientMatch match(hostConfig);
    // The recorders are attached before PlayUntilFinished, whose first run builds the clients.
    MatchRecorderManager* host = RecorderFor(match.host());
    RecorderFor(match.guest());
    int round = 0, turn = 0;
    match.eachTick = [&] {
        GameManager& gm = match.host().game();
        // Round 0 is the time before the first round and is not noted. The first pair (1, 1)
        // differs from the starting (0, 0) and is stored; the same pair on the next tick is
        // dropped.
        if (gm.round < 1 || (gm.round == round && gm.turn == turn)) return;
        round = gm.round;
        turn = gm.turn;
        out.turnBoards.push_back({round, turn, match.Board(match.host())});
    };
    out.finished = match.PlayUntilFinished(maxTicks);
    // The record is taken over before match and its engine go. Without match actions it stays
    // empty, so a caller must test it before dereferencing.
    if (host->record && host->record->matchActions) out.record = *host->record;
    return out;
}

ReplayClient::ReplayClient(const RecordDataContainer& record, const MatchConfig& recordedConfig,
                           int speedIndex) {
    MatchConfig config = recordedConfig;
    config.replay = true;
    config.host = true;
    config.steps = MatchStepsKind::Turn;
    config.turnGraphs = true;
    // A record without data for a player gives that player an empty name.
    config.localName = record.LocalPlayerData ? record.LocalPlayerData->playerName : "";
    config.opponentName = record.OpponentPlayerData ? record.OpponentPlayerData->playerName : "";
    config.matchType = record.matchType;
    if (record.communityDeck) config.communityDeck = *record.communityDeck;
    config.localFactionDeck.clear();
    config.opponentFactionDeck.clear();
    if (!Engine::Current()) engine_ = std::make_unique<Engine>(EngineOptions{});
    client_ = std::make_unique<MatchClient>(config);
    // Sent strings only queue up here; Tick dispatches them once the engine tick is over.
    client_->hub.onSend = [this](const std::string& wire) { outbox_.push_back(wire); };
    recorder_ = RecorderFor(*client_);
    recorder_->record = record;
    recorder_->storedSpeedIndex = speedIndex;
    // Building comes last, when the recorder already has its record and speed.
    client_->Build();
}

ReplayClient::~ReplayClient() {
    // The match's objects go first, with the seams they installed, while the hub still lives.
    if (engine_) {
        engine_.reset();
    } else if (client_->context) {
        // The borrowed engine lives on, so the replay's own objects are destroyed one by one, and
        // a frame is run before the client goes.
        if (client_->context->events) GameObject::Destroy(&client_->context->events->gameObject());
        GameObject::Destroy(&client_->context->gameObject());
        GameObject::Destroy(&recorder_->gameObject());
        Engine::Current()->RunFrames(1);
    }
    client_.reset();
}

GameManager& ReplayClient::game() {
    return client_->game();
}

ReplayDriver* ReplayClient::driver() {
    return recorder_->replay();
}

void ReplayClient::Tick() {
    client_->Activate();
    Engine::Current()->RunTicks(1);
    // A replay hands what it sends straight to the dispatcher.
    std::vector<std::string> sent;
    // The swap leaves outbox_ free for strings sent by a handler during the loop. Appending to the
    // vector being walked would invalidate its iterators; those strings wait for the next tick.
    sent.swap(outbox_);
    for (const std::string& wire : sent) MoveDispatcher::handleActions(wire);
}

void ReplayClient::NoteTurnChange() {
    GameManager& gm = game();
    if (gm.round < 1 || (gm.round == round_ && gm.turn == turn_)) return;
    round_ = gm.round;
    turn_ = gm.turn;
    // The text must be joined exactly as TwoClientMatch::Board joins it, or equal boards would
    // compare as different.
    turnBoards.push_back(
        {round_, turn_, PrintBoard(client_->board()) + "\n  " + PrintFactions(client_->factions())});
}

std::string ReplayClient::State() {
    GameManager& gm = game();
    std::string out = "round " + std::to_string(gm.round) + " turn " + std::to_string(gm.turn) + ", list:";
    for (const ActionPtr& action : gm.pendingActions) out += " " + action->TypeName();
    if (ReplayDriver* replay = driver())
        for (int turn : {1, 2}) {
            const MatchRecorderDummyPlayer& player = replay->player(turn);
            out += "; " + player.playerName + (player.onTurn ? " on turn" : "") +
                   (player.waitForEndOfRound ? " waiting" : "") + " clock " + std::to_string(player.turnTime);
            // Rounds count from 1 and the lists from 0, so round 3 reads entry 2; round 0 is
            // clamped to entry 0.
            const size_t round = static_cast<size_t>(std::max(0, gm.round - 1));
            if (round < player.actions.size() && player.actions[round] && !player.actions[round]->empty()) {
                const RecordMatchAction& next = player.actions[round]->front();
                out += std::string(" next ") + RecordActionName(next.action) + " at " +
                       std::to_string(next.timeToWait);
            }
        }
    return out;
}

bool ReplayClient::RunUntil(const std::function<bool()>& condition, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        // The condition is tested before each tick and once more after the last, so a condition
        // that already holds costs no tick.
        if (condition()) return true;
        Tick();
        NoteTurnChange();
        if (eachTick) eachTick();
    }
    return condition();
}

bool ReplayClient::RunToEnd(int maxTicks) {
    return RunUntil(
        [this] {
            // A failed replay also ends the run with true, so a test has to look at driver() to
            // tell it from a finished match.
            ReplayDriver* replay = driver();
            return (replay && replay->failed()) || Reached(game(), client_->board(), MatchStep::Finished);
        },
        maxTicks);
}

}  // namespace kyx::test
