#include "tests/support/MatchHarness.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/MatchSteps.h"
#include "src/actions/MoveDispatcher.h"
#include "tests/support/BoardText.h"

namespace kyx::test {

namespace {

// Stand-ins for the start-of-match steps of the turn and pacing actions.

class InitialDrawStep : public KyXAction {
  public:
    // Draws and leaves the list in the same update, so each queued step makes one draw. The 3 is
    // the row, as in Deal's use of the same call, not a number of cards.
    void CustomUpdate() override {
        AssignOrigin();
        if (CardManager::instance) CardManager::instance->DrawCommunity(false, 3, "null", true);
        RemoveActionFromList();
    }
    std::string TypeName() const override { return "InitialDrawStep"; }
};

class TurnOrderPickStep : public KyXAction {
  public:
    explicit TurnOrderPickStep(bool inverse) : inverse_(inverse) {}
    bool IsTurnOrderPickAction() const override { return true; }
    // The first update only marks the step as running. Each later one repeats the pick until
    // processTicks reads -1, which this class never sets itself.
    void CustomUpdate() override {
        if (!inProcess) {
            inProcess = true;
            AssignOrigin();
            return;
        }
        if (processTicks == -1) {
            RemoveActionFromList();
            return;
        }
        // The player's click on the picker window.
        if (GameManager::instance) GameManager::instance->PickTurnOrder(inverse_);
    }
    std::string TypeName() const override { return "TurnOrderPickStep"; }

  private:
    bool inverse_;
};

class SelectedTurnOrderRequestStep : public KyXRequest {
  public:
    explicit SelectedTurnOrderRequestStep(std::string first) : first_(std::move(first)) {}
    std::string TypeName() const override { return "SelectedTurnOrderRequestStep"; }

  protected:
    // Gives, for example, Alice/SelectedTurnOrderAction/Bob. Dispatch splits at the slashes and
    // reads fields by position, so a player name must not contain one.
    std::string BuildWireString() override {
        return MatchHub::Get()->LocalPlayerName() + "/SelectedTurnOrderAction/" + first_;
    }

  private:
    std::string first_;
};

class SelectedTurnOrderStep : public KyXAction {
  public:
    explicit SelectedTurnOrderStep(std::string first) : first_(std::move(first)) {}
    // For local player Alice, first_ "Bob" sets the inverse order and "Alice" the normal one. The
    // step stays listed until its second update, which keeps the match list from looking empty in
    // between.
    void CustomUpdate() override {
        if (!inProcess) {
            inProcess = true;
            AssignOrigin();
            if (GameManager::instance)
                GameManager::instance->inverseTurnOrder = first_ != MatchHub::Get()->LocalPlayerName();
            return;
        }
        RemoveActionFromList();
    }
    std::string TypeName() const override { return "SelectedTurnOrderStep"; }

  private:
    std::string first_;
};

class WaitForOtherPlayerStep : public KyXAction {
  public:
    WaitForOtherPlayerStep(TestHub& hub, LoopbackRelay& relay, bool answer)
        : hub_(hub), relay_(relay), answer_(answer) {}
    // FeedOpponent only queues the answer, so it arrives in a later pump, where Dispatch clears
    // the flag set here. With answer_ false the step stays listed until something else clears the
    // flag.
    void CustomUpdate() override {
        if (!inProcess) {
            inProcess = true;
            AssignOrigin();
            hub_.waitingForPlayer = true;
            // The other player chooses at once and starts.
            if (answer_)
                relay_.FeedOpponent(hub_.opponentName + "/SelectedTurnOrderAction/" + hub_.opponentName);
            return;
        }
        if (!hub_.waitingForPlayer) RemoveActionFromList();
    }
    std::string TypeName() const override { return "WaitForOtherPlayerStep"; }

  private:
    TestHub& hub_;
    LoopbackRelay& relay_;
    bool answer_;
};

class StandInSteps : public MatchSteps {
  public:
    // Keeps references, not copies: config, hub and relay must outlive these steps. Start passes
    // the harness's own members.
    StandInSteps(const MatchConfig& config, TestHub& hub, LoopbackRelay& relay)
        : config_(config), hub_(hub), relay_(relay) {}
    ActionPtr MakeInitialDraw() override { return std::make_shared<InitialDrawStep>(); }
    ActionPtr MakeGenericWaitForOtherPlayer() override {
        return std::make_shared<WaitForOtherPlayerStep>(hub_, relay_, config_.opponentAnswersTurnOrder);
    }
    ActionPtr MakeTurnOrderPickAction() override {
        return std::make_shared<TurnOrderPickStep>(config_.localPicksInverse);
    }
    ActionPtr MakeSelectedTurnOrderRequest(const std::string& first) override {
        return std::make_shared<SelectedTurnOrderRequestStep>(first);
    }

  private:
    const MatchConfig& config_;
    TestHub& hub_;
    LoopbackRelay& relay_;
};

std::string Id(const CommunityCard* card) {
    return card ? card->cardID : "null";
}

}  // namespace

// Runs until the queue is empty, so a string queued by the dispatcher itself is delivered in the
// same call. Each string is taken off the queue before dispatch for that reason. Without a
// dispatcher, strings are still recorded and counted.
size_t LoopbackRelay::Pump() {
    size_t count = 0;
    while (!inbox_.empty()) {
        std::string wire = std::move(inbox_.front());
        inbox_.pop_front();
        delivered.push_back(wire);
        if (dispatcher) dispatcher(wire);
        ++count;
    }
    return count;
}

EventLog::EventLog() {
    auto local = [](bool l) { return std::string(" local=") + (l ? "1" : "0"); };
    // Stores the matching removal with each subscription. The event is held by reference and must
    // outlive this log.
    auto add = [this](auto& event, auto handler) {
        int id = event.Add(handler);
        unsubscribe_.push_back([&event, id] { event.Remove(id); });
    };
    add(InGameEvents::_StartMatch,
        [this](TypeOfMatch t) { lines.push_back("StartMatch type=" + std::to_string(int(t))); });
    add(InGameEvents::_EndMatch, [this](TypeOfMatch t, GameResults r) {
        lines.push_back("EndMatch type=" + std::to_string(int(t)) + " result=" + std::to_string(int(r)));
    });
    add(InGameEvents::_KillCommCard, [this, local](bool l, CommunityCard* c) {
        lines.push_back("KillCommCard" + local(l) + " card=" + Id(c));
    });
    add(InGameEvents::_ReviveCard, [this, local](bool l, CommunityCard* c, int row) {
        lines.push_back("ReviveCard" + local(l) + " card=" + Id(c) + " row=" + std::to_string(row));
    });
    add(InGameEvents::_ChangeCardValue,
        [this, local](bool l) { lines.push_back("ChangeCardValue" + local(l)); });
    add(InGameEvents::_MoveCard, [this, local](bool l, CommunityCard* c, int from, int to) {
        lines.push_back("MoveCard" + local(l) + " card=" + Id(c) + " from=" + std::to_string(from) +
                        " to=" + std::to_string(to));
    });
}

// The handlers write to this object's lines, so none may stay subscribed once it is gone.
EventLog::~EventLog() {
    for (auto& undo : unsubscribe_) undo();
}

// Counts lines that start with prefix: "KillCommCard local=1" counts the local kills only, and an
// empty prefix counts every line.
size_t EventLog::Count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

const char* StepName(MatchStep step) {
    switch (step) {
        case MatchStep::DeckFilled:
            return "DeckFilled";
        case MatchStep::LeaderDecided:
            return "LeaderDecided";
        case MatchStep::InitialDraws:
            return "InitialDraws";
        case MatchStep::FirstTurn:
            return "FirstTurn";
        case MatchStep::Finished:
            return "Finished";
    }
    return "?";
}

bool Reached(GameManager& gm, CardManager& cm, MatchStep step) {
    switch (step) {
        case MatchStep::DeckFilled:
            // Draws can empty the deck later, so a begun round also counts as proof that it was
            // filled.
            return !cm.deckCards.empty() || gm.round > 0;
        case MatchStep::LeaderDecided:
            return gm.leader != 0;
        case MatchStep::InitialDraws:
            // Before round 1 the list must also be empty, since a draw may still be waiting there.
            return gm.round > 0 || (gm.phase >= 4 && gm.round == 0 && gm.pendingActions.empty());
        case MatchStep::FirstTurn:
            return gm.round >= 1;
        case MatchStep::Finished:
            // With a round limit of 10 this holds from round 12 on.
            return gm.round >= gm.RoundLimit() + 2;
    }
    return false;
}

MatchHarness::MatchHarness(MatchConfig config) : client_(config) {
    engine_ = std::make_unique<kyx::Engine>(kyx::EngineOptions{});
    events_ = std::make_unique<EventLog>();
    // While paused, an own string is not queued at all, so ending the pause does not deliver it
    // later. Strings fed for the opponent still pass.
    client_.hub.onSend = [this](const std::string& wire) {
        if (!relay_.paused) relay_.Send(wire);
    };
    relay_.dispatcher = [this](const std::string& wire) { Dispatch(wire); };
}

// Members die in reverse order of declaration, which would take the client and relay before the
// engine. Resetting here lets the engine go while hub, hooks and relay still exist, and after the
// log has unsubscribed.
MatchHarness::~MatchHarness() {
    events_.reset();
    engine_.reset();
}

void MatchHarness::Start() {
    if (started_) return;
    started_ = true;
    client_.Build(std::make_unique<StandInSteps>(client_.config, client_.hub, relay_), true);
}

// Pumping after every single tick lets the next tick see the effects of strings sent in this one.
void MatchHarness::Tick(int ticks) {
    if (!started_) Start();
    for (int i = 0; i < ticks; ++i) {
        engine_->RunTicks(1);
        ++ticks_;
        relay_.Pump();
    }
}

// With n at 0 nothing happens, not even the start, whereas Tick(0) still starts the match.
void MatchHarness::RunTicks(int n) {
    for (int i = 0; i < n; ++i) Tick();
}

// The started_ test comes first because game() and board() need the built match.
bool MatchHarness::Reached(MatchStep step) {
    return started_ && kyx::test::Reached(game(), board(), step);
}

bool MatchHarness::RunUntil(MatchStep step, int maxTicks) {
    bool ok = RunUntil([this, step] { return Reached(step); }, maxTicks);
    if (!ok) kyx::Debug::LogError(std::string("Match harness: step ") + StepName(step) + " not reached.");
    return ok;
}

// Tests the condition before each tick and once after the last: a limit of 3 allows four tests,
// and a limit of 0 tests once without ticking.
bool MatchHarness::RunUntil(const std::function<bool()>& condition, int maxTicks) {
    if (!started_) Start();
    for (int i = 0; i < maxTicks; ++i) {
        if (condition()) return true;
        Tick();
    }
    return condition();
}

std::string MatchHarness::BoardSnapshot() {
    return PrintBoard(board());
}

// Strings with fewer than two fields or an unknown sender are logged and dropped. Actions other
// than the turn-order choice change nothing here beyond the echo of an own string.
void MatchHarness::Dispatch(const std::string& wire) {
    std::vector<std::string> fields = kyx::SplitText(wire, '/');
    if (fields.size() < 2) {
        kyx::Debug::LogError("Match harness: malformed move string \"" + wire + "\"");
        return;
    }
    TestHub& hub = client_.hub;
    const std::string& sender = fields[0];
    if (sender != hub.localName && sender != hub.opponentName) {
        kyx::Debug::LogError("Match harness: move string from an unknown sender dropped: " + wire);
        return;
    }
    if (sender == hub.localName) hub.echoes.OnOwnEcho(wire);
    // Either player's choice ends the wait. The order itself changes only when the queued step
    // runs in a later tick.
    if (fields[1] == "SelectedTurnOrderAction" && fields.size() >= 3 && started_) {
        hub.waitingForPlayer = false;
        game().pendingActions.push_back(std::make_shared<SelectedTurnOrderStep>(fields[2]));
    }
}

void MatchHarness::UseMoveDispatcher() {
    // The stand-in turn-order string is the harness's own; every other string is the real one's.
    relay_.dispatcher = [this](const std::string& wire) {
        if (wire.find("/SelectedTurnOrderAction/") != std::string::npos)
            Dispatch(wire);
        else
            MoveDispatcher::handleActions(wire);
    };
}

ActionList& MatchHarness::G() {
    return game().pendingActions;
}

// Takes the first deck card of the colour, or returns null if there is none. Returning at once
// matters, as the draw may change the list being walked.
CommunityCard* MatchHarness::Deal(int row, CardColors color) {
    for (CommunityCard* card : board().deckCards)
        if (card->properties.cardColor == color) return board().DrawCommunity(false, row, card->cardID, true);
    return nullptr;
}

CommunityCard* MatchHarness::DealId(int row, const std::string& id) {
    return board().DrawCommunity(false, row, id, true);
}

std::vector<CommunityCard*> MatchHarness::Movable(CardColors color) {
    return board().GetCardsFromColor(color, nullptr);
}

// The card must be at x before the release, because the release handler takes no position of its
// own.
void MatchHarness::DropAt(CommunityCard* card, float x) {
    kyx::Vector3 at = card->transform().position();
    card->transform().SetPosition({x, at.y, at.z});
    card->OnReleaseDrag();
}

// Divisions at 2.0 and 4.0 give 3.0. Nothing checks the range: row must not be negative, and row +
// 1 must still be a valid index.
float MatchHarness::RowCentre(int row) {
    const auto& d = board().xDivisions;
    return (d[static_cast<size_t>(row)] + d[static_cast<size_t>(row) + 1]) / 2;
}

std::vector<std::string> MatchHarness::Row(int row) {
    std::vector<std::string> ids;
    for (CommunityCard* c : board().cardsOnBoard[static_cast<size_t>(row)]) ids.push_back(c->cardID);
    return ids;
}

// Looks at the match list only. If that is already empty it returns true without a tick, leaving
// strings just fed to the relay undelivered.
bool MatchHarness::Settle(int limit) {
    return RunUntil([this] { return G().empty(); }, limit);
}

// The fixed seed keeps the shuffled deck the same from run to run.
MatchConfig CardBoard::Config(const std::string& local, const std::string& opponent, bool host) {
    MatchConfig c;
    c.localName = local;
    c.opponentName = opponent;
    c.host = host;
    c.seed = 7;
    return c;
}

// The order matters: prepare can still swap the installed hooks before Start builds the match with
// them, and the real dispatcher is in place before the first string is pumped.
CardBoard::CardBoard(MatchConfig config, const std::function<void(MatchClient&)>& prepare)
    : MatchHarness(std::move(config)), hooks(client().cardHooks) {
    if (prepare) prepare(client());
    UseMoveDispatcher();
    Start();
    // The result is not checked: if the first turn is not reached, an error is logged and the
    // setup goes on.
    RunUntil(MatchStep::FirstTurn);
    // The turn graphs are not part of these tests: the tests queue the steps themselves.
    game().turn = 1;
    // A frame takes the opponent's placeholder card out of the pending faction cards.
    engine().RunFrames(1);
}

}  // namespace kyx::test
