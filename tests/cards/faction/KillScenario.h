#pragma once
// Card scenarios of the kill families on the game's own faction catalogue: the host's player
// plays a kill card, answers its choices (a press on a candidate's button, a row button, a drop,
// the skip button), and after every answer both clients must agree exactly.

#include <algorithm>
#include <string>
#include <vector>

#include "src/match/FactionCardData.h"
#include "tests/cards/faction/CardScenario.h"

namespace faction_testing {

class KillScenario : public CardScenario {
  public:
    KillScenario(std::vector<std::string> hostDeck, Factions hostFaction,
                 std::vector<std::string> guestDeck = {});

    // Presses the button of a board-text card offered by the host's current choice.
    void Pick(const std::string& card);
    // Presses a row button of the host's current row choice.
    void PickRow(int row);
    // Presses the skip button on the host.
    void Skip();
    // The board-text cards the host's current card choice offers, in order (none: no choice).
    std::vector<std::string> Offered();
    // Sets the sex of a board-text card on both clients.
    void SetSex(const std::string& card, Sex sex);
    // Runs until the play is over; false (with a failure) when it is not.
    bool Over();

  private:
    // Runs until the host's answered choice has left the card's list.
    void LeaveChoice();
};

}  // namespace faction_testing
