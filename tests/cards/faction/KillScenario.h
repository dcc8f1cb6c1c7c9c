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

using Cards = std::vector<std::string>;
inline bool Has(const Cards& cards, const std::string& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}
// How often a type occurs among sent types.
inline size_t Count(const Cards& types, const std::string& type) {
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
}

// The faction cards of assets/data/faction_cards.json, as the client loads them.
std::vector<FactionCardData> GameFactionCards();

class KillScenario : public CardScenario {
  public:
    KillScenario(std::vector<std::string> hostDeck, Factions hostFaction);

    // Presses the button of a board-text card offered by the host's current choice.
    void Pick(const std::string& card);
    // Presses a row button of the host's current row choice.
    void PickRow(int row);
    // Presses the skip button on the host.
    void Skip();
    // The board-text cards the host's current card choice offers, in order (none: no choice).
    std::vector<std::string> Offered();
    // A place of the host's board as board-text cards: a row 0..6, 7 the staging area, -1 the
    // afterlife.
    std::vector<std::string> At(int place);
    // Sets the sex of a board-text card on both clients.
    void SetSex(const std::string& card, Sex sex);
    // The host's deck card i (0 the top) as a board-text card, or "" past the end.
    std::string DeckTop(size_t i);
    // Puts a deck card on top of the community deck on both clients.
    void PutOnTop(const std::string& card);
    // Leaves only the top count cards in the community deck on both clients; the rest go to the
    // afterlife.
    void KeepInDeck(size_t count);
    // Runs until the play is over; false (with a failure) when it is not.
    bool Over();

  private:
    // Runs until the host's answered choice has left the card's list.
    void LeaveChoice();
};

}  // namespace faction_testing
