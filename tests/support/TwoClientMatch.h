#pragma once
// Two headless clients of one match in one engine, the way the match server joins them: every
// string either client sends is relayed to both, in one order, and delivered to each right after
// its own tick. The host and the guest tick in turn, each made current while it runs. This is the
// fixture of every two-client test:
//
//   TwoClientMatch match;                       // the turn family's steps and the authored graphs
//   match.StartMatch();
//   ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
//   match.SetBoard("1: 3 5!f | 4: 7");          // the same cards on both, from the host's view
//   match.Drop(match.host(), "3", 0);           // a move: the host's player drops card 3 on row 0
//   ASSERT_TRUE(match.Settle());                // both clients have applied it
//   match.AssertAgree();                        // exact agreement of both boards
//
// Agree() compares everything both players see: rows in order, each card's value, colour and
// statuses in order, the staging row, the afterlife, the deck's count, the scores, both faction
// hands, faction deck counts and discards (the guest's view mirrored into the host's; see
// BoardText.h). PlayUntilFinished plays a
// whole match with a scripted player on each side and checks agreement before every move the
// scripts make and at the end.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MatchClient.h"
#include "tests/support/MatchHarness.h"

namespace kyx {
class Engine;
}

namespace kyx::test {

// A whole match as the client plays it: the turn family's steps, the authored turn graphs.
MatchConfig WholeMatchConfig();
// WholeMatchConfig on the level catalogue with the host leading (eight rounds end level).
MatchConfig LevelMatchConfig();
// A whole match with the host leading in which every starting card grants a faction draw, so
// each side plays a faction card every turn: both play razorcorp decks of the movement cards and
// the card with no effect.
MatchConfig FactionMatchConfig();
// FactionMatchConfig with decks of kill and draw-and-kill cards: razorcorp for the host,
// shadowcell for the guest.
MatchConfig KillCardsMatchConfig();
// The same with decks of move, conditional-move, swap and value cards: alphaguard for the host,
// dawnlight for the guest.
MatchConfig MoveSwapCardsMatchConfig();
// FactionMatchConfig with decks of the faction-hand cards (draws from either deck, spawns, plays
// from either hand, discards): razorcorp for the host, shadowcell for the guest.
MatchConfig HandCardsMatchConfig();
// Decks of the revive, draw, place-and-kill, random-pick kill, staging-area draw and exchange
// cards: dawnlight for the host, shadowcell for the guest, each deck running through the families
// in turn.
MatchConfig ReviveDrawCardsMatchConfig();
// FactionMatchConfig with decks of one-round round-effect cards: alphaguard for the host,
// shadowcell for the guest.
MatchConfig RoundEffectsMatchConfig();
// Settings of a face-down interruption card offered at moment in turn ("Self", "Opponent", "Both").
std::string InterruptionSettings(const std::string& moment, const std::string& turn, bool endOfGame = false);
// FactionMatchConfig with decks of interruption cards, every class with its own moment and turn,
// every copy with an id of its own.
MatchConfig InterruptionMatchConfig();
// RoundEffectsMatchConfig whose decks take an interruption card every second card.
MatchConfig RoundEffectsAndInterruptionsMatchConfig();
// FactionMatchConfig with decks of traps (face down, springing in the other player's turn) and of
// cards acting in their owner's next turn: alphaguard for the host, shadowcell for the guest.
MatchConfig TrapsMatchConfig();
// FactionMatchConfig with decks that mix lasting-effect cards (move- and draw-triggered, placed on
// the first free slot) with the movement cards: razorcorp for the host, shadowcell for the guest.
MatchConfig LastingEffectsMatchConfig();

class TwoClientMatch {
  public:
    // The guest plays with the same catalogue, deck and seed, names swapped.
    explicit TwoClientMatch(MatchConfig hostConfig = WholeMatchConfig());
    ~TwoClientMatch();
    TwoClientMatch(const TwoClientMatch&) = delete;
    TwoClientMatch& operator=(const TwoClientMatch&) = delete;

    // Called with the receiving client current for every relayed string (default: the real
    // move dispatcher).
    std::function<void(const std::string&)> dispatcher;

    // Builds both clients' match objects; the first tick begins the start of the match. The
    // winner of the leader draw clicks to start itself, unless clickTurnOrder is false (the
    // pick then times out).
    void StartMatch();
    bool clickTurnOrder = true;
    // One fixed tick of the host, then of the guest, each followed by its deliveries.
    void Tick();
    // Until both clients reached the step, or the condition holds; false when maxTicks pass.
    bool RunUntil(MatchStep step, int maxTicks = 20000);
    bool RunUntil(const std::function<bool()>& condition, int maxTicks = 20000);
    // Until nothing is in flight and neither client has a step of its own running: every string
    // sent has been delivered and applied on both.
    bool Settle(int maxTicks = 2000);
    bool AtRest();
    int ticks() const { return ticks_; }

    MatchClient& host() { return *host_; }
    MatchClient& guest() { return *guest_; }
    MatchClient& other(const MatchClient& client) { return &client == host_.get() ? *guest_ : *host_; }
    kyx::Engine& engine() { return *engine_; }
    // Makes client the current one (its objects, singletons, hub and hooks).
    void Activate(MatchClient& client);
    // Runs f with client current, then restores the one that was.
    void With(MatchClient& client, const std::function<void()>& f);
    // Runs f, which only reads, with client's singletons, hub and hooks but the object trees left as
    // they are (switching them touches every object of both clients).
    void Peek(MatchClient& client, const std::function<void()>& f);

    // Deals the same cards on both clients (see BoardText.h), rows in the host's numbering.
    void SetBoard(const std::string& hostView);
    // The player of client ends a drag of card (a board-text card) on row (that client's
    // numbering), as the input manager's release does; the string goes out as the client sends it.
    void Drop(MatchClient& client, const std::string& card, int row);
    // Puts a step at the back of client's match list.
    void Queue(MatchClient& client, ActionPtr action);

    // A client's board in the host's numbering.
    std::string Board(MatchClient& client);
    ::testing::AssertionResult Agree();
    // Records a failure naming where when the boards differ; returns whether they agree.
    bool AssertAgree(const std::string& where = "");

    // Whole matches with a scripted player on each side: a drag waiting on the client on turn
    // takes the first offered card to the row of its starting position, a movement takes the
    // first card that can move towards the player's side all the way.
    bool PlayUntilFinished(int maxTicks = 200000);
    // The same scripted play until done holds.
    bool PlayUntil(const std::function<bool()>& done, int maxTicks = 200000);
    // Runs after every tick of PlayUntilFinished (a test's own observation).
    std::function<void()> eachTick;
    bool Finished();
    // How many times the scripted players checked agreement before a move.
    int agreementChecks = 0;

  private:
    void Deliver(MatchClient& client);
    void Install(MatchClient& client);
    void Play(MatchClient& client);

    std::unique_ptr<kyx::Engine> engine_;
    std::unique_ptr<MatchClient> host_, guest_;
    MatchClient* active_ = nullptr;
    bool started_ = false;
    bool picked_ = false;
    int ticks_ = 0;
};

}  // namespace kyx::test
