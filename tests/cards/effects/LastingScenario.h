#pragma once
// The lasting-effect scenario: the card-scenario fixture (two clients, the host on turn, every
// move checked for exact agreement, the lasting-effect slots included) with lasting-effect cards
// of the test catalogue in the hands. The host's player drags a card onto a slot; moves and draws
// are made on both boards alike and followed by the check a turn would request.
//
//   LastingScenario s({Lasting("BlackMirror", R"({"requiresDraw":true})")}, "1: 5 13 | 4: 9");
//   s.OnTopOfDeck({"21"});       // the slot draw takes card 21 (red)
//   s.Place(kFirst, 1);          // into the slot of row 1; both agree
//   s.MoveAndCheck("5", 2);      // a move, then the move check; both agree

#include <memory>
#include <string>
#include <vector>

#include "src/match/FactionCardData.h"
#include "tests/cards/faction/CardScenario.h"

class LastingEffectBase;

namespace kyx::test {

using Names = std::vector<std::string>;

// The scripted lasting-effect cards get ids 02-9-001, 02-9-002, ... in the order given.
std::string LastingID(size_t index);
inline const std::string kFirst = LastingID(0), kSecond = LastingID(1);
FactionCardData Lasting(const std::string& className, const std::string& settings = "{}");

class LastingScenario {
  public:
    // The host's hand holds the cards (and the guest's hand the same ones, guestHolds of them).
    LastingScenario(std::vector<FactionCardData> cards, const std::string& board, bool guestHolds = false);

    std::unique_ptr<kyx::test::CardScenario> s;
    kyx::test::CardScenario* operator->() { return s.get(); }

    // The community deck's top cards, in order (board-text names), on both clients.
    void OnTopOfDeck(const Names& cards);
    // The host's player drags the card onto the slot of row (host numbering) in a faction-play
    // step and drops it there; runs until the placement and what it queued are over.
    void Place(const std::string& cardID, int row);
    // The same drag, dropped at x; false when nothing was requested.
    bool DropAt(const std::string& cardID, float x);
    // The guest places one of its cards in its own row (guest numbering).
    void GuestPlaces(const std::string& cardID, int guestRow);
    // Moves a card on both boards (host numbering), then the host requests a move check.
    void MoveAndCheck(const std::string& card, int row);
    // The host draws the deck's top card into the neutral row, then requests a draw check.
    void DrawAndCheck();
    // The turn's draw and its check queued together, as the turn graph queues them.
    void TurnDrawAndCheck();
    // Runs until nothing is in flight, then both must agree.
    bool Settled(const std::string& where);

    LastingEffectBase* Slot(int row);  // the host's slot card of a row
    Names Row(int row) { return s->Row(row); }
    Names Afterlife();
    std::string DrawnIn(int row);  // board-text name of the card under the slot card, "" when none
};

}  // namespace kyx::test
