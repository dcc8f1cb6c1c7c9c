/*
 * Drives four card scripts as countdown state machines: each NextStep call handles one stage,
 * offers at most one draw, drag or kill, and returns, until nothing is left and Finish is called.
 * Caedos, TheDarkAngel and DoubleAgent record cards in StartTick, since later steps judge the
 * placements by asking where those cards lie now. Chained instead notes its card just before each
 * draw. The placements thus decide the colour that the kill steps filter by.
 */
#include "src/cards/faction/PlaceKillCards.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

namespace {

using Cards = std::vector<CommunityCard*>;

CardColors ColourOf(const CommunityCard* card) {
    return card ? card->properties.cardColor : CardColors::none;
}

}  // namespace

// ---- Caedos

bool Caedos::MovedThreeToOwn() const {
    // A neutral that has left the board counts as below the neutral row.
    return std::count_if(originalNeutrals.begin(), originalNeutrals.end(),
                         [](const CommunityCard* card) { return Row(card) < BoardRows::neutral; }) >= 3;
}

bool Caedos::MovedOneToOpp() const {
    return std::any_of(originalNeutrals.begin(), originalNeutrals.end(),
                       [](const CommunityCard* card) { return Row(card) > BoardRows::neutral; });
}

// Must run before the first draw, while the four cards to come are still on top of the deck. With
// fewer than three recorded, MovedThreeToOwn stays false and row 1 stays open.
void Caedos::StartTick() {
    for (size_t i = 0; i < 4; ++i)
        if (CommunityCard* card = DeckCard(i)) originalNeutrals.push_back(card);
}

// stuffLeft falls from 10: stages 10 to 7 draw, 6 to 3 place, 2 and 1 kill, and 0 finishes. A
// stage is spent even when it has nothing to offer.
void Caedos::NextStep() {
    if (stuffLeft <= 0) return Finish();
    const int stage = stuffLeft--;
    if (stage >= 7) {
        DrawTopCard(BoardRows::neutral);
        return;
    }
    if (stage >= 3) {
        // A row closes once its quota is met. With one card in row 4 and two in row 1, only row 1
        // is still offered.
        std::vector<int> rows;
        if (!MovedThreeToOwn()) rows.push_back(1);
        if (!MovedOneToOpp()) rows.push_back(4);
        Cards neutrals;
        for (CommunityCard* card : originalNeutrals)
            if (Row(card) == BoardRows::neutral) neutrals.push_back(card);
        if (!rows.empty()) OfferDrag(neutrals, rows, false);
        return;
    }
    // Both kills take the colour of a neutral sent across: the first of them, then the last.
    auto across = [](const CommunityCard* card) {
        // The upper bound, which MovedOneToOpp lacks, keeps a card whose row number lies beyond 6
        // from lending its colour.
        const int row = Row(card);
        return row > BoardRows::neutral && row <= 6;
    };
    const CommunityCard* sent = nullptr;
    if (stage == 2) {
        auto it = std::find_if(originalNeutrals.begin(), originalNeutrals.end(), across);
        if (it != originalNeutrals.end()) sent = *it;
    } else {
        // If only one neutral went across, both searches find it and both kills use its colour.
        auto it = std::find_if(originalNeutrals.rbegin(), originalNeutrals.rend(), across);
        if (it != originalNeutrals.rend()) sent = *it;
    }
    if (!sent) return;
    CardFilter filter = CardFilter().Unprotected().Colour(sent->properties.cardColor);
    for (const CommunityCard* card : originalNeutrals) filter.Except(card);
    OfferKill(Candidates(filter));
}

// ---- TheDarkAngel

void TheDarkAngel::StartTick() {
    for (size_t i = 0; i < 3; ++i)
        if (CommunityCard* card = DeckCard(i)) drawnCards.push_back(card);
}

// actionsLeft falls from 7: stages 7 to 5 draw, 4 to 2 place, and 1 offers the single kill.
void TheDarkAngel::NextStep() {
    if (actionsLeft <= 0) return Finish();
    const int stage = actionsLeft--;
    if (stage >= 5) {
        DrawToStaging();
        return;
    }
    if (stage >= 2) return OfferPlacement();
    actionsLeft = 0;
    // OfferPlacement sees a card only on the call after it landed, so a neutral placed in the last
    // placement step is first noticed here.
    if (colorToKill == CardColors::none)
        for (const CommunityCard* card : drawnCards)
            if (Row(card) == BoardRows::neutral) colorToKill = card->properties.cardColor;
    if (colorToKill == CardColors::none) return;
    CardFilter filter = CardFilter().InRows({4, 5}).Unprotected().Colour(colorToKill);
    for (const CommunityCard* card : drawnCards) filter.Except(card);
    OfferKill(Candidates(filter));
}

// Rows form levels: 0 with 6, 2 with 4, and neutral alone. A drawn card on either row of a pair
// closes both. With cards in row 4 and neutral, only rows 0 and 6 stay open.
void TheDarkAngel::OfferPlacement() {
    bool alliesTaken = false, recruitsTaken = false, neutralTaken = false;
    Cards waiting;
    for (CommunityCard* card : drawnCards) {
        const int row = Row(card);
        if (row == 0 || row == 6) alliesTaken = true;
        if (row == 2 || row == 4) recruitsTaken = true;
        if (row == BoardRows::neutral) {
            neutralTaken = true;
            if (colorToKill == CardColors::none) colorToKill = card->properties.cardColor;
        }
        if (row == BoardRows::staging) {
            waiting.push_back(card);
            kyx::Debug::Log("TheDarkAngel offers " + card->cardID);
        }
    }
    std::vector<int> rows;
    if (!neutralTaken) rows.push_back(BoardRows::neutral);
    if (!recruitsTaken) rows.insert(rows.end(), {4, 2});
    if (!alliesTaken) rows.insert(rows.end(), {0, 6});
    for (int row : rows) kyx::Debug::Log("TheDarkAngel opens row " + std::to_string(row));
    if (!rows.empty()) OfferDrag(waiting, rows, false);
}

// ---- Chained

void Chained::NextStep() {
    // The comparisons make the counters take turns: from 4, 4, 4 a draw gives 3, 4, 4, a move 3,
    // 3, 4 and a kill 3, 3, 3, which lets the next draw through.
    if (drawsLeft >= 1 && drawsLeft >= movesLeft && drawsLeft >= possibleKillsLeft) {
        --drawsLeft;
        // Read before the draw, while the card is still on top of the deck. If it is null, the
        // move and kill of this cycle pass without an offer.
        lastDrawnCard = DeckCard(0);
        lastDrawnColor = ColourOf(lastDrawnCard);
        DrawToStaging();
        return;
    }
    if (movesLeft >= 1 && movesLeft >= possibleKillsLeft) {
        --movesLeft;
        if (lastDrawnCard) OfferDrag({lastDrawnCard}, {1, BoardRows::neutral}, false);
        return;
    }
    if (possibleKillsLeft >= 1) {
        --possibleKillsLeft;
        if (CardManager::instance) CardManager::instance->selectedCard = nullptr;
        // Only a card placed in the neutral row sets off its chain.
        if (!lastDrawnCard || Row(lastDrawnCard) != BoardRows::neutral) return;
        OfferKill(
            Candidates(CardFilter().InnerRows().Unprotected().Colour(lastDrawnColor).Except(lastDrawnCard)),
            KillMode::Chained);
        return;
    }
    Finish();
}

// ---- DoubleAgent

void DoubleAgent::StartTick() {
    // NextStep finds the moved card by checking this snapshot, so it must be taken before the
    // drag.
    movableCards = MovableIn(BoardRows::inner);
    positions = PositionSnapshot(movableCards);
}

void DoubleAgent::NextStep() {
    if (movementsLeft == 1) {
        movementsLeft = 0;
        if (!movableCards.empty()) DragByRows(movableCards, 1, true, true, false);
        return;
    }
    if (!movedCard) {
        auto moved = std::find_if(positions.begin(), positions.end(), HasMoved);
        if (moved == positions.end()) return Finish();  // nothing moved: no colour to kill
        // The row is read after the move, so it is the new one. The first kill waits for the next
        // call.
        movedCard = moved->card;
        posToKill = Row(movedCard);
        colorToKill = movedCard->properties.cardColor;
        return;
    }
    Cards candidates;
    // The budget shrinks with each kill: after victims worth 7 and 5, only cards worth 6 or less
    // qualify. A row outside 0 to 6 leaves the list empty, which ends the script.
    if (posToKill >= 0 && posToKill <= 6)
        candidates = Candidates(CardFilter()
                                    .InRows({posToKill})
                                    .Unprotected()
                                    .Colour(colorToKill)
                                    .Value(Compare::LessOrEqual, 18 - pointsKilled)
                                    .Except(movedCard));
    if (skippedAction || candidates.empty()) return Finish();
    OfferKill(candidates, KillMode::Normal, true,
              [this](CommunityCard& card) { pointsKilled += card.properties.value; });
}

void RegisterPlaceKillCards() {
    FactionCardScripts::Register<Caedos>("Caedos");
    FactionCardScripts::Register<TheDarkAngel>("TheDarkAngel");
    FactionCardScripts::Register<Chained>("Chained");
    FactionCardScripts::Register<DoubleAgent>("DoubleAgent");
}
