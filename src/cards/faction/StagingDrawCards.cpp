/*
 * Runs six card scripts as small state machines. A NextStep call requests at most one draw, drag
 * or shuffle and returns, so the next call can work from the outcome on the board. Counters pick
 * the step and are lowered even when a step has nothing to do, which is what carries a script on
 * to Finish. Except for Acquisition, StartTick reads the coming cards off the deck first, because
 * the draws change what lies on top. CountIn lets the two scripts with placement limits recount
 * where their cards now lie.
 */
#include "src/cards/faction/StagingDrawCards.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

namespace {

using Cards = std::vector<CommunityCard*>;

// Both row bounds are inclusive. Positions are looked up at the time of the call, so the result
// follows each drag; without a board it is 0.
size_t CountIn(const Cards& cards, int firstRow, int lastRow) {
    CardManager* board = CardManager::instance;
    if (!board) return 0;
    return static_cast<size_t>(std::count_if(cards.begin(), cards.end(), [&](const CommunityCard* card) {
        const int row = board->FindCurrentPosition(card);
        return row >= firstRow && row <= lastRow;
    }));
}

}  // namespace

// ---- Acquisition

void Acquisition::NextStep() {
    if (actionsLeft <= 0) return Finish();
    // The counter drops before any check, so when no gray card is found, or it is worth more than
    // 5, the three later stages pass without a request.
    const int stage = actionsLeft--;
    if (stage == 4) {
        if (!CardManager::instance) return;
        for (CommunityCard* card : CardManager::instance->deckCards)
            if (card->properties.cardColor == CardColors::gray) {
                Draw(1, card->cardID);
                // drawnCard doubles as the flag for the bonus: a gray 5 sets it and opens stages 3
                // to 1, a gray 6 leaves it null.
                if (card->properties.value <= 5) drawnCard = card;
                break;
            }
        return;
    }
    if (!drawnCard) return;
    if (stage == 3) return DragToRows({drawnCard}, BoardRows::allies, false);
    if (stage == 2) {
        DrawToStaging();
        return;
    }
    DragStagingCard(BoardRows::recruits);
}

// ---- AnonymousAlly

void AnonymousAlly::StartTick() {
    cardDrawn = DeckCard(0);
    cardDrawn2 = DeckCard(1);
    // An empty deck leaves stuffLeft2 at 0, so NextStep passes its two null-checked steps and
    // finishes.
    if (!cardDrawn) return;
    // Nothing below the top card: no second card to deal.
    if (cardDrawn->properties.value <= 5 && cardDrawn2) stuffLeft2 = 2;
    startPos = {HomeRow(*cardDrawn, BoardSide::Own), HomeRow(*cardDrawn, BoardSide::Opponent)};
    // A neutral home row gives no choice of side, so the recruits rows are offered instead.
    if (startPos[0] == BoardRows::neutral) startPos = BoardRows::recruits;
}

void AnonymousAlly::NextStep() {
    if (stuffLeft1 == 2) {
        stuffLeft1 = 1;
        if (cardDrawn) DrawToStaging();
        return;
    }
    if (stuffLeft1 == 1) {
        stuffLeft1 = 0;
        if (cardDrawn) DragToRows({cardDrawn}, startPos, false);
        return;
    }
    if (stuffLeft2 == 2) {
        stuffLeft2 = 1;
        DrawToStaging();
        return;
    }
    if (stuffLeft2 == 1) {
        stuffLeft2 = 0;
        // cardDrawn2 needs no null check here: stuffLeft2 leaves 0 only when a second card exists.
        return DragToRows({cardDrawn2}, BoardRows::recruits, false);
    }
    Finish();
}

// ---- Mobilize

void Mobilize::StartTick() {
    // The colour has to be read before the first draw takes this card off the deck.
    if (CommunityCard* top = DeckCard(0); top && top->properties.cardColor == CardColors::blue)
        actionsAllyDraws = 4;
}

void Mobilize::NextStep() {
    if (actionsLoyDraw == 2) {
        actionsLoyDraw = 1;
        DrawToStaging();
        return;
    }
    if (actionsLoyDraw == 1) {
        actionsLoyDraw = 0;
        return DragStagingCard(BoardRows::loyalists);
    }
    // After a blue card the counter starts at 4: values 4 and 3 each draw a card, 2 and 1 each
    // offer a drag. Otherwise it is 0 and the script finishes.
    if (actionsAllyDraws >= 3) {
        --actionsAllyDraws;
        DrawToStaging();
        return;
    }
    if (actionsAllyDraws >= 1) {
        --actionsAllyDraws;
        Cards movable;
        for (CommunityCard* card : StagingCards())
            if (IsMovable(*card)) movable.push_back(card);
        return OfferDrag(movable, BoardRows::allies, false);
    }
    Finish();
}

// ---- EpicFlood

void EpicFlood::StartTick() {
    cardsDrawn = LookAhead(4);
}

void EpicFlood::NextStep() {
    if (actionsLeft <= 0) return Finish();
    // The counter starts at 8: values 8 to 5 draw one card each, 4 to 1 offer one drag each.
    if (actionsLeft-- > 4) {
        DrawToStaging();
        return;
    }
    const Cards staged = StagingCards();
    if (staged.empty()) return;
    const size_t own = CountIn(cardsDrawn, 0, 2), opp = CountIn(cardsDrawn, 4, 6);
    kyx::Debug::Log("cardsMine: " + std::to_string(own) + " // cardsOpp: " + std::to_string(opp));
    // Two to a side close it; both sides full leaves nothing to deal.
    if (own > 1 && opp > 1) return;
    // With two cards on the own side and one opposite, only row 4 is offered; with one on each
    // side, both recruits rows stay open.
    std::vector<int> rows = own > 1   ? std::vector<int>{4}
                            : opp > 1 ? std::vector<int>{2}
                                      : BoardRows::recruits;
    DragToRows(staged, rows, false);
}

// ---- Defector

void Defector::StartTick() {
    // Only the first two cards are recorded, so the colour of the third card, drawn for a black
    // one, triggers nothing.
    for (CommunityCard* card : LookAhead(2)) colorsDrawn.push_back(card->properties.cardColor);
}

bool Defector::Drew(CardColors colour) const {
    return std::find(colorsDrawn.begin(), colorsDrawn.end(), colour) != colorsDrawn.end();
}

void Defector::NextStep() {
    if (stuffLeft <= 0) return Finish();
    const int stage = stuffLeft--;
    switch (stage) {
        case 8:
        case 6:
            DrawToStaging();
            return;
        case 7:
        case 5:
            return DragStagingCard(BoardRows::recruits);
        case 4:
            if (Drew(CardColors::black)) DrawToStaging();
            return;
        case 3:
            if (Drew(CardColors::black)) DragStagingCard(BoardRows::allies);
            return;
        case 2: {
            if (!Drew(CardColors::blue)) return;
            // Row 2 is read at this stage, so a card this script has just dealt there can be among
            // the candidates.
            Cards movable = MovableIn({2});
            if (movable.size() >= 2)
                return ShufflePick(movable, 2, [this](const Cards& order) { shuffledCards = order; });
            // The extra decrement takes the counter from 1 to 0 and skips the last stage, which
            // would look for a shuffled order.
            --stuffLeft;  // one card or none: no shuffle to read
            if (movable.size() == 1) DragToRows(movable, {4}, false);
            return;
        }
        default:
            if (Drew(CardColors::blue) && shuffledCards.size() >= 2)
                DragToRows({shuffledCards.front()}, {4}, false);
            return;
    }
}

// ---- PopulationSurge

void PopulationSurge::StartTick() {
    top3 = LookAhead(3);
}

void PopulationSurge::NextStep() {
    if (stuffLeft > 0) {
        --stuffLeft;
        DrawToStaging();
        return;
    }
    // From here no counter limits the calls: the drags repeat until staging is empty or the
    // placement is full.
    const Cards staged = StagingCards();
    const size_t in1 = CountIn(top3, 1, 1), in3 = CountIn(top3, 3, 3);
    // A full placement leaves nothing to deal; a staging card that is not one of the three would
    // otherwise wait for ever.
    if (staged.empty() || (in1 > 0 && in3 > 1)) return Finish();
    // If the first two cards both go to row 3, in3 is 2 and the last may only enter row 1. If the
    // first goes to row 1, the others may only enter row 3.
    std::vector<int> rows = in3 > 1   ? std::vector<int>{1}
                            : in1 > 0 ? std::vector<int>{3}
                                      : std::vector<int>{1, 3};
    DragToRows(staged, rows, false);
}

void RegisterStagingDrawCards() {
    FactionCardScripts::Register<Acquisition>("Acquisition");
    FactionCardScripts::Register<AnonymousAlly>("AnonymousAlly");
    FactionCardScripts::Register<Mobilize>("Mobilize");
    FactionCardScripts::Register<EpicFlood>("EpicFlood");
    FactionCardScripts::Register<Defector>("Defector");
    FactionCardScripts::Register<PopulationSurge>("PopulationSurge");
}
