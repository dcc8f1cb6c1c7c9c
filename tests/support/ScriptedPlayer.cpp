/*
 * Chooses the next move of a simulated player and carries it out through the calls that a real
 * click or drag ends in. NextScriptedMove looks at the step in process and fills a ScriptedMove;
 * MakeScriptedMove later acts on it. The two are separate so that a caller can check the match
 * between choosing and moving. An open interruption menu comes first, then a round-effect moment,
 * then the client's own turn. Both calls need the client to be the current one.
 */
#include "tests/support/ScriptedPlayer.h"

#include <algorithm>

#include "src/actions/InterruptionActions.h"
#include "src/actions/SelectionActions.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/cards/effects/InterruptionRFX.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/RoundEffectManager.h"
#include "src/matchcontext/MatchContext.h"
#include "src/services/KyxAlertManager.h"
#include "tests/support/MatchClient.h"

namespace kyx::test {

// Afterlife and card choices also set card, so they are tested before the plain move at the end.
std::string ScriptedMove::Describe() const {
    if (play) return "play of " + play->cardID;
    if (interruption) return "interruption with " + interruption->cardID;
    if (skipInterruption) return "skip of the interruption";
    if (confirmDialog) return "confirmation of the dialog";
    if (afterlife && card) return "afterlife choice of " + card->cardID;
    if (select && card) return "choice of " + card->cardID;
    if (pickedRow != -1) return "choice of row " + std::to_string(pickedRow);
    if (!handPick.empty()) return "choice of " + handPick + " from a hand";
    return card ? "move of " + card->cardID + " to row " + std::to_string(row) : "nothing";
}

// The card is laid midway between the two divisions that bound the row: divisions at 2 and 4 put
// it at x = 3, with y and z kept. The row needs a division on each side, so row + 1 must be a
// valid index.
void DropOnRow(CardManager& board, CommunityCard& card, int row) {
    const auto& d = board.xDivisions;
    kyx::Vector3 at = card.transform().position();
    card.transform().SetPosition(
        {(d[static_cast<size_t>(row)] + d[static_cast<size_t>(row) + 1]) / 2, at.y, at.z});
    card.OnReleaseDrag();
}

void AimBlinkArrow(CommunityCard& card, int row) {
    const EffectMode mode = CardHooks::Get().CurrentEffectMode();
    if (mode == EffectMode::QuattroEffect || mode == EffectMode::PhantomEffect) {
        card.arrowOnGoodPos = true;
        card.arrowNewPos = row;
    }
}

namespace {

// The open interruption menu of client, answered on either turn.
ScriptedMove InterruptionMove(MatchClient& client) {
    ScriptedMove move;
    const ActionList& list = client.game().pendingActions;
    InterruptionMenu* menu = client.context ? client.context->interruptionMenu : nullptr;
    // The menu counts only while its step is at the head of the match's list, in process, and the
    // menu itself is open.
    if (list.empty() || !list.front()->inProcess ||
        !dynamic_cast<RFXInterruptionAction*>(list.front().get()) || !menu ||
        menu->state != InterruptionMenu::State::open)
        return move;
    // A set step tells NextScriptedMove that the menu is open, even when no answer follows.
    move.step = list.front();
    switch (client.interruptionAnswer) {
        case InterruptionAnswer::PlayFirst:
            // An empty menu leaves the move without an answer, just as TimeOut does.
            if (!menu->shown.empty()) move.interruption = menu->shown.front();
            break;
        case InterruptionAnswer::Skip:
            move.skipInterruption = true;
            break;
        case InterruptionAnswer::TimeOut:
            break;
    }
    return move;
}

}  // namespace

ScriptedMove NextScriptedMove(MatchClient& client) {
    // The test is on step and not on the move itself: with TimeOut the move converts to false, yet
    // it must be returned here so that no other move is made behind the open menu.
    if (ScriptedMove answer = InterruptionMove(client); answer.step) return answer;
    ScriptedMove move;
    GameManager& gm = client.game();
    // A round-effect moment holds the other lists; its choices are its card owner's, on either
    // turn.
    RoundEffectManager& table = client.roundEffects();
    ActionList* moment = nullptr;
    if (table.mode != RoundEffectMode::None) {
        auto* cards = table.PendingList(table.mode, gm.round);
        // Only the first card of the pending list counts; the later ones wait until it leaves the
        // list.
        if (cards && !cards->empty() && cards->front()->currentOwner == client.name())
            moment = cards->front()->ActionListFor(table.mode, gm.round);
        // While a moment lasts, a client that does not own its card gets no move, even on its own
        // turn.
        if (!moment) return move;
    } else if (gm.turn != 1) {
        // In a client's own numbering, turn 1 is the local player's.
        return move;
    }
    // The step being resolved: a faction card's own step while one is played, else the match's.
    FactionCard* playing = client.factions().FirstPending();
    ActionList& list = moment ? *moment
                       : playing && !playing->IsEmptyFactionCard() && !playing->actions.empty()
                           ? playing->actions
                           : gm.pendingActions;
    if (list.empty() || !list.front()->inProcess) return move;
    // The step is stored even if no answer is found below. The conversion to bool ignores it, so
    // such a move still counts as none.
    move.step = list.front();
    KyXAction* head = move.step.get();
    CardManager& board = client.board();
    if (head->IsFactPlayAction()) {
        // A negative processTicks puts the play off to a later tick.
        if (head->processTicks < 0) return move;
        for (FactionCard* card : client.factions().P1Hand)
            if (card->CanPlayRightNow()) {
                move.play = card;
                break;
            }
    } else if (auto* offer = dynamic_cast<SelectFromHand*>(head)) {
        // A shown dialog is confirmed before anything else is picked, since it stands for a choice
        // already made.
        if (!KyxAlertManager::Shown().empty()) {
            move.confirmDialog = true;
        } else if (!offer->selectedCard && !offer->IDsOfPickableCards.empty()) {
            // The first id is the fallback. With A and B on offer and only B playable, the loop
            // changes the pick to B; with neither playable it stays A.
            move.handPick = offer->IDsOfPickableCards.front();
            for (const std::string& id : offer->IDsOfPickableCards)
                if (FactionCard* card = client.factions().FindInHand(offer->handOwner, id);
                    card && card->CanPlayRightNow()) {
                    move.handPick = id;
                    break;
                }
        }
    } else if (auto* pick = dynamic_cast<CommDragBase*>(head)) {
        if (pick->possibleDrags.empty()) return move;
        move.card = pick->possibleDrags.front();
        move.row = DropRules::StartingRow(move.card->properties.startingPosition);
    } else if (head->IsCommSelectAction()) {
        // A card already selected means that the choice was made on an earlier tick and is still
        // being resolved.
        if (gm.possiblePicks.empty() || board.selectedCard) return move;
        move.card = gm.possiblePicks.front();
        move.select = true;
    } else if (auto* rowChoice = dynamic_cast<SelectRow*>(head)) {
        if (rowChoice->pickedRow == -1 && !rowChoice->rowsToPick.empty())
            move.pickedRow = rowChoice->rowsToPick.front();
    } else if (auto* drag = dynamic_cast<CommDragConsequenceBase*>(head)) {
        // A finished movement may stay at the head of the list for a while; it must not be
        // answered twice.
        if (drag->moveFinished) return move;
        for (CommunityCard* c : drag->possibleDrags) {
            const int at = board.FindCurrentPosition(c);
            const bool toRows = drag->assymmetrical && !drag->possiblePositions.empty();
            // A staging card has no row to move from: only a drag to given rows takes it.
            if (at < 0 || at > CardManager::kPlateau || (!toRows && (at == 0 || at == CardManager::kPlateau)))
                continue;
            move.card = c;
            // Without given rows the card goes down by the movements left, stopping at row 0: from
            // row 3 with 2 left it goes to row 1, from row 1 with 2 left to row 0.
            move.row = toRows ? drag->possiblePositions.front() : std::max(0, at - drag->remainingMovements);
            break;
        }
    } else if (auto* dead = dynamic_cast<CommSelectAfterlife*>(head)) {
        const std::vector<CommunityCard*> offered = dead->Offered();
        if (dead->selectedCard || offered.empty()) return move;
        move.card = offered.front();
        move.afterlife = true;
    }
    return move;
}

void MakeScriptedMove(MatchClient& client, const ScriptedMove& move) {
    InterruptionMenu* menu = client.context ? client.context->interruptionMenu : nullptr;
    // The branches run from the special answers to the plain card. Select and afterlife moves also
    // set card and would be dropped on a row if that branch came earlier.
    if (move.interruption && menu) {
        menu->OnMiniPressedPlayButton(move.interruption);
    } else if (move.skipInterruption && menu) {
        menu->Skip();
    } else if (move.play) {
        // A lasting-effect card goes onto its first free slot, the others anywhere over the board.
        float x = 0;
        if (LastingEffectBase* lasting = move.play->AsLastingEffect()) {
            move.play->TryStartDrag();
            const std::vector<int> rows = lasting->GetPossibleRows();
            // The rows index the slot positions. With no free slot x stays 0, as for a card
            // without a lasting effect.
            if (!rows.empty()) x = client.board().xPositions[static_cast<size_t>(rows.front())];
        }
        move.play->transform().SetPosition({x, 0, -10});
        move.play->OnReleaseDrag();
    } else if (move.confirmDialog) {
        KyxAlertManager::Shown().front()->Confirm();
    } else if (move.afterlife) {
        // The cast relies on NextScriptedMove having set afterlife only for a step of this type;
        // the row and hand choices below rely on the same pairing.
        static_cast<CommSelectAfterlife&>(*move.step).Select(move.card);
    } else if (move.select) {
        move.card->OnClick();
    } else if (move.pickedRow != -1) {
        static_cast<SelectRow&>(*move.step).Select(move.pickedRow);
    } else if (!move.handPick.empty()) {
        static_cast<SelectFromHand&>(*move.step).SelectCard(move.handPick);
    } else if (move.card) {
        // The arrow is aimed before the drop, because in the blink-arrow modes the release reads
        // where it points.
        AimBlinkArrow(*move.card, move.row);
        DropOnRow(client.board(), *move.card, move.row);
    }
}

}  // namespace kyx::test
