/*
 * Drives lasting-effect cards through a two-client match and holds both clients to the same state.
 * The constructor gives the cards their ids, stocks the host's hand and lays out the board; the
 * acting methods then queue requests, or edit both boards directly, and finish in Settled, except
 * DropAt, which leaves settling to its caller. OnTopOfDeck has to come before the step that draws
 * those cards. The reading methods look at the host's client, so they speak for the guest as well
 * only once Settled has found the two in agreement.
 */
#include "tests/cards/effects/LastingScenario.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src/actions/FactionFlowActions.h"
#include "src/actions/LastingEffectActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "tests/support/TestCards.h"

namespace kyx::test {

// Turns a zero-based index into a one-based number padded to three digits: 0 gives 02-9-001 and 9
// gives 02-9-010. The index may be at most 998, because the padding length is an unsigned
// subtraction that needs a number of three digits or fewer.
std::string LastingID(size_t index) {
    std::string number = std::to_string(index + 1);
    return "02-9-" + std::string(3 - number.size(), '0') + number;
}

// The cardID stays unset here; the scenario's constructor fills it in from the card's position.
FactionCardData Lasting(const std::string& className, const std::string& settings) {
    FactionCardData card;
    card.className = className;
    card.cardName = className;
    card.faction = Factions::razorcorp;
    card.kind = FactionCardKind::lastingEffect;
    card.settings = settings;
    return card;
}

LastingScenario::LastingScenario(std::vector<FactionCardData> cards, const std::string& board,
                                 bool guestHolds) {
    // Decks are filled up to three cards, so a single scripted card gives 02-9-001 followed by
    // 02-1-019 twice.
    std::vector<std::string> deck;
    for (size_t i = 0; i < cards.size(); ++i) {
        // Overwrites whatever id the card came with, which is what makes kFirst and kSecond name
        // the first two cards passed in.
        cards[i].cardID = LastingID(i);
        deck.push_back(cards[i].cardID);
    }
    while (deck.size() < 3) deck.push_back("02-1-019");
    std::vector<std::string> guestDeck =
        guestHolds ? deck : std::vector<std::string>{"02-1-011", "02-1-019", "02-1-016"};
    s = std::make_unique<CardScenario>(deck, guestDeck, Factions::razorcorp, cards);
    // The host's name is used on the guest's client too, so both copies of the match draw the
    // host's deck into the host's hand.
    const std::string hostName = s->host().name();
    // The rows are emptied on both clients before SetBoard, so that cards from the deal do not mix
    // with the board the test describes. The inner loop ends because a killed card leaves its row.
    for (MatchClient* client : {&s->host(), &s->guest()})
        s->match.With(*client, [client, &hostName] {
            CardManager& cm = client->board();
            for (auto& row : cm.cardsOnBoard)
                while (!row.empty()) cm.KillCard(row.front());
            // The whole host deck in the hand, beyond the three dealt.
            FactionManager& fm = client->factions();
            while (!fm.DeckOf(hostName).empty()) fm.DrawFaction(hostName, hostName);
        });
    s->SetBoard(board);
}

void LastingScenario::OnTopOfDeck(const Names& cards) {
    s->DrawNext(cards);
}

bool LastingScenario::DropAt(const std::string& cardID, float x) {
    MatchClient& h = s->host();
    // The faction-play step is queued and ticked first, so that it is running when the drag
    // starts.
    s->match.Queue(h, std::make_shared<FactPlayAction>());
    s->match.Tick();
    bool requested = false;
    s->match.With(h, [&] {
        FactionCard* card = h.factions().FindInHand(h.name(), cardID);
        // The cast to void lets the lambda report the failure and leave in one statement; DropAt
        // then returns false.
        if (!card) return void(ADD_FAILURE() << "the host holds no " << cardID);
        card->TryStartDrag();
        card->transform().SetPosition({x, 0, -10});
        card->OnReleaseDrag();
        // The pending actions are read straight after the release, before another tick can take
        // the request off the list.
        for (const auto& a : h.game().pendingActions)
            requested = requested || a->TypeName() == "PlaceLastingEffectRequest";
    });
    s->match.Tick();  // the faction-play step ends on its next tick
    return requested;
}

void LastingScenario::Place(const std::string& cardID, int row) {
    float x = 0;
    // The drop point is the host's own x position for the row, so row has to be a valid index into
    // xPositions.
    s->match.With(s->host(), [&] { x = s->host().board().xPositions[static_cast<size_t>(row)]; });
    if (!DropAt(cardID, x)) ADD_FAILURE() << "the drop on row " << row << " requested no placement";
    Settled("after the placement of " + cardID + " in row " + std::to_string(row));
}

// Skips the drag and queues the request on the guest's client, so this covers the placement itself
// and not the guest's input.
void LastingScenario::GuestPlaces(const std::string& cardID, int guestRow) {
    s->match.Queue(s->guest(), std::make_shared<PlaceLastingEffectRequest>(cardID, guestRow, false));
    Settled("after the guest's placement of " + cardID);
}

void LastingScenario::MoveAndCheck(const std::string& card, int row) {
    for (MatchClient* client : {&s->host(), &s->guest()})
        s->match.With(*client, [&] {
            CardManager& cm = client->board();
            CommunityCard* found = cm.GetCommunityCardFromID(BoardTextId(card));
            if (!found) return void(ADD_FAILURE() << "no card " << card);
            // The guest sees the board mirrored: host row 1 is guest row 5, and the neutral row 3
            // is the same for both.
            cm.MoveCard(found, client == &s->host() ? row : 6 - row);
            cm.AlignAllCards();
        });
    // The move above was made by hand on each board, so this request is what sets off the
    // move-triggered cards.
    s->match.Queue(s->host(), std::make_shared<CheckForMoveTriggeredLECRequest>());
    Settled("after the move of " + card + " to row " + std::to_string(row));
}

void LastingScenario::DrawAndCheck() {
    s->match.Queue(s->host(), std::make_shared<CommDrawRequestAction>(3, "null"));
    Settled("after a draw");
    // The draw has settled by now, so the last card of the neutral row is taken as the drawn one.
    // An empty row leaves the pointer null, and the check is then requested without a card.
    CommunityCard* drawn = nullptr;
    s->match.With(s->host(), [&] {
        const auto& neutral = s->host().board().cardsOnBoard[3];
        drawn = neutral.empty() ? nullptr : neutral.back();
    });
    s->match.Queue(s->host(), std::make_shared<CheckForDrawTriggeredLECRequest>(drawn));
    Settled("after the draw check");
}

// Unlike DrawAndCheck, nothing settles between the two requests. The drawn card is not yet known
// when the check is built, so the check carries null.
void LastingScenario::TurnDrawAndCheck() {
    s->match.Queue(s->host(), std::make_shared<CommDrawRequestAction>(3, "null"));
    s->match.Queue(s->host(), std::make_shared<CheckForDrawTriggeredLECRequest>(nullptr));
    Settled("after the turn's draw and check");
}

bool LastingScenario::Settled(const std::string& where) {
    return s->Agree(where);
}

// Returns null for a row whose slot is empty, so callers test the result before using it.
LastingEffectBase* LastingScenario::Slot(int row) {
    LastingEffectBase* card = nullptr;
    s->match.With(s->host(), [&] {
        FactionCard* slot = LastingEffectBase::SlotOfRow(row);
        card = slot ? slot->AsLastingEffect() : nullptr;
    });
    return card;
}

// Keeps the order of the afterlife list, which lets tests compare its last entries.
Names LastingScenario::Afterlife() {
    Names names;
    s->match.With(s->host(), [&] {
        for (const CommunityCard* c : s->host().board().afterlifeCards)
            names.push_back(BoardTextName(c->cardID));
    });
    return names;
}

// An empty slot and a slot card with nothing under it both give the empty string.
std::string LastingScenario::DrawnIn(int row) {
    LastingEffectBase* card = Slot(row);
    return card && card->cardDrown ? BoardTextName(card->cardDrown->cardID) : "";
}

}  // namespace kyx::test
