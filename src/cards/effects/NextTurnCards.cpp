/*
 * Runs two cards that do their work once when played and again in their owner's next turn. Step
 * counts down from 4: it places the card, books the later moments and then carries out the first
 * action. MomentTick repeats that action on the leading client, sharing the same helpers and row
 * lists, while the other client replays it. The last booked moment is the turn end, which destroys
 * the card.
 */
#include "src/cards/effects/NextTurnCards.h"

#include "engine/core/Log.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionHooks.h"
#include "src/match/MatchLesson.h"

namespace {

// Used at play and at the later moment alike, so both drags offer the same rows.
const std::vector<int> kRevivedRows{1, 2, 3, 4, 5};

}  // namespace

// ---- RebexaRose

bool RebexaRose::ChooseCardToMove() {
    // Cleared first, so that an earlier choice cannot be dragged again. With several free cards
    // the choice arrives through the shuffle's callback, which is why the drag is a stage of its
    // own; a single free card is taken directly. True means that there was a card to choose from.
    cardToMove = nullptr;
    auto free = MovableIn({BoardRows::neutral});
    if (free.size() > 1)
        ShufflePick(free, BoardRows::neutral,
                    [this](const std::vector<CommunityCard*>& order) { cardToMove = order.front(); });
    else if (free.size() == 1)
        cardToMove = free.front();
    return !free.empty();
}

void RebexaRose::StartTick() {
    if (MatchLesson::Get().Playing())
        if (ActionPtr line = MatchLesson::Get().TextLine(4, 9)) Append(std::move(line));
}

bool RebexaRose::Step(int stage) {
    switch (stage) {
        case 4:
            kyx::Debug::Log("Round Effect Request - 4");
            Place();
            return true;
        case 3:
            // Both bookings are for the next round. The turn start releases the card and the turn
            // end destroys it, so the second action still finds it in play.
            Book(RoundEffectMode::TurnEnd1, CurrentRound() + 1);
            kyx::Debug::Log("Add Rec to List request - TurnEnd1");
            Book(RoundEffectMode::TurnSt1, CurrentRound() + 1);
            kyx::Debug::Log("Add Rec to List request - TurnSt1 - 3");
            return true;
        case 2:
            kyx::Debug::Log("Shuffle Cards Request - 2");
            return ChooseCardToMove();
        case 1:
            kyx::Debug::Log("Drag Consequence - 1");
            if (cardToMove) DragToRows({cardToMove}, {1, 5}, false);
            return true;
        default:
            return false;
    }
}

void RebexaRose::MomentTick() {
    // Both clients show the card in the faction bubble at each of its moments.
    if (!currentList->inProcess && (LeadsHere() || ReplaysHere()))
        FactionHooks::Get().ShowFactionBubble(*this);
    // The replaying client is dealt with first and leaves here, so the stages below belong to the
    // leading one.
    if (ReplaysHere()) {
        if (CurrentListIs(RoundEffectMode::TurnSt2) || CurrentListIs(RoundEffectMode::TurnEnd2)) ReplayTick();
        return;
    }
    if (!LeadsHere()) return;
    if (CurrentListIs(RoundEffectMode::TurnSt1))
        return LeadTick(2, ListEnd::Release, [this](ListOfActions& list) {
            if (list.stuffLeft == 2) {
                // Setting the count to 1 skips the drag stage, which would have no card to move.
                if (!ChooseCardToMove()) list.stuffLeft = 1;  // nothing free: the card leaves the moment
                return true;
            }
            if (cardToMove) DragToRows({cardToMove}, {1, 5}, false);
            return true;
        });
    if (CurrentListIs(RoundEffectMode::TurnEnd1))
        LeadTick(1, ListEnd::Destroy, [this](ListOfActions&) {
            // This last move offers the free neutral cards themselves, without a shuffle, and
            // leads to row 0 or 6 instead of 1 or 5.
            OfferDrag(MovableIn({BoardRows::neutral}), {0, 6}, false);
            return true;
        });
}

// ---- Resurrection

bool Resurrection::Step(int stage) {
    switch (stage) {
        case 4:
            Place();
            return true;
        case 3:
            Book(RoundEffectMode::TurnEnd1, CurrentRound() + 1);
            return true;
        case 2:
            // Checked before a random dead card is asked for, as an empty afterlife has none to
            // give.
            if (AfterlifeEmpty()) return false;
            Revive(RandomAfterlifeCard(), BoardRows::staging);
            return true;
        case 1:
            if (!StagingCard()) return false;
            DragStagingCard(kRevivedRows);
            return true;
        default:
            return false;
    }
}

void Resurrection::MomentTick() {
    if (CurrentListIs(RoundEffectMode::TurnEnd2) && ReplaysHere()) return ReplayTick();
    if (!CurrentListIs(RoundEffectMode::TurnEnd1) || !LeadsHere()) return;
    // A revive, then its drag; an empty afterlife or staging area destroys the card at once.
    LeadTick(2, ListEnd::Destroy, [this](ListOfActions& list) {
        // Stage 2 needs a dead card and stage 1 needs the card it brought back. When the one in
        // question is missing, the count drops to 1, so an empty afterlife at stage 2 ends the
        // moment without trying the drag.
        if (list.stuffLeft == 2 ? AfterlifeEmpty() : !StagingCard())
            list.stuffLeft = 1;
        else if (list.stuffLeft == 2)
            Revive(RandomAfterlifeCard(), BoardRows::staging);
        else
            DragStagingCard(kRevivedRows);
        return true;
    });
}

void RegisterNextTurnCards() {
    FactionCardScripts::Register<RebexaRose>("RebexaRose");
    FactionCardScripts::Register<Resurrection>("Resurrection");
}
