/*
 * Books a trap while it is played and later runs it from the round-effect lists. Step goes down
 * from playStages_: placing, an optional watch booking, then the booking of the strike. MomentTick
 * picks the work by the current list, replaying on one client and leading on the other.
 */
#include "src/cards/effects/TrapCard.h"

TrapCard::TrapCard(int playStages, bool watches, int strikeStages)
    : playStages_(playStages), watches_(watches), strikeStages_(strikeStages) {
    stepCounter = playStages;
}

bool TrapCard::Step(int stage) {
    if (stage <= 0 || stage > playStages_) return false;
    if (stage == playStages_) {
        Place();
    } else if (stage == 1) {
        Book(RoundEffectMode::MovePhEnd2, OpponentsNextRound());
    } else if (watches_) {
        Book(RoundEffectMode::TurnSt2, OpponentsNextRound());
    }
    return true;
}

void TrapCard::MomentTick() {
    using M = RoundEffectMode;
    if ((CurrentListIs(M::TurnSt1) || CurrentListIs(M::MovePhEnd1)) && ReplaysHere()) return ReplayTick();
    if (!LeadsHere()) return;
    if (watches_ && CurrentListIs(M::TurnSt2)) {
        // Taken before LeadTick, while the list is not yet in process, so later ticks cannot
        // overwrite the recorded start.
        if (!currentList->inProcess) TakeSnapshot();
        return LeadTick(0, ListEnd::Release);
    }
    if (CurrentListIs(M::MovePhEnd2))
        LeadTick(strikeStages_, ListEnd::Destroy, [this](ListOfActions& list) {
            // With strikeStages_ at 3, counter 3 reveals, and 2 and 1 go to Strike.
            if (list.stuffLeft >= strikeStages_) {
                Reveal();
                return true;
            }
            return Strike(list, list.stuffLeft);
        });
}

std::vector<CardAndPosition> TrapCard::InnerRowsSnapshot() {
    std::vector<CommunityCard*> cards;
    for (int row = 1; row <= 5; ++row)
        for (CommunityCard* card : Candidates(CardFilter().InRows({row}))) cards.push_back(card);
    return PositionSnapshot(cards);
}

std::vector<CommunityCard*> TrapCard::MovedSince(const std::vector<CardAndPosition>& snapshot) {
    std::vector<CommunityCard*> moved;
    for (const CardAndPosition& recorded : snapshot)
        if (HasMoved(recorded)) moved.push_back(recorded.card);
    return moved;
}
