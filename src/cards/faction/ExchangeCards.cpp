/*
 * Trades cards between the board, the afterlife and the staging row. Each card advances through
 * NextStep, which lowers its counter before acting, so a step without candidates is used up and
 * the card still reaches Finish. Choices come back through callbacks or show up as changed rows on
 * a later call, which is why picked cards, row counts and revived cards are kept in members.
 * Pseudocide_WRONG depends on this most: it learns where a card came from by comparing row counts
 * taken before and after a drag.
 */
#include "src/cards/faction/ExchangeCards.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/GameManager.h"

namespace {

using Cards = std::vector<CommunityCard*>;

// The index in the result is the row number, which lets two snapshots be compared row by row.
Pseudocide_WRONG::RowCounts CountRows() {
    Pseudocide_WRONG::RowCounts counts{};
    for (size_t row = 0; row < counts.size(); ++row)
        counts[row] = static_cast<int>(CardFilter().InRows({static_cast<int>(row)}).Count());
    return counts;
}

// The highest row that holds fewer cards than before: where a dragged card came from.
int RowThatGaveUpACard(const Pseudocide_WRONG::RowCounts& before, const Pseudocide_WRONG::RowCounts& now) {
    for (int row = 6; row >= 0; --row)
        if (now[static_cast<size_t>(row)] < before[static_cast<size_t>(row)]) return row;
    // No row shrank, so no drag took place; DragRandomNeutralTo treats the -1 as nothing to do.
    return -1;
}

// The count must be above 0, because the result is used as an index; the caller checks for an
// empty list first. Without a GameManager the first entry is taken.
int RandomIndex(size_t count) {
    GameManager* gm = GameManager::instance;
    return gm ? gm->random.Range(0, static_cast<int>(count)) : 0;
}

}  // namespace

// ---- Pseudocide

void Pseudocide::NextStep() {
    if (swapsLeft <= 0) return Finish();
    --swapsLeft;
    // After a swap in rows 4 to 6 the next one is limited to rows 1 to 3. Cards brought back by an
    // earlier swap are left out, so they are not sent away again.
    CardFilter filter =
        CardFilter().InRows(swappedOpponent ? std::vector<int>{1, 2, 3} : BoardRows::inner).Unprotected();
    for (const CommunityCard* card : revivedCards) filter.Except(card);
    Cards candidates = Candidates(filter);
    // A single dead card at the second swap is the one the first swap killed.
    if (candidates.empty() || AfterlifeEmpty() || (AfterlifeCount() == 1 && swapsLeft == 0)) return;
    PickCard(candidates, "SWAP", false, [this](CommunityCard& card) {
        if (Row(&card) >= 4 && Row(&card) <= 6) swappedOpponent = true;
        if (!killedCard1) killedCard1 = &card;
        // Draws again until the card differs from the one the first swap killed. The loop can end
        // because the check before the pick stops a last swap that has just one dead card to
        // choose from.
        CommunityCard* revived = RandomAfterlifeCard();
        while (revived == killedCard1) revived = RandomAfterlifeCard();
        revivedCards.push_back(revived);
        Append(std::make_shared<SwapWithAfterlifeRequest>(&card, revived));
    });
}

// ---- Pseudocide_WRONG

void Pseudocide_WRONG::StartTick() {
    possibleMoves.clear();
    // Remembers the neutral cards present at the start. Cards this script drags in later are not
    // in the list, so they are not picked for the way back.
    possibleSwaps = MovableIn({BoardRows::neutral});
}

void Pseudocide_WRONG::DragRandomNeutralTo(int row) {
    possibleMoves.clear();
    // A neutral that has left the row since the start cannot be dragged back out of it.
    KeepOnlyIn(possibleSwaps, BoardRows::neutral);
    if (possibleSwaps.empty() || row < 0) return;
    auto picked = possibleSwaps.begin() + RandomIndex(possibleSwaps.size());
    // The list holds this single card, so the drag leaves no choice of card. It is copied before
    // the erase, which invalidates the iterator, and the erase keeps the second swap from taking
    // it again.
    possibleMoves.push_back(*picked);
    possibleSwaps.erase(picked);
    DragToRows(possibleMoves, {row}, false);
}

// Two drags into the neutral row come first, then two random neutrals go back to the rows that
// gave up cards. If row 5 falls from 3 cards to 2, position1 is 5; if row 1 then loses one,
// position2 is 1, and the neutrals go to 5 and then to 1.
void Pseudocide_WRONG::NextStep() {
    if (movementsLeft == 2) {
        movementsLeft = 1;
        initialCards = CountRows();
        possibleMoves = MovableIn(BoardRows::slotted);
        if (possibleMoves.empty()) {
            // Clearing both counters sends the next call straight to Finish.
            movementsLeft = swapsLeft = 0;
            return;
        }
        return DragToRows(possibleMoves, {BoardRows::neutral}, false);
    }
    if (movementsLeft == 1) {
        movementsLeft = 0;
        // Counted on the call after the drag, since the rows must already show its result.
        cardsAfterMov1 = CountRows();
        position1 = RowThatGaveUpACard(initialCards, cardsAfterMov1);
        // A first card from the own side lets the second come from either side.
        possibleMoves = MovableIn(position1 <= 2 ? BoardRows::slotted : std::vector<int>{1, 2});
        if (possibleMoves.empty()) {
            // The first swap still runs and fills position1; the flag then skips the second.
            onlyOneSwap = true;
            return;
        }
        return DragToRows(possibleMoves, {BoardRows::neutral}, false);
    }
    if (swapsLeft == 2) {
        swapsLeft = 1;
        cardsAfterMov2 = CountRows();
        position2 = RowThatGaveUpACard(cardsAfterMov1, cardsAfterMov2);
        return DragRandomNeutralTo(position1);
    }
    if (swapsLeft == 1 && !onlyOneSwap) {
        swapsLeft = 0;
        return DragRandomNeutralTo(position2);
    }
    // Closes like every other card, so the other client's placeholder is released too.
    Finish();
}

// ---- Replacement

void Replacement::NextStep() {
    if (swapsLeft <= 0) return Finish();
    --swapsLeft;
    Cards candidates = Unprotected(BoardRows::slotted);
    if (candidates.empty() || AfterlifeEmpty()) return;
    // The afterlife pick opens from inside the first callback, so the swap is requested once both
    // cards are known. killedCard is a member because the inner callback captures just this.
    PickCard(candidates, "SWAP", false, [this](CommunityCard& card) {
        if (!killedCard) killedCard = &card;
        PickAfterlifeCard("SWAP", [this](CommunityCard& dead) {
            Append(std::make_shared<SwapWithAfterlifeRequest>(killedCard, &dead));
        });
    });
}

// ---- GiveAndTake, GiveAndTake_NEW

void GiveAndTake::Log(const std::string& line) const {
    if (WritesLog()) kyx::Debug::Log(line);
}

// While stuffLeft is above 2, each step revives a random card into staging. Then one staged card
// is dragged to row 0 or 4, the rest is offered for the opposite row, the two values are compared,
// and -1 finishes.
void GiveAndTake::NextStep() {
    if (stuffLeft > 2) {
        --stuffLeft;
        Log("Resto habiendo mas de 2, stuffleft: " + std::to_string(stuffLeft));
        Revive(RandomAfterlifeCard(), BoardRows::staging);
        return;
    }
    const Cards staged = StagingCards();
    if (stuffLeft == 2) {
        stuffLeft = 1;
        Log("Resto habiendo 2, stuffleft: " + std::to_string(stuffLeft));
        Log("PlateauCards: " + std::to_string(staged.size()));
        if (staged.empty()) return;
        Log("Hay plateaucards...");
        // Saved before the drag, because StagingCards will no longer return a card that has left
        // staging.
        cardsRevived = staged;
        std::string names = "PossibleDrags: ";
        for (const CommunityCard* card : staged) names += card->cardID + " // ";
        Log(names);
        DragToRows(staged, {0, 4}, false);
        Log("Se agrego la 1ra commdragconsequence, stuffleft: " + std::to_string(stuffLeft));
        return;
    }
    if (stuffLeft == 1) {
        stuffLeft = 0;
        Log("Resto habiendo 1, stuffleft: " + std::to_string(stuffLeft));
        if (staged.empty()) return;
        Log("Hay plateaucards...");
        // A revived card in row 0 means the player kept it, so the remaining one goes to row 4;
        // otherwise it goes to row 0.
        const bool kept = std::any_of(cardsRevived.begin(), cardsRevived.end(),
                                      [](const CommunityCard* card) { return Row(card) == 0; });
        if (kept) Log("..y movio a aliados...");
        DragToRows(staged, {kept ? 4 : 0}, false);
        Log("Se agrego la 2da commdragconsequence, stuffleft: " + std::to_string(stuffLeft));
        return;
    }
    if (stuffLeft == 0) {
        stuffLeft = -1;
        // The comparison needs two revived cards; with fewer the card just moves on to its end.
        if (cardsRevived.size() < 2) return;
        CommunityCard* kept = nullptr;
        CommunityCard* given = nullptr;
        if (Row(cardsRevived[0]) == 0) {
            kept = cardsRevived[0];
            given = cardsRevived[1];
        } else if (Row(cardsRevived[1]) == 0) {
            kept = cardsRevived[1];
            given = cardsRevived[0];
        }
        // Draws when the kept card is worth strictly less: keeping a 4 against a 9 draws a card, 6
        // against 6 does not.
        if (kept && kept->properties.value < given->properties.value) Draw(0);
        return;
    }
    Log("Finalizando, stuffleft: " + std::to_string(stuffLeft));
    Finish();
}

// Adds to the base conditions that two dead cards exist, the number the final comparison needs.
bool GiveAndTake_NEW::CanPlayRightNow() const {
    return GiveAndTake::CanPlayRightNow() && AfterlifeCount() >= 2;
}

// The variants are registered under names of their own, next to the cards they resemble.
void RegisterExchangeCards() {
    FactionCardScripts::Register<Pseudocide>("Pseudocide");
    FactionCardScripts::Register<Pseudocide_WRONG>("Pseudocide_WRONG");
    FactionCardScripts::Register<Replacement>("Replacement");
    FactionCardScripts::Register<GiveAndTake>("GiveAndTake");
    FactionCardScripts::Register<GiveAndTake_NEW>("GiveAndTake_NEW");
}
