/*
 * Holds the strikes of five traps and registers their classes by name. The base class calls Strike
 * with a falling stage number, so stage 2 runs before stage 1, and what a later stage needs is
 * kept in members between the calls. Traps that compare the board with an earlier one fill their
 * record in TakeSnapshot. Strikes queue picks, drags and requests instead of waiting for them;
 * returning true lets the counter go on, false repeats the stage.
 */
#include "src/cards/effects/TrapCards.h"

#include <algorithm>

#include "src/actions/FactionFlowActions.h"
#include "src/actions/RoundEffectActions.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionManager.h"
#include "src/match/MatchHub.h"

namespace {

int ValueOf(const CommunityCard* card) {
    return card->properties.value;
}

}  // namespace

// ---- WindowDressing

bool WindowDressing::Strike(ListOfActions&, int stage) {
    if (stage == 2) {
        std::vector<std::string> ids;
        if (FactionManager* fm = FactionManager::instance)
            for (const FactionCard* card : fm->P2Hand)
                if (card->rarity != Rarities::legendary) ids.push_back(card->cardID);
        // A hand of legendary cards offers nothing: the discard is passed over.
        PickFromHand(HubOpponentName(), std::move(ids), "SELECT", [this](FactionCard& card) {
            Append(std::make_shared<RemoveCardFromHandRequest>(card.cardID, HubOpponentName()));
        });
        return true;
    }
    // Reached even when the discard was passed over, since stage 2 returns true either way.
    if (stage == 1) Append(std::make_shared<GetNextActionFactionCardRequest>(rarity, CurrentMode()));
    return true;
}

// ---- Abduction

void Abduction::TakeSnapshot() {
    neutralCardsOnTurnStart = Candidates(CardFilter().InRows({3}));
}

bool Abduction::Strike(ListOfActions&, int stage) {
    if (stage == 2) {
        movedCards.clear();
        for (CommunityCard* card : neutralCardsOnTurnStart) {
            const int row = RowOf(card);
            // The card must still be on rows 0 to 6 but out of row 3, be free to move and grant at
            // least one community draw.
            if (row >= 0 && row <= 6 && row != 3 && IsMovable(*card) && card->properties.communityDraws >= 1)
                movedCards.push_back(card);
        }
        return true;
    }
    // Exactly one of the moved cards is dragged.
    if (stage == 1 && !movedCards.empty()) DragToRows(std::exchange(movedCards, {}), {1, 5}, false);
    // The exchange empties movedCards as the candidates are handed over; with no candidates no
    // drag is queued.
    return true;
}

// ---- Subordination

void Subordination::TakeSnapshot() {
    cardsOnTurnStart = InnerRowsSnapshot();
}

bool Subordination::Strike(ListOfActions&, int stage) {
    if (stage == 2) {
        movedCards.clear();
        for (const CardAndPosition& recorded : cardsOnTurnStart) {
            const int row = RowOf(recorded.card);
            if (HasMoved(recorded) && row >= 1 && row <= 5) movedCards.push_back(recorded.card);
        }
        std::vector<CommunityCard*> movable;
        // Immovable cards go out before the highest is sought, so they cannot win: with a frozen 9
        // and a free 7 moved, the 7 is taken.
        for (CommunityCard* card : movedCards)
            if (IsMovable(*card)) movable.push_back(card);
        std::vector<CommunityCard*> candidates =
            CardFilter().Among(movable).Value(Compare::GreaterOrEqual, -9999).AllHighest();
        // On a tie the first card in rows 0 to 2 wins over equals elsewhere. With a 7 in row 2 and
        // a 7 in row 4, the row 2 card is set to 14 and no card is pulled over.
        for (CommunityCard* card : candidates)
            if (!maxCardMySide && RowOf(card) <= 2) maxCardMySide = card;
        std::erase_if(candidates, [](CommunityCard* card) { return RowOf(card) <= 2; });
        if (maxCardMySide)
            SetValue(maxCardMySide, 2 * ValueOf(maxCardMySide));
        else if (!candidates.empty())
            DragToRows(candidates, {2}, false);
        return true;
    }
    // Second half of the own-side case; the pull into row 2 was already queued in stage 2, so that
    // case has nothing left to do here.
    if (stage == 1 && maxCardMySide) DragToRows({maxCardMySide}, {0, 6}, false);
    return true;
}

// ---- Mongoose

void Mongoose::OfferRecolour(std::vector<int> rows) {
    OfferPick(Candidates(CardFilter().InRows(std::move(rows)).Unprotected().NotColour(CardColors::blue)),
              "ALTER", false, [this](CommunityCard& card) {
                  // Read when the pick is answered, because stage 2 chooses its rows from it: a
                  // first card in row 4 leads to rows 1 and 2, one in row 3 to rows 4 and 5.
                  lastSelectedCardRow = RowOf(&card);
                  Recolour(&card, CardColors::blue);
              });
}

bool Mongoose::Strike(ListOfActions&, int stage) {
    switch (stage) {
        case 3:
            OfferRecolour(BoardRows::slotted);
            return true;
        case 2:
            // The second recolouring is on the other side from the first.
            OfferRecolour(lastSelectedCardRow <= 3 ? std::vector<int>{4, 5} : std::vector<int>{1, 2});
            return true;
        case 1:
            OfferDrag(
                Candidates(CardFilter().InRows({0, 1, 2, 3, 4, 5, 6}).Movable().Colour(CardColors::blue)),
                {1}, false);
            return true;
        default:
            return true;
    }
}

// ---- Motabilem

void Motabilem::TakeSnapshot() {
    positionsOnStart = InnerRowsSnapshot();
}

// Stage 1 alternates a draw with a drag and returns false throughout, so it repeats until it
// zeroes the counter itself. Two moved cards give, as movesLeft/drawsLeft, 2/2 draw, 2/1 drag, 1/1
// draw, 1/0 drag, 0/0 end.
bool Motabilem::Strike(ListOfActions& list, int stage) {
    if (stage == 2) {
        // No more draws than the community deck holds: past its end there is no card to drag.
        const size_t deck = CardManager::instance ? CardManager::instance->deckCards.size() : 0;
        movesLeft = drawsLeft = static_cast<int>(std::min(MovedSince(positionsOnStart).size(), deck));
        return true;
    }
    if (stage != 1) return true;
    // Equal counts mean that no drawn card is waiting for its drag, so the next one may be drawn.
    if (drawsLeft > 0 && drawsLeft == movesLeft) {
        drawsLeft -= 1;
        DrawToStaging();
    } else if (movesLeft <= 0) {
        list.stuffLeft = 0;
    } else {
        movesLeft -= 1;
        DragStagingCard({0, 6});
    }
    return false;
}

void RegisterTrapCards() {
    FactionCardScripts::Register<WindowDressing>("WindowDressing");
    FactionCardScripts::Register<Abduction>("Abduction");
    FactionCardScripts::Register<Subordination>("Subordination");
    FactionCardScripts::Register<Mongoose>("Mongoose");
    FactionCardScripts::Register<Motabilem>("Motabilem");
}
