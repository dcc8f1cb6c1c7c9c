/*
 * Plays four one-round cards, each as a countdown of stages: Opening handles the first ones, then
 * Step does one small piece of work per call and returns false when the play is over. Repeat asks
 * for the same stage again, which turns a stage into a loop over a list or a counter. Those lists
 * and counters live in the card object because the locals of one Step call are gone by the next;
 * StartTick fills or clears them where a card overrides it.
 */
#include "src/cards/effects/DrawShuffleCopyCards.h"

#include <algorithm>

#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/actions/StatusActions.h"
#include "src/match/CardManager.h"
#include "src/match/CardHooks.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

namespace {

int ValueOf(const CommunityCard* card) {
    return card->properties.value;
}

}  // namespace

// ---- Reversi: stages 12 to 1 run in threes: draw to the staging area, drag, settle

bool Reversi::Step(int stage) {
    if (Opening(stage, 14)) return true;
    if (stage > 0) {
        switch (stage % 3) {
            case 0:
                CardScript::DrawToStaging();  // nothing past the end of the deck
                return true;
            case 2:
                DragStagingCard({1, 5});
                return true;
            default: {
                // The settling stages 10, 7, 4 and 1 give the indexes 0, 1, 2 and 3: at stage 7,
                // (7 - 1) / 3 is 2 and 3 - 2 is 1. LookAhead may have found fewer than four cards,
                // so an index past the list settles nothing.
                const size_t drawn = static_cast<size_t>(3 - (stage - 1) / 3);
                CommunityCard* card = drawn < drawnCards.size() ? drawnCards[drawn] : nullptr;
                // The sign is flipped, not forced: a 6 placed beyond the neutral row becomes -6,
                // while a -2 becomes 2 and gets no protection later.
                if (card && RowOf(card) > BoardRows::neutral) SetValue(card, -ValueOf(card));
                return true;
            }
        }
    }
    // One drawn card leaves the list per call, whether or not it needs protection, so the repeats
    // end with the list. Only the value is tested here, not the row.
    if (drawnCards.empty()) return false;
    CommunityCard* card = drawnCards.front();
    drawnCards.erase(drawnCards.begin());
    if (!card->statusManager.allyProtected && ValueOf(card) < 0) Protect(card);
    Repeat();
    return true;
}

// ---- BadInvestment

bool BadInvestment::Step(int stage) {
    if (Opening(stage, 5)) return true;
    switch (stage) {
        case 3: {
            auto candidates = UnprotectedIn({4, 5});
            if (!candidates.empty())
                Append(std::make_shared<AddPointsToListRequest>(candidates, -1, nullptr));
            return true;
        }
        case 2: {
            auto neutral = UnprotectedIn({BoardRows::neutral});
            if (neutral.size() > 2)
                ShufflePick(neutral, BoardRows::neutral, [this](const std::vector<CommunityCard*>& order) {
                    cardsToProtect.assign(order.begin(), order.begin() + std::min<size_t>(2, order.size()));
                });
            else if (!neutral.empty())
                cardsToProtect = neutral;
            else
                stepCounter = 1;  // nothing to double: the play ends
            return true;
        }
        case 1:
            if (cardsToProtect.empty()) return true;
            // Adding a card's own value doubles it: 4 becomes 8 and -3 becomes -6. The card then
            // leaves the list, so the repeats stop once it is empty.
            AddValue(cardsToProtect.front(), ValueOf(cardsToProtect.front()));
            Protect(cardsToProtect.front());
            cardsToProtect.erase(cardsToProtect.begin());
            Repeat();
            return true;
        default:
            return false;
    }
}

// ---- BaitAndSwitch

void BaitAndSwitch::StartTick() {
    selectedCard = nullptr;
    // Both counts are taken before the draws, which change the deck they are read from. Three
    // cards left with one gray among them give three draws and one copy.
    const auto ahead = LookAhead(5);
    drawsLeft = static_cast<int>(ahead.size());
    copiesLeft = static_cast<int>(std::count_if(ahead.begin(), ahead.end(), [](const CommunityCard* card) {
        return card->properties.cardColor == CardColors::gray;
    }));
}

bool BaitAndSwitch::Step(int stage) {
    if (CardManager::instance) CardManager::instance->StopShowingCard();
    // The pick's backdrop goes with the pick.
    CardHooks::Get().SetSelectingCardBackground(false);
    if (Opening(stage, 5)) return true;
    switch (stage) {
        case 3:
            OfferPick(UnprotectedIn(BoardRows::inner), "CLONE", false,
                      [this](CommunityCard& card) { selectedCard = &card; });
            return true;
        case 2:
            // Only a successful draw repeats the stage, so a failed one ends the drawing even with
            // drawsLeft above zero.
            if (drawsLeft > 0 && DrawTopCard(BoardRows::neutral)) {
                drawsLeft -= 1;
                Repeat();
            }
            return true;
        case 1:
            // Nothing chosen: no copies.
            if (selectedCard && copiesLeft > 0 && RowOf(selectedCard) >= 0) {
                copiesLeft -= 1;
                Append(std::make_shared<DupeCommCardRequest>(selectedCard, RowOf(selectedCard)));
                Repeat();
            }
            return true;
        case 0:
            // The repeat after Protect comes back to this test, finds the card protected and ends
            // the play.
            if (!selectedCard || selectedCard->statusManager.allyProtected) return false;
            Protect(selectedCard);
            Repeat();
            return true;
        default:
            return false;
    }
}

// ---- DivineProtector

bool DivineProtector::Step(int stage) {
    if (Opening(stage, 4)) return true;
    switch (stage) {
        case 2: {
            auto brown = Candidates(CardFilter().InnerRows().Unprotected().Colour(CardColors::brown));
            std::vector<CommunityCard*> movable;
            for (CommunityCard* card : brown)
                if (RowOf(card) != 2 && !card->statusManager.frozen) movable.push_back(card);
            // Moves come before protection because a protected card drops out of the brown
            // candidates and could no longer be moved. A move is counted when it is offered, and a
            // skip goes straight on to protecting.
            if (!movable.empty() && movesToRecruitsLeft > 0 && !skippedAction) {
                movesToRecruitsLeft -= 1;
                DragToRows(movable, {2}, true);
                Repeat();
            } else if (!brown.empty()) {
                // Each protected card fails the Unprotected filter on the next call, so three free
                // brown cards take three repeats and then the list is empty. Frozen cards are
                // protected too, though they cannot be moved.
                Protect(brown.front());
                Repeat();
            }
            return true;
        }
        case 1:
            DrawTopCard(4);
            return true;
        default:
            return false;
    }
}

void RegisterDrawShuffleCopyCards() {
    FactionCardScripts::Register<Reversi>("Reversi");
    FactionCardScripts::Register<BadInvestment>("BadInvestment");
    FactionCardScripts::Register<BaitAndSwitch>("BaitAndSwitch");
    FactionCardScripts::Register<DivineProtector>("DivineProtector");
}
