#include "tests/match/support/MatchHarness.h"

#include <cstdio>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/cards/faction/EmptyFactionCard.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchSteps.h"
#include "src/match/RoundEffectManager.h"

namespace match_testing {

namespace {

// Empty fields in the middle are kept, but a trailing one is not: "a//b" gives three fields, "a/"
// gives one and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator)) fields.push_back(field);
    return fields;
}

// Stand-ins for the start-of-match steps of the turn and pacing actions.

class InitialDrawStep : public KyXAction {
  public:
    // Does its work in a single update. It leaves the list even when there is no card manager, so
    // the steps behind it are not held up.
    void CustomUpdate() override {
        AssignOrigin();
        if (CardManager::instance) CardManager::instance->DrawCommunity(false, 3, "null", true);
        RemoveActionFromList();
    }
    std::string TypeName() const override { return "InitialDrawStep"; }
};

// The first update just starts the step. Later ones make the pick, until processTicks reads -1 and
// the step removes itself.
class TurnOrderPickStep : public KyXAction {
  public:
    explicit TurnOrderPickStep(bool inverse) : inverse_(inverse) {}
    bool IsTurnOrderPickAction() const override { return true; }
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
    // Dispatch splits this at the slashes and takes the third field as the player who starts, so a
    // name must not contain a slash.
    std::string BuildWireString() override {
        return MatchHub::Get()->LocalPlayerName() + "/SelectedTurnOrderAction/" + first_;
    }

  private:
    std::string first_;
};

// Made by Dispatch for a choice from either player. The first update applies it and the second
// removes the step.
class SelectedTurnOrderStep : public KyXAction {
  public:
    explicit SelectedTurnOrderStep(std::string first) : first_(std::move(first)) {}
    void CustomUpdate() override {
        if (!inProcess) {
            inProcess = true;
            AssignOrigin();
            // The order is inverse when the named player is not the local one, so the same string
            // leads to opposite values for the two players.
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

// Holds the list until Dispatch clears waitingForPlayer. Without the automatic answer it stays
// until a turn-order string is fed in from elsewhere.
class WaitForOtherPlayerStep : public KyXAction {
  public:
    WaitForOtherPlayerStep(TestHub& hub, LoopbackRelay& relay, bool answer)
        : hub_(hub), relay_(relay), answer_(answer) {}
    void CustomUpdate() override {
        if (!inProcess) {
            inProcess = true;
            AssignOrigin();
            // Raised before the answer is fed, since the arrival of that answer is what lowers it
            // again.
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
    // References, so the hub and the relay must outlive each step made with them.
    TestHub& hub_;
    LoopbackRelay& relay_;
    bool answer_;
};

class StandInSteps : public MatchSteps {
  public:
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
    // Read whenever a step is made, not copied, so the harness that holds the settings must
    // outlive this object.
    const MatchConfig& config_;
    TestHub& hub_;
    LoopbackRelay& relay_;
};

// Lets the event log write a line for an event that carries no card.
std::string Id(const CommunityCard* card) {
    return card ? card->cardID : "null";
}

}  // namespace

// Sixteen cards with ids 05-1-001 to 05-1-016 and values 1 to 16. The remainders spread the traits
// evenly: each colour index from 0 to 7 comes up twice, the starting positions go round 1, 2, 3,
// and with two copies each the deck holds 32 cards.
std::vector<CommunityCardValues> DefaultCatalogue() {
    std::vector<CommunityCardValues> catalogue;
    for (int i = 0; i < 16; ++i) {
        CommunityCardValues v;
        char id[16];
        std::snprintf(id, sizeof id, "05-1-%03d", i + 1);
        v.cardID = id;
        v.cardName = "Card" + std::to_string(i + 1);
        v.value = i + 1;
        v.cardColor = static_cast<CardColors>(i % 8);
        // The 1 + keeps clear of 0, a value for which the drop rules know no starting row.
        v.startingPosition = static_cast<StartingPosition>(1 + i % 3);
        v.numberOfCopies = 2;
        // Every fourth card draws from the community deck and every fifth from the faction deck,
        // beginning with the first; that card does both.
        v.communityDraws = i % 4 == 0 ? 1 : 0;
        v.factionDraws = i % 5 == 0 ? 1 : 0;
        // Moves one card of its own colour.
        switch (v.cardColor) {
            case CardColors::blue:
                v.blue = 1;
                break;
            case CardColors::black:
                v.black = 1;
                break;
            case CardColors::brown:
                v.brown = 1;
                break;
            case CardColors::green:
                v.green = 1;
                break;
            case CardColors::red:
                v.red = 1;
                break;
            case CardColors::orange:
                v.orange = 1;
                break;
            case CardColors::gray:
                v.grey = 1;
                break;
            case CardColors::purple:
                v.purple = 1;
                break;
            case CardColors::none:
                break;
        }
        v.StoreMovements();
        catalogue.push_back(v);
    }
    return catalogue;
}

// Adds the copy number to the id, so the two copies of 05-1-001 become 05-1-0010 and 05-1-0011 and
// can be told apart. The shuffle has its own seeded source, so the same catalogue and seed give
// the same deck.
std::vector<std::string> BuildCommunityDeck(const std::vector<CommunityCardValues>& catalogue,
                                            uint64_t seed) {
    std::vector<std::string> deck;
    for (const auto& entry : catalogue)
        for (int copy = 0; copy < entry.numberOfCopies; ++copy)
            deck.push_back(entry.cardID + std::to_string(copy));
    kyx::RandomSource random(seed);
    random.Shuffle(deck);
    return deck;
}

// A computer opponent overrides the configured name and match type. The deck is built from the
// catalogue member, and members are initialised in the order of their declaration, so catalogue
// must stay declared before communityDeck. A deck given in the settings is used as it is, without
// a shuffle.
TestHub::TestHub(const MatchConfig& config)
    : localName(config.localName),
      opponentName(config.opponent == OpponentKind::Computer ? "Machine" : config.opponentName),
      opponentIsAI(config.opponent == OpponentKind::Computer),
      host(config.host),
      replay(config.replay),
      automatedTestMode(config.automatedTestMode),
      matchType(config.opponent == OpponentKind::Computer ? TypeOfMatch::AI : config.matchType),
      catalogue(config.catalogue.empty() ? DefaultCatalogue() : config.catalogue),
      communityDeck(config.communityDeck.empty() ? BuildCommunityDeck(catalogue, config.seed)
                                                 : config.communityDeck) {}

// Recorded before it is passed on, so a string shows up in the sent list even while the relay is
// paused.
void TestHub::SendAction(const std::string& wire) {
    sent.push_back(wire);
    if (onSend) onSend(wire);
}

// Runs until the inbox is empty, so strings added by the dispatcher are delivered in the same
// call. Each one is taken out before it is dispatched, which leaves the queue free to grow
// meanwhile. The pause flag is not looked at here.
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
    // Pairs each subscription with its undo. The handlers capture this log, so they must be
    // removed before it goes away.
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
        // A local move of card A from row 4 to row 3 reads "MoveCard local=1 card=A from=4 to=3".
        lines.push_back("MoveCard" + local(l) + " card=" + Id(c) + " from=" + std::to_string(from) +
                        " to=" + std::to_string(to));
    });
}

// Takes the handlers off the shared events, which would otherwise call into a destroyed log.
EventLog::~EventLog() {
    for (auto& undo : unsubscribe_) undo();
}

// Matches at the start of the line, so "MoveCard" counts all moves and "MoveCard local=1" just the
// local ones. An empty prefix counts every line.
size_t EventLog::Count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

// Without a default case the compiler can warn when a new step is not handled; the final return
// covers values outside the enumeration.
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

// The hub reads config_, so the settings are moved in first. The log subscribes here and not in
// Start, so it also hears events from the first tick. Both callbacks capture this and rely on the
// harness staying at its address.
MatchHarness::MatchHarness(MatchConfig config) : config_(std::move(config)) {
    engine_ = std::make_unique<kyx::Engine>(kyx::EngineOptions{});
    hub_ = std::make_unique<TestHub>(config_);
    MatchHub::Set(hub_.get());
    MatchHooks::Set(&hooks_);
    events_ = std::make_unique<EventLog>();
    hub_->onSend = [this](const std::string& wire) {
        // A string sent during a pause is not queued for later. Whoever lifts the pause has to
        // send it again.
        if (!relay_.paused) relay_.Send(wire);
    };
    relay_.dispatcher = [this](const std::string& wire) { Dispatch(wire); };
}

// The log unsubscribes first, and the engine goes while the hub and hooks are still registered, so
// objects can still reach them as they are torn down. The hub is unregistered only if it is still
// this harness's own.
MatchHarness::~MatchHarness() {
    events_.reset();
    engine_.reset();
    if (MatchHub::Get() == hub_.get()) MatchHub::Set(nullptr);
    MatchHooks::Set(nullptr);
}

// A second call does nothing, so tests may call it early or leave it to the first tick. The seed,
// the draw count and the steps are set before any tick runs.
void MatchHarness::Start() {
    if (started_) return;
    started_ = true;
    kyx::GameObject* events = kyx::GameObject::Create("InGameEvents");
    events->AddComponent<InGameEvents>();
    kyx::GameObject* match = kyx::GameObject::Create("Match");
    match->AddComponent<CardManager>();
    match->AddComponent<FactionManager>();
    match->AddComponent<RoundEffectManager>();
    match->AddComponent<LocalTimerManager>();
    auto* gm = match->AddComponent<GameManager>();
    gm->SetSeed(config_.seed);
    gm->initialCommunityCardsToDraw = config_.initialCommunityCardsToDraw;
    gm->emptyCardPF = [match] { return EmptyFactionCard::Create(match); };
    if (config_.standInSteps) {
        steps_ = std::make_unique<StandInSteps>(config_, *hub_, relay_);
        // A raw pointer: the harness keeps ownership, and its destructor resets the engine before
        // the steps are destroyed with the other members.
        gm->steps = steps_.get();
    }
}

// Strings are delivered after the engine's tick. One sent during a tick is therefore dispatched at
// the end of that same tick, and an action it queues waits for the next.
void MatchHarness::Tick() {
    if (!started_) Start();
    engine_->RunTicks(1);
    ++ticks_;
    relay_.Pump();
}

void MatchHarness::RunTicks(int n) {
    for (int i = 0; i < n; ++i) Tick();
}

// False while the managers do not exist. The early steps also accept a later round, because the
// state they look for can pass, as when the deck runs empty again.
bool MatchHarness::Reached(MatchStep step) const {
    GameManager* gm = GameManager::instance;
    CardManager* cm = CardManager::instance;
    if (!gm || !cm) return false;
    switch (step) {
        case MatchStep::DeckFilled:
            return !cm->deckCards.empty() || gm->round > 0;
        case MatchStep::LeaderDecided:
            return gm->leader != 0;
        case MatchStep::InitialDraws:
            return gm->round > 0 || (gm->phase >= 4 && gm->round == 0 && gm->pendingActions.empty());
        case MatchStep::FirstTurn:
            return gm->round >= 1;
        case MatchStep::Finished:
            // Two past the limit: with a limit of 10, the match counts as finished from round 12.
            return gm->round >= gm->RoundLimit() + 2;
    }
    return false;
}

bool MatchHarness::RunUntil(MatchStep step, int maxTicks) {
    bool ok = RunUntil([this, step] { return Reached(step); }, maxTicks);
    if (!ok) kyx::Debug::LogError(std::string("Match harness: step ") + StepName(step) + " not reached.");
    return ok;
}

// The condition is tested before each tick and once more after the last, so one that already holds
// costs no tick and a limit of 0 still tests it once.
bool MatchHarness::RunUntil(const std::function<bool()>& condition, int maxTicks) {
    if (!started_) Start();
    for (int i = 0; i < maxTicks; ++i) {
        if (condition()) return true;
        Tick();
    }
    return condition();
}

// This and the four accessors below dereference the instance without a check, so they need a
// started match.
GameManager& MatchHarness::game() {
    return *GameManager::instance;
}
CardManager& MatchHarness::board() {
    return *CardManager::instance;
}
FactionManager& MatchHarness::factions() {
    return *FactionManager::instance;
}
RoundEffectManager& MatchHarness::roundEffects() {
    return *RoundEffectManager::instance;
}
LocalTimerManager& MatchHarness::timers() {
    return *LocalTimerManager::instance;
}

// Puts all piles on one line in their stored order, so two snapshots differ even if just the order
// of cards does. A card A worth 3 alone in row 0 gives "0: A:3 | "; index 7 is the plateau.
std::string MatchHarness::BoardSnapshot() {
    CardManager& b = board();
    std::string out;
    auto list = [](const std::vector<CommunityCard*>& cards) {
        std::string s;
        for (auto* c : cards) s += " " + c->cardID + ":" + std::to_string(c->properties.value);
        return s;
    };
    for (int r = 0; r < 7; ++r) out += std::to_string(r) + ":" + list(b.cardsOnBoard[r]) + " | ";
    out += "7:" + list(b.plateauCards) + " | deck:" + list(b.deckCards) +
           " | afterlife:" + list(b.afterlifeCards);
    return out;
}

// Strings with fewer than two fields or from an unknown sender are logged and dropped before they
// can touch the match.
void MatchHarness::Dispatch(const std::string& wire) {
    std::vector<std::string> fields = Split(wire, '/');
    if (fields.size() < 2) {
        kyx::Debug::LogError("Match harness: malformed move string \"" + wire + "\"");
        return;
    }
    const std::string& sender = fields[0];
    if (sender != hub_->localName && sender != hub_->opponentName) {
        kyx::Debug::LogError("Match harness: move string from an unknown sender dropped: " + wire);
        return;
    }
    // Just the local player's own strings count as echoes, which is how an action that waits for
    // its string learns of its return.
    if (sender == hub_->localName) hub_->echoes.OnOwnEcho(wire);
    // A turn-order string without a third field is passed over silently, and so are other actions,
    // whose part ends with the echo above.
    if (fields[1] == "SelectedTurnOrderAction" && fields.size() >= 3 && GameManager::instance) {
        // This is what releases a waiting step; the choice itself is applied when the queued step
        // runs.
        hub_->waitingForPlayer = false;
        GameManager::instance->pendingActions.push_back(std::make_shared<SelectedTurnOrderStep>(fields[2]));
    }
}

}  // namespace match_testing
