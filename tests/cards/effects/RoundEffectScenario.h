#pragma once
// Round-effect scenarios on the game's own catalogue: the host plays a round-effect card as a
// kill scenario does, and the scenario then moves both clients on through rounds and opens
// round-effect moments as the host's turn graph would (a mode change through the relay), with
// exact agreement of both clients, their tables of round-effect cards included, after each.

#include <functional>
#include <string>
#include <vector>

#include "src/match/RoundEffectMode.h"
#include "tests/cards/faction/KillScenario.h"

namespace kyx::test {

// The round-effect modes, as the scenarios name them.
using M = RoundEffectMode;

class RoundEffectScenario : public KillScenario {
  public:
    using KillScenario::KillScenario;

    // The round-effect cards on the host's table: its own (or the guest's), in table order.
    Cards Table(bool own = true);
    // Both clients are in that round now (the scenario drives no turn graph).
    void SetRound(int round);
    void NextRound();
    // The host opens the moment; both clients serve it to its end and must agree.
    void Enter(RoundEffectMode mode);
    // The client on turn opens the moment in its own view (as its turn graph does); both serve it
    // until it ends or a choice waits for the host's player.
    void Enter(kyx::test::MatchClient& opener, RoundEffectMode mode);
    // The turn passes to the guest (the host's opponent) or back to the host, on both clients.
    void PassTurn(bool toGuest);
    // The choice a card's moment list holds for the host's player: the board-text cards on offer
    // (the faction card ids of a hand offer); empty once no moment runs on either client.
    Cards MomentOffered();
    // The host's player answers the waiting moment choice through answer (Pick, Drop,
    // PickInAfterlife, a hand pick); the answer is read at the card's next tick; both agree.
    void Answer(const std::function<void()>& answer);
    void PickInMoment(const std::string& card);
    void DropInMoment(const std::string& card, int row);
    void PickFromHandInMoment(const std::string& cardID);
    // No moment runs on either client and nothing is in flight.
    bool MomentOver();
    // Protects a board-text card (no father card) on both clients.
    void SetProtected(const std::string& card);
    // Gives a board-text card a changed value (no father card) on both clients.
    void SetValue(const std::string& card, int value);
    // The last count cards of the host's own faction discard, in order.
    Cards DiscardTail(size_t count);
    // How many cards the client holds pending for that moment and round.
    size_t Pending(bool onHost, RoundEffectMode mode, int round);
    // The rows the moment's waiting drag may take its card to.
    std::vector<int> MomentDragRows();
    // The other player moves a board-text card to a row (host numbering), on both clients.
    void MoveOnBoth(const std::string& card, int row);
    // The face the host's table card of that id shows.
    Face TableFace(const std::string& cardID);
};

// The host's view of a board-text card.
bool Protected(RoundEffectScenario& s, const std::string& card);
bool Frozen(RoundEffectScenario& s, const std::string& card);
int Value(RoundEffectScenario& s, const std::string& card);
CardColors Colour(RoundEffectScenario& s, const std::string& card);
// How many strings the host sent since its last play began that contain text.
size_t HostSentWith(RoundEffectScenario& s, const std::string& text);

}  // namespace kyx::test
