#pragma once
// The card-scenario fixture: two clients against the loopback relay (the two-client fixture),
// the host on turn in round 1 and no turn graph, so the scenario drives every step. The faction
// decks come from the config (each player is dealt the first three of its deck at the start),
// the board from board text (BoardText.h); the host's player plays a card from the hand and
// answers its choices, and after every move both clients must agree exactly (board, hands,
// faction decks, discards, scores).
//
//   CardScenario s({"02-1-015", "02-1-019", "02-1-011"});
//   s.SetBoard("2: 7 | 4: 15");
//   s.Play("02-1-015");          // the card's play reaches its first choice on both
//   s.Drop("7", 1);              // the host's player moves card 7 to row 1; both agree
//   EXPECT_TRUE(s.PlayOver());

#include <algorithm>
#include <string>
#include <vector>

#include "src/match/FactionCardData.h"
#include "tests/support/TwoClientMatch.h"

class CommunityCard;
class KyXAction;
class FactionCard;

namespace kyx::test {

// Board-text cards, ids or sent types.
using Cards = std::vector<std::string>;
// Board rows, in the host's numbering.
using Rows = std::vector<int>;
inline bool Has(const Cards& cards, const std::string& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}
// How often a type occurs among sent types.
inline size_t Count(const Cards& types, const std::string& type) {
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
}

// The faction cards of assets/data/faction_cards.json, as the client loads them.
std::vector<FactionCardData> GameFactionCards();
// "05-1-0071" -> "7.1" and back; other ids as they are.
std::string BoardTextName(const std::string& id);
std::string BoardTextId(const std::string& name);

class CardScenario {
  public:
    // The host's deck is read from the catalogue of hostFaction, as a chosen deck is.
    // An empty catalogue plays with the test cards (TestFactionCards).
    explicit CardScenario(std::vector<std::string> hostDeck, std::vector<std::string> guestDeck = {},
                          Factions hostFaction = Factions::razorcorp,
                          std::vector<FactionCardData> catalogue = {});

    kyx::test::TwoClientMatch match;
    kyx::test::MatchClient& host() { return match.host(); }
    kyx::test::MatchClient& guest() { return match.guest(); }

    // Deals board-text cards on both clients (host's numbering), then both must agree.
    void SetBoard(const std::string& hostView);
    // The host's player drops the card over the board in the faction-play step of the turn;
    // runs until the card's script waits for a choice or its play is over, then both must agree.
    void Play(const std::string& cardID);
    // The host's player ends a drag of a board-text card on row (host numbering); both agree.
    void Drop(const std::string& card, int row);
    // The host's player presses the pick button of a board-text card; both agree afterwards.
    void Pick(const std::string& card);
    // The host's player picks a row of the open row choice; both agree afterwards.
    void PickRow(int row);
    // The host's player takes a board-text card in the open afterlife viewer; both agree.
    void PickInAfterlife(const std::string& card);
    // The host's player presses the button of a faction card (by id) of the open hand offer; runs
    // until the offer has gone or a dialog opened, then both agree.
    void PickFromHand(const std::string& cardID);
    // The host's player answers the shown dialog: OK (confirm) or back; false when none is shown.
    bool AnswerDialog(bool confirm);
    size_t DialogsShown();
    // The host's player presses the skip button; false when the current choice is not skippable.
    bool Skip();
    // Sets the sex of a board-text card on both clients.
    void SetSex(const std::string& card, Sex sex);
    // Runs until the playing card waits for the player (a drag, a starting-card pick, a pick, an
    // afterlife choice, a row choice or a hand offer at the head of its list) or its play is over;
    // the board-text names of the cards on offer ("7", "7.1"; the afterlife's cards for an
    // afterlife choice; the rows of a row choice as numbers; the card ids of a hand offer), empty
    // when the play is over.
    std::vector<std::string> Offered();
    // The choice at the head of a host list waits for the host's player; offered gets what it
    // offers as Offered() tells it.
    bool ChoiceWaits(KyXAction* head, std::vector<std::string>& offered);
    // The board-text names of the cards of a host row, in the row's order.
    std::vector<std::string> Row(int row);
    // The host's board card that a board text names ("3", "3.1").
    CommunityCard* Card(const std::string& card);
    // A place of the host's board as board-text cards: a row 0..6, 7 the staging area, -1 the
    // afterlife.
    std::vector<std::string> At(int place);
    // The host's deck card i (0 the top) as a board-text card, or "" past the end.
    std::string DeckTop(size_t i);
    // Puts a deck card on top of the community deck on both clients.
    void PutOnTop(const std::string& card);
    // Puts deck cards on top of the community deck so that they are drawn in the order given.
    void DrawNext(std::vector<std::string> cards);
    // Leaves only the top count cards in the community deck on both clients; the rest go to the
    // afterlife.
    void KeepInDeck(size_t count);
    // Puts the afterlife's cards under the community deck on both clients.
    void EmptyAfterlife();
    // Gives a board-text card (wherever it lies) another value and colour on both clients, as if
    // it had been printed so.
    void Reshape(const std::string& card, int value, CardColors colour);
    // Runs until nothing is in flight and checks exact agreement; false (with a failure) if not.
    bool Agree(const std::string& where);
    // Runs until the play is over (PlayOver), then both must agree.
    bool Ends();
    // No faction card of the host is pending on either client (the guest's placeholder inactive).
    bool PlayOver();
    // The strings the host sent since its last play began, by type ("InsertFactionCardAction").
    std::vector<std::string> HostSentTypes();
    // The strings themselves.
    std::vector<std::string> HostSent();
    // The card being played on the host (none once its play is over).
    FactionCard* Playing();

  private:
    // The head of the playing card's list, else the host's current step.
    const KyXAction* CurrentChoice();
    void LeaveChoice(const KyXAction* choice);
    size_t sentBeforePlay_ = 0;
};

// Where the opening's leader cards lie when a scenario starts: put back under the deck (the
// afterlife empty), or left in the afterlife as the opening put them (a revive may pick them).
enum class LeaderCards { UnderTheDeck, InTheAfterlife };

// The host holds three copies of one card of the game's own catalogue, of the faction its id
// names ("04-2-001" is a dawnlight card).
class GameCardScenario : public CardScenario {
  public:
    explicit GameCardScenario(const std::string& cardID, LeaderCards leaders = LeaderCards::UnderTheDeck);
    void Play() { CardScenario::Play(id); }
    // The host may play the card now.
    bool CanPlay();
    // The rows the open drag lets its card go to.
    std::vector<int> TargetRows();
    // A board-text card on the host's board is protected.
    bool Protected(const std::string& card);

    const std::string id;
};

}  // namespace kyx::test
