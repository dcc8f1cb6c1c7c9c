/*
 * Runs five trap and round-effect cards that act at set moments after they are played. Three of
 * them strike cards whose row differs from the recorded starting one; the other two book moments
 * in Step and answer them in MomentTick, which replays on one client and leads on the other. Work
 * goes through stages counted downwards: in Strike and the LeadTick callbacks, true moves on and
 * false runs the same stage again, so loops over cards are spread over ticks and look at the board
 * afresh each pass. Fields carry one stage's choice to the next.
 */
#include "src/cards/effects/OpponentTurnTraps.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/RoundEffectActions.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/GameManager.h"

namespace {

int ValueOf(const CommunityCard* card) {
    return card->properties.value;
}

// The list must not be empty, since an element is always indexed.
CommunityCard* RandomOf(const std::vector<CommunityCard*>& cards) {
    return cards[static_cast<size_t>(BoardActions::MatchRandom().Range(0, static_cast<int>(cards.size())))];
}

void Forget(std::vector<CommunityCard*>& cards, const CommunityCard* card) {
    std::erase(cards, card);
}

// Without a GameManager this counts as the last round, so an unsprung Reviver is destroyed rather
// than kept waiting.
bool LastRound() {
    GameManager* gm = GameManager::instance;
    return !gm || gm->round >= gm->RoundLimit();
}

}  // namespace

// ---- the move-phase traps

std::vector<CommunityCard*> MovePhaseTrap::MovedCards() const {
    // Only the start and present rows are compared, so a card that moved away and came back does
    // not count, nor does one now outside rows 0 to 6.
    std::vector<CommunityCard*> moved;
    for (const CardAndPosition& recorded : positionsOnStart) {
        const int row = RowOf(recorded.card);
        if (row >= 0 && row <= 6 && row != recorded.position) moved.push_back(recorded.card);
    }
    return moved;
}

namespace {

// Works on its own copy, so HoneyTrap's movedCards keeps the protected cards and tests them again
// on the next pass.
std::vector<CommunityCard*> Unprotected(std::vector<CommunityCard*> cards) {
    std::erase_if(cards, [](const CommunityCard* card) { return card->statusManager.allyProtected; });
    return cards;
}

}  // namespace

bool PopulationControl::Strike(ListOfActions&, int stage) {
    switch (stage) {
        case 2: {
            const auto moved = Unprotected(MovedCards());
            if (moved.empty()) return true;
            maxCards = CardFilter().Among(moved).Value(Compare::GreaterOrEqual, -9999).AllHighest();
            std::vector<CommunityCard*> outsideRow2;
            for (CommunityCard* card : moved)
                if (RowOf(card) != 2) outsideRow2.push_back(card);
            // Chosen before the kill, so a card can be in both lists. With moved values 5, 5 and
            // 2, the player picks which 5 dies and the 2 is offered for the drag.
            minCards = CardFilter().Among(outsideRow2).Value(Compare::LessOrEqual, 9999).AllLowest();
            if (maxCards.size() > 1) {
                PickCard(maxCards, "KILL", false, [this](CommunityCard& card) {
                    // When all moved cards tie, or only one moved, the victim is also among the
                    // lowest; it must leave minCards or the next stage would offer a dead card.
                    Forget(minCards, &card);
                    Kill(&card);
                });
            } else {
                Forget(minCards, maxCards.front());
                Kill(maxCards.front());
            }
            return true;
        }
        default:
            OfferDrag(minCards, {2}, false);
            return true;
    }
}

bool HellionsTouch::Strike(ListOfActions&, int stage) {
    switch (stage) {
        case 3: {
            const auto moved = Unprotected(MovedCards());
            if (!moved.empty())
                cardsToModify = CardFilter().Among(moved).Value(Compare::GreaterOrEqual, -9999).AllHighest();
            return true;
        }
        case 2: {
            // One card is set per pass. Cards already at -3 are skipped, which is also what ends
            // the loop.
            auto next = std::find_if(cardsToModify.begin(), cardsToModify.end(),
                                     [](const CommunityCard* card) { return ValueOf(card) != -3; });
            if (next == cardsToModify.end()) return true;
            SetValue(*next, -3);
            return false;
        }
        default:
            // Only the cards on the owner's side go on; a dead card is on no side.
            std::erase_if(cardsToModify, [](const CommunityCard* card) {
                const int row = RowOf(card);
                return row < 0 || row >= BoardRows::neutral;
            });
            if (cardsToModify.empty()) return true;
            DragToRows(cardsToModify, {5}, false);
            return false;
    }
}

bool HoneyTrap::Strike(ListOfActions& list, int stage) {
    switch (stage) {
        case 2:
            movedCards = MovedCards();
            return true;
        default: {
            std::vector<CommunityCard*> candidates;
            // The kills share a budget of 15 points: after a 9, a 6 still fits and a 7 does not. A
            // negative value gives points back.
            for (CommunityCard* card : Unprotected(movedCards))
                if (RowOf(card) >= 0 && totalKilledPoints + ValueOf(card) <= 15) candidates.push_back(card);
            if (candidates.empty() || list.skippedAction) return true;
            PickCard(candidates, "KILL", true, [this](CommunityCard& card) {
                // The value is added before the kill, so the total rests on what the card was
                // worth when picked.
                totalKilledPoints += ValueOf(&card);
                Forget(movedCards, &card);
                Kill(&card);
            });
            return false;
        }
    }
}

// ---- Reviver

bool Reviver::Step(int stage) {
    switch (stage) {
        case 3:
            Place();
            return true;
        case 2:
            Book(RoundEffectMode::TurnSt2, nextOpponentRound, true);
            return true;
        case 1:
            Book(RoundEffectMode::StartCard2, nextOpponentRound, true);
            return true;
        default:
            return false;
    }
}

void Reviver::MomentTick() {
    if (ReplaysHere()) return ReplayTick();
    if (!LeadsHere()) return;
    if (CurrentListIs(RoundEffectMode::TurnSt2)) {
        // Decided only before the list is in process, because the revivals below add cards to the
        // same row. Three neutral cards spring it, two do not.
        if (!currentList->inProcess && CardFilter().InRows({BoardRows::neutral}).Count() > 2)
            roundEffectActive = true;
        // Not sprung at the last turn start it is due at: it never can, so it goes.
        const ListEnd end = roundEffectActive || !LastRound() ? ListEnd::Release : ListEnd::Destroy;
        return LeadTick(roundEffectActive ? 6 : 0, end, [this](ListOfActions& list) {
            switch (list.stuffLeft) {
                case 6:
                    Reveal();
                    return true;
                case 5:
                case 4:
                    // Runs for two stages, so up to two cards return; the afterlife is checked
                    // each time because the first may have emptied it.
                    if (!AfterlifeEmpty()) Revive(RandomAfterlifeCard(), BoardRows::neutral);
                    return true;
                case 3:
                    OfferDrag(MovableIn({BoardRows::neutral}), {1, 5}, false);
                    return true;
                case 2:
                    return true;
                default: {
                    // Freezes one random card per pass until fewer than two can move: of four
                    // movable cards, three are frozen.
                    const auto free = MovableIn({BoardRows::neutral});
                    if (free.size() < 2) return true;
                    Freeze(RandomOf(free));
                    return false;
                }
            }
        });
    }
    if (CurrentListIs(RoundEffectMode::StartCard2))
        LeadTick(0, roundEffectActive ? ListEnd::Destroy : ListEnd::Release);
}

// ---- EscapePlan

void EscapePlan::StartTick() {
    // Both rounds must be set before Step books with them, and kept afterwards, as MomentTick
    // finds its lists by the same numbers.
    nextLocalRound = CurrentRound() + 1;
    disableTimer = true;  // its reveal starts no bubble clock
    nextOpponentRound = OpponentsNextRound();
}

bool EscapePlan::Step(int stage) {
    switch (stage) {
        case 4:
            Place();
            return true;
        case 3:
            Book(RoundEffectMode::StartCard2, nextOpponentRound);
            return true;
        case 2:
            Book(RoundEffectMode::TurnSt1, nextLocalRound);
            return true;
        case 1:
            Book(RoundEffectMode::TurnEnd1, nextLocalRound);
            return true;
        default:
            return false;
    }
}

void EscapePlan::MomentTick() {
    if (ReplaysHere()) return ReplayTick();
    if (!LeadsHere()) return;
    if (currentList == actionsLists.Get(RoundEffectMode::StartCard2, nextOpponentRound))
        return LeadTick(2, ListEnd::Release, [this](ListOfActions& list) {
            if (list.stuffLeft == 2) {
                Reveal();
                return true;
            }
            auto coloured =
                Candidates(CardFilter().InRows(BoardRows::all).Unprotected().NotColour(CardColors::gray));
            kyx::Debug::Log("non gray cards: " + std::to_string(coloured.size()));
            if (coloured.empty()) return true;
            // A card turned gray no longer passes the filter, so taking the front one each pass
            // reaches them all.
            Recolour(coloured.front(), CardColors::gray);
            return false;
        });
    if (currentList == actionsLists.Get(RoundEffectMode::TurnSt1, nextLocalRound))
        return ChangeCardColorInRow({1, 2, 3}, false);
    // The last of the three moments, hence the only one that destroys the card.
    if (currentList == actionsLists.Get(RoundEffectMode::TurnEnd1, nextLocalRound))
        ChangeCardColorInRow({4, 5}, true);
}

void EscapePlan::ChangeCardColorInRow(const std::vector<int>& rows, bool removeCard) {
    LeadTick(1, removeCard ? ListEnd::Destroy : ListEnd::Release, [this, &rows](ListOfActions&) {
        // The filter does not ask for gray, so cards recoloured by other effects also regain their
        // starting colour.
        auto changed = Candidates(CardFilter().InRows(rows).Unprotected().Recoloured());
        if (changed.empty()) return true;
        Recolour(changed.front(), changed.front()->properties.startingCardColor);
        return false;
    });
}

void RegisterOpponentTurnTraps() {
    FactionCardScripts::Register<PopulationControl>("PopulationControl");
    FactionCardScripts::Register<HellionsTouch>("HellionsTouch");
    FactionCardScripts::Register<HoneyTrap>("HoneyTrap");
    FactionCardScripts::Register<Reviver>("Reviver");
    FactionCardScripts::Register<EscapePlan>("EscapePlan");
}
