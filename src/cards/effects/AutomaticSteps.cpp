/*
 * Plays the automatic steps of lasting effects: kills, value changes, moves, swaps, draws and
 * removals that need no choice from a player. CustomFixedUpdate is called once per tick. Typically
 * the first call picks the target and marks the step as started, and later calls count down and
 * act at exact counter values, so that an act happens once. A finished step usually takes itself
 * off the list of the card heading the running check. The board, the match queue and the playing
 * effects are reached through shared instances, which are tested for null before use.
 */
#include "src/cards/effects/AutomaticSteps.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/LastingEffectActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/cards/effects/LastingEffectCard.h"
#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"

using kyx::Debug;

namespace {

CardManager* Board() {
    return CardManager::instance;
}

void Darken(bool on) {
    BoardActions::SetSelectingBackground(on);
}

// Leaves the steps of the card heading the running check, when they hold it.
void LeaveHeadList(const AIAction* step) {
    // With no head card nothing is removed. Steps call this last, after the final use of their own
    // members.
    if (LastingEffectBase* head = LastingEffectBase::PlayingHead()) RemoveStep(head->AIActions, step);
}

// A null effect counts nothing. The flag is true when the effect's owner is the local player.
void CreditTo(const FactionCard* effect, const char* stat) {
    if (effect) CardHooks::Get().IncrementMatchStat(stat, effect->currentOwner == HubLocalName());
}

}  // namespace

// ---- Kill animation

void KillAnimation::Step(CommunityCard& target, int v) {
    CardManager* board = Board();
    auto& hooks = BoardActions::Hooks();
    // v is the caller's counter before its decrement, so the marks run from high to low. The card
    // grows at 121, is slashed 65 ticks later at 56, and is killed at 1. A counter that starts
    // below a mark skips it.
    switch (v) {
        case 121:
            target.SetDisplSize(DisplaySize::big);
            Darken(true);
            break;
        case 56:
            // The card leaves the lists here, but the score display follows only after KillCard,
            // 55 ticks later.
            if (board) board->RemoveCardFromAllLists(&target);
            hooks.CastParticle(BoardActionHooks::Particle::Slash, target.transform().position());
            break;
        case 7:
            BoardActions::Dust(&target);
            break;
        case 1:
            // From here the card stays hidden until kLastMark. The caller has to keep ticking down
            // to that mark, or the card stays hidden and the background dark.
            target.MakeVisible(false);
            if (board) {
                board->KillCard(&target);
                board->UpdateScoreUI();
            }
            target.cardParticleState = CardParticleState::none;
            break;
        case kLastMark:
            Darken(false);
            target.MakeVisible(true);
            break;
        default:
            break;
    }
}

AICardKill::AICardKill(CommunityCard* card, int lecRow) : cCardToKill(card), recordLECRowPos(lecRow) {}

void AICardKill::CustomFixedUpdate() {
    if (!inProcess) {
        inProcess = true;
        // The record is written on the first tick, before the animation starts. A null card
        // records nothing and lets the counter run out without effect.
        if (cCardToKill) {
            BoardRecord record;
            record.kind = BoardRecord::Kind::CommKill;
            record.turn = BoardActions::Turn();
            record.cardID = cCardToKill->cardID;
            record.position = recordLECRowPos;
            record.lecPosition = recordLECRowPos;
            BoardActions::Record(record);
        }
        return;
    }
    // The animation and the end test share the value from before the decrement, so the closing
    // mark still runs on the tick in which the step leaves.
    const int v = counter--;
    if (cCardToKill) KillAnimation().Step(*cCardToKill, v);
    if (v <= KillAnimation::kLastMark) LeaveHeadList(this);
}

AIKillBiggestInRow::AIKillBiggestInRow(int r) : row(r) {}

void AIKillBiggestInRow::CustomFixedUpdate() {
    if (!inProcess) {
        inProcess = true;
        cCardToKill = CardFilter().InRows({row}).Unprotected().Value(Compare::Greater, -1250).FirstHighest();
        // Jumps to the end value, so a step without a target leaves on its next tick.
        if (!cCardToKill) counter = kNoTarget;
        return;
    }
    const int v = counter--;
    if (cCardToKill) KillAnimation().Step(*cCardToKill, v);
    // A step with a target counts down to this value too. kNoTarget must not lie above
    // KillAnimation::kLastMark, or the step would leave before the card is shown again.
    if (v <= kNoTarget) LeaveHeadList(this);
}

AIMultiplySmallestInRow::AIMultiplySmallestInRow(int r, int m, int minimum, FactionCard* father)
    : row(r), modifier(m), minimumValue(minimum), fatherCard(father) {}

void AIMultiplySmallestInRow::CustomFixedUpdate() {
    if (!inProcess) {
        inProcess = true;
        // Candidates are worth at least minimumValue and less than 9999; the lowest of them is
        // taken.
        commToMultiply = CardFilter()
                             .InRows({row})
                             .Unprotected()
                             .Value(Compare::GreaterOrEqual, minimumValue)
                             .Value(Compare::Less, 9999)
                             .FirstLowest();
        if (!commToMultiply) counter = kNoTarget;
        return;
    }
    const int v = counter--;
    if (CommunityCard* target = commToMultiply) {
        if (v == 51) {
            target->SetDisplSize(DisplaySize::big);
            Darken(true);
        } else if (v == 1) {
            // The product uses the value the card has at this tick, not the one it had when
            // picked: 4 with a modifier of 2 hands 8 to the status. UpdateStatus comes before the
            // score display so that the display can take in the change.
            target->statusManager.Add<ChangeValueStatus>(
                fatherCard, static_cast<float>(target->properties.value * modifier));
            target->statusManager.UpdateStatus();
            if (Board()) Board()->UpdateScoreUI();
        } else if (v == -19) {
            target->SetDisplSize(DisplaySize::normal);
        }
    }
    if (v <= -29) {
        // The background was darkened only for a target, so it is cleared only then, ten ticks
        // after the card shrank at -19.
        if (commToMultiply) Darken(false);
        LeaveHeadList(this);
    }
}

AICommMove::AICommMove(CommunityCard* card, int s, int m, int lecRow)
    : selectedCard(card), score(s), movement(m), currentLECPos(lecRow) {}

void AICommMove::CustomFixedUpdate() {
    CardManager* board = Board();
    if (!inProgress) {
        inProgress = true;
        if (!selectedCard || !board) return;
        // The destination is noted and recorded now, while the move at tick 76 works it out again
        // from the card's position at that time. A card at 2 with a movement of 1 is recorded for
        // 3; the two agree as long as nothing else moves the card in between.
        const int from = board->GetCurrentPosition(selectedCard);
        if (RoundEffectManager* table = RoundEffectManager::instance)
            table->NoteAutomaticMove(selectedCard, from + movement);
        selectedCard->SetDisplSize(DisplaySize::iaDrag);
        CardHooks::Get().PlayCardLiftSound();
        CardHooks::Get().RecordCommMove(selectedCard->cardID, from + movement);
        return;
    }
    const int v = progressTicks--;
    if (selectedCard && board) {
        if (v == 76) {
            selectedCard->speed = 0.2f;
            board->MoveCard(selectedCard, board->GetCurrentPosition(selectedCard) + movement);
            board->AlignAllCards();
            board->UpdateScoreUI();
        } else if (v == 26) {
            selectedCard->SetDisplSize(DisplaySize::normal);
            CardHooks::Get().PlayCardSitSound();
        }
    }
    // Stands outside the card test, so a step with no card or board also leaves once its ticks run
    // out.
    if (v <= 1) LeaveHeadList(this);
}

AIDrawTwoKillLowest::AIDrawTwoKillLowest(int r, LastingEffectCard* father)
    : row(r), alreadyDidLECEffectFather(father) {
    Debug::Log("Negotiator: a draw-two-kill-lowest step");
}

namespace {

// An inner action is over once its counter reads 0, or when it found nothing to act on.
bool InnerActionOver(const KyXAction& action) {
    // An action that has not started is never over, whatever its counter reads. A started kill
    // that found no card is over at once, without waiting for its ticks.
    if (!action.inProcess) return false;
    if (auto* kill = dynamic_cast<const CardKillAction*>(&action))
        return !kill->cardToKill || action.processTicks <= 0;
    return action.processTicks <= 0;
}

ActionPtr Local(ActionPtr action) {
    action->origin = ActionOrigins::other;  // leaves no list by itself
    action->originAssigned = true;
    return action;
}

}  // namespace

void AIDrawTwoKillLowest::CustomFixedUpdate() {
    // The step advances one stage per call that gets past this test, which is given the inner
    // actions and the rule for when they are over. stuffLeft is the stage: 3 and 2 queue a draw, 1
    // marks the cards and queues the kill, 0 leaves the list.
    if (!OwnWorkDue(inProcess, actions, InnerActionOver)) return;
    CardManager* board = Board();
    if (stuffLeft == 3 || stuffLeft == 2) {
        // An empty deck brings nothing: the kill then has fewer than two cards to compare.
        if (board && !board->deckCards.empty()) {
            // The top card is noted before the draw is carried out, because the inner action
            // doesn't hand it back here. This relies on the first draw having left the deck before
            // the second one is noted; otherwise the same card would stand in drawnCards twice.
            drawnCards.push_back(board->deckCards.front());
            actions.push_back(Local(std::make_shared<CommDrawAction>(row, std::string("null"))));
        }
    } else if (stuffLeft == 1) {
        // Cards are marked with the father effect even when just one was drawn and no kill
        // follows.
        if (alreadyDidLECEffectFather)
            for (CommunityCard* drawn : drawnCards)
                drawn->statusManager.Add<AlreadyDidLECEffectStatus>(alreadyDidLECEffectFather);
        if (drawnCards.size() == 2) {
            // With values 3 and 7 the 3 is killed. On a tie, such as 5 and 5, the comparison is
            // false and the second card drawn goes.
            CommunityCard* lower = drawnCards[0]->properties.value < drawnCards[1]->properties.value
                                       ? drawnCards[0]
                                       : drawnCards[1];
            const int lecRow = alreadyDidLECEffectFather ? alreadyDidLECEffectFather->CurrentRow() : -1;
            actions.push_back(Local(std::make_shared<CardKillAction>(lower->cardID, 0, lecRow)));
            // The kill is credited when it is queued, not when its animation ends.
            CreditTo(alreadyDidLECEffectFather, "CommKills");
        }
    } else {
        LeaveHeadList(this);
        return;
    }
    --stuffLeft;
}

AISwapAfterlife::AISwapAfterlife(int r, bool rb, bool ab) : row(r), rowBiggest(rb), afterlifeBiggest(ab) {}

void AISwapAfterlife::CustomFixedUpdate() {
    CardManager* board = Board();
    if (!inProcess) {
        inProcess = true;
        // Protection matters only for the card leaving the row; the afterlife picks below don't
        // test it.
        auto inRow = [this] { return CardFilter().InRows({row}).Unprotected(); };
        cardToKill = rowBiggest ? inRow().Value(Compare::Greater, -9999).FirstHighest()
                                : inRow().Value(Compare::Less, 9999).FirstLowest();
        cardToRevive = afterlifeBiggest
                           ? CardFilter().InAfterlife().Value(Compare::Greater, -9999).FirstHighest()
                           : CardFilter().InAfterlife().Value(Compare::Less, 9999).FirstLowest();
        // A swap needs both cards. If either is missing, both are cleared and the counter is set
        // to 1, so the next tick skips the animation and goes straight to the end.
        if (!cardToKill || !cardToRevive) {
            cardToKill = cardToRevive = nullptr;
            counter = 1;
            return;
        }
        // Replays take lasting effects from the records alone, so both swaps are recorded.
        BoardRecord record;
        record.kind = BoardRecord::Kind::CommSwap;
        record.turn = BoardActions::Turn();
        record.cardID = cardToKill->cardID;
        // In a swap record fatherID carries the revived card's ID, not that of an effect.
        record.fatherID = cardToRevive->cardID;
        record.swapWithAfterlife = true;
        record.position = row;
        BoardActions::Record(record);
        return;
    }
    const int v = counter--;
    CommunityCard *kill = cardToKill, *revive = cardToRevive;
    if (kill && revive && board) {
        // Timeline of the swap: the revived card enters the row hidden and face down at 161, the
        // old card turns its back by 116, they change places at 101, and the new one shows its
        // front at 96 and shrinks at 21.
        switch (v) {
            case 171:
                revive->MakeVisible(false);
                kill->SetDisplSize(DisplaySize::big);
                break;
            case 161:
                // The old card isn't killed until 101, so the revival happens 60 ticks before the
                // kill and the score display is left alone until then.
                board->ReviveCard(revive, row);
                revive->displayFace = DisplayFace::back;
                revive->SetDisplSize(DisplaySize::big);
                revive->displayRotation = DisplayRotation::straight;
                break;
            case 121:
                kill->displayFace = DisplayFace::halfBack;
                break;
            case 116:
                kill->displayFace = DisplayFace::back;
                break;
            case 101:
                // Both cards are face down at this point. Hiding one and showing the other in the
                // same tick makes the exchange look like a single card turning over.
                kill->MakeVisible(false);
                board->KillCard(kill);
                board->UpdateScoreUI();
                revive->displayFace = DisplayFace::halfFront;
                revive->MakeVisible(true);
                revive->DisableButton();
                break;
            case 96:
                revive->displayFace = DisplayFace::front;
                break;
            case 21:
                revive->SetDisplSize(DisplaySize::normal);
                Darken(false);
                board->UpdateScoreUI();
                // A card revived into row 0 or 6 becomes protected, so the Unprotected() picks in
                // these steps pass over it from then on.
                if (row == 0 || row == 6) {
                    revive->statusManager.Add<ProtectedStatus>(nullptr);
                    revive->statusManager.UpdateStatus();
                }
                break;
            default:
                break;
        }
    }
    if (v <= 1) {
        // Also reached by a swap that found no pair. The killed card was hidden at 101 and has to
        // be made visible again.
        Darken(false);
        if (kill) kill->MakeVisible(true);
        LeaveHeadList(this);
    }
}

AIRowEffectRemoveSelf::AIRowEffectRemoveSelf(LastingEffectCard* card) : self(card) {}

void AIRowEffectRemoveSelf::CustomFixedUpdate() {
    if (!self) return;
    LastingEffectCard* card = self;
    card->AIActions.clear();  // drops this step too: the caller holds it for this call
    // Taken off the playing effects before the removal is queued, so the card no longer counts
    // among them while it is being removed.
    if (FactionManager* fm = FactionManager::instance) std::erase(fm->rowEffectsPlaying, card);
    card->CheckIfActionEnded();
    GameManager* gm = GameManager::instance;
    KyXAction* head = gm && !gm->pendingActions.empty() ? gm->pendingActions.front().get() : nullptr;
    // The removal goes to the check steps of the head action, not to the card's own list, which
    // was just emptied. The card is passed as both victim and cause, so its own owner gets the
    // credit. With no such list, no removal is queued.
    if (AIActionList* checkSteps = head ? head->MoveCheckSteps() : nullptr)
        checkSteps->push_back(std::make_shared<AIRowEffectRemove>(card, card));
}

AIRowEffectRemove::AIRowEffectRemove(LastingEffectBase* killed, LastingEffectBase* cause)
    : killedLEC(killed), causedBy(cause), removal_(std::make_shared<LastingEffectRemoval>()) {
    // Happens on construction, so the event entry is gone before the removal's first tick.
    if (InGameEvents::instance && killed)
        InGameEvents::instance->RemoveSpecialCard(GameManager::LocalTurnNow(), killed);
}

void AIRowEffectRemove::CustomFixedUpdate() {
    // Keeps a finished step from doing anything more if it is ticked again while still on a list.
    if (finished || !killedLEC) return;
    if (!inProcess) {
        inProcess = true;
        removal_->Begin(*killedLEC, killedLEC->currentOwner);
        CreditTo(causedBy, "LECKilled");
        return;
    }
    if (!removal_->Step(counter--)) return;
    finished = true;
    GameManager* gm = GameManager::instance;
    // The head is looked up again at the end, since the queue may have changed during the removal.
    KyXAction* head = gm && !gm->pendingActions.empty() ? gm->pendingActions.front().get() : nullptr;
    AIActionList* checkSteps = head ? head->MoveCheckSteps() : nullptr;
    // Erases the front entry only if it is this step, so that another step is never dropped in its
    // place. No member is used after the erase, which may release the step.
    if (checkSteps && !checkSteps->empty() && checkSteps->front().get() == this)
        checkSteps->erase(checkSteps->begin());
}

void AICommDrawAction::CustomFixedUpdate() {
    CardManager* board = Board();
    if (!inProcess) {
        inProcess = true;
        // On an empty deck the step still counts as started, with no card; its ticks then run down
        // as usual.
        if (!board || board->deckCards.empty()) return;
        FactionHooks::Get().PlayCardDrawnSound();
        cardDraw = board->DrawCommunity(false, 3, "null", true);
        // Both board fields follow the draw, so they become null if it brings no card.
        board->cardToHandle = board->drawnCard = cardDraw;
        if (cardDraw) {
            cardDraw->displayFace = DisplayFace::front;
            cardDraw->displayRotation = DisplayRotation::straight;
            cardDraw->SetDisplSize(DisplaySize::big);
        }
        return;
    }
    // The decrement stands left of the &&, so the ticks also run without a card. Nothing here
    // takes the step off a list.
    if (processTicks-- == 26 && cardDraw) cardDraw->SetDisplSize(DisplaySize::normal);
}

AIRowEffectDraw::AIRowEffectDraw(std::string id) : drawnCardID(std::move(id)) {}

void AIRowEffectDraw::CustomFixedUpdate() {
    if (!inProcess) {
        inProcess = true;
        // The first tick gathers the effects triggered by a draw; from the next tick on, the draw
        // is passed to whichever of them is at the head.
        LastingEffectBase::CollectPlaying(LastingEffectBase::Trigger::commDraw);
        drawnCard = Board() ? Board()->GetCommunityCardFromID(drawnCardID) : nullptr;
        return;
    }
    // The head is read anew on each tick, so the next effect takes over when the one before it is
    // done. With no head the tick does nothing.
    if (LastingEffectBase* head = LastingEffectBase::PlayingHead()) head->RowEffectDraw(drawnCardID);
}

void AIRowEffectMove::CustomFixedUpdate() {
    if (!inProcess) {
        inProcess = true;
        // Same two-part course as AIRowEffectDraw, but for effects triggered by a move, and no
        // card is passed on.
        LastingEffectBase::CollectPlaying(LastingEffectBase::Trigger::commMove);
        return;
    }
    if (LastingEffectBase* head = LastingEffectBase::PlayingHead()) head->RowEffectMove();
}
