/*
 * Carries lasting-effect cards from a hand into a row slot and on to the discard, and lets placed
 * cards react after moves and draws. Requests build strings; actions do their setup on the first
 * CustomUpdate call and then either count processTicks down or run the playing card until
 * PlayingHead returns none. The shared state sits in FactionManager: rowEffects lists the placed
 * cards in order, and rowEffectsCards holds the card of each slot. A placement fills the list one
 * call before the slot and then queues a move check; LastingEffectRemoval takes a placed card away
 * again in timed steps.
 */
#include "src/actions/LastingEffectActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/MatchHub.h"

using kyx::Debug;
using Trigger = LastingEffectBase::Trigger;

namespace {

// Can be null. Callers test it or, like the later ticks of PlaceLECAction, rely on a Begin that
// has tested it.
FactionManager* FM() {
    return FactionManager::instance;
}
CardManager* Board() {
    return CardManager::instance;
}
FactionHooks& Faces() {
    return FactionHooks::Get();
}

void TurnFaceUp(FactionCard& card) {
    card.displayRotation = DisplayRotation::straight;
    card.displayFace = DisplayFace::front;
    auto& angles = card.transform().localEulerAngles;
    // angles is a reference into the transform, so this writes through; a copy would lose the
    // change. The x and y angles stay as they were.
    angles.z = 0;
}

// Erases from both hands, so the caller need not know which one held the card; erasing an absent
// pointer does nothing. The hands are aligned afterwards, once the gap exists.
void TakeOutOfHands(FactionCard& card) {
    FactionManager* fm = FM();
    if (!fm) return;
    std::erase(fm->P1Hand, &card);
    std::erase(fm->P2Hand, &card);
    fm->AlignHands();
}

}  // namespace

// ---- Placement

PlaceLastingEffectRequest::PlaceLastingEffectRequest(std::string cardID, int row, bool fromOpponentHand)
    : lastingEffectCardID(std::move(cardID)), rowToPlaceLEC(row), fromOpponentHand(fromOpponentHand) {}

// Sends the hand's owner by name because local and opponent swap between the two clients.
// PlaceLECAction::Begin compares that name with its own local name to choose P1Hand or P2Hand.
std::string PlaceLastingEffectRequest::BuildWireString() {
    handOwnerName = fromOpponentHand ? HubOpponentName() : HubLocalName();
    return MoveWire::PlaceLastingEffect(HubLocalName(), lastingEffectCardID, rowToPlaceLEC, handOwnerName,
                                        origin);
}

PlaceLECAction::PlaceLECAction(std::string id, int r, std::string owner, std::string handOwner)
    : cardID(std::move(id)), row(r), ownerName(std::move(owner)), handOwnerName(std::move(handOwner)) {
    // A staying card enters its slot on the call that reads 1. An acting card lets the same
    // counter run on below zero.
    processTicks = 1;
}

// False without a card as well, so it can be asked before the lookup has succeeded.
bool PlaceLECAction::Stays() const {
    return factionPlayed && factionPlayed->trigger != Trigger::removeRowEffect;
}

bool PlaceLECAction::Begin() {
    AssignOrigin();
    FactionManager* fm = FM();
    const int slot = LastingEffectBase::ConvertRowNumberToIndex(row);
    // A negative index means that the row has no slot. The later casts of the index to size_t rely
    // on this test.
    if (!fm || slot < 0) return false;
    const auto& hand = handOwnerName == HubLocalName() ? fm->P1Hand : fm->P2Hand;
    // The loop does not stop at a match, so if the hand held two lasting-effect cards with this
    // id, the last one would be taken.
    for (FactionCard* card : hand)
        if (LastingEffectBase* lasting = card->AsLastingEffect(); lasting && card->cardID == cardID)
            factionPlayed = lasting;
    if (!factionPlayed) {
        Debug::LogError("Placement of " + cardID + ": no such lasting-effect card in " + handOwnerName +
                        "'s hand");
        return false;
    }
    LastingEffectBase& card = *factionPlayed;
    card.ownerName = card.currentOwner = ownerName;
    card.PreActivateActions(row);
    // A card that acts and leaves skips this test, since the action does not put it into the slot.
    if (Stays() && fm->rowEffectsCards[static_cast<size_t>(slot)]) {
        // A slot holds one card: a placement that finds it taken changes nothing.
        Debug::LogError("Placement of " + cardID + ": the slot of row " + std::to_string(row) + " is taken");
        factionPlayed = nullptr;
        return false;
    }
    GameManager* gm = GameManager::instance;
    // Only a card that stays takes a card under it: the slot may hold another one's.
    if (card.requiresDraw && Stays() && gm) {
        auto draw = std::make_shared<CommDrawActionInRowEffect>(row);
        auto& queue = gm->pendingActions;
        // Goes right behind the first pending action: A, B, C becomes A, draw, B, C. The min keeps
        // the position valid for an empty queue, where the draw becomes the first entry.
        queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(1, queue.size())), draw);
    }
    if (InGameEvents::instance)
        InGameEvents::instance->PlacelastingEffectCard(GameManager::LocalTurnNow(), &card);
    FactionRecord record;
    record.cardID = cardID;
    record.cardOwner = ownerName;
    record.originalOwner = handOwnerName;
    record.lecRow = row;
    Faces().RecordFaction(FactionRecordType::LECPlay, gm ? gm->turn : 0, record);
    TurnFaceUp(card);
    if (Stays()) {
        // Marks the cards already lying in the row, with this card as the source. Cards that enter
        // the row later do not get the status here.
        if (!card.doCardsInRow && Board())
            for (CommunityCard* inRow : Board()->cardsOnBoard[static_cast<size_t>(row)])
                inRow->statusManager.Add<AlreadyDidLECEffectStatus>(&card);
        Faces().ShowLastingEffectVFX(card, row);
        Faces().PlayCardUpSound();
        TakeOutOfHands(card);
        // Appending keeps the list in order of placement. The slot itself is filled on the next
        // call.
        fm->rowEffects.push_back(&card);
    } else {
        card.SetDisplSize(DisplaySize::big);
        TakeOutOfHands(card);
        // The discard is chosen by card.owner, not by the ownerName assigned above, which may name
        // another player when the card came from the opponent's hand.
        fm->AddToDiscard(&card, card.owner);
    }
    return true;
}

void PlaceLECAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        // The first call does the setup without lowering the counter. A failed Begin may leave
        // factionPlayed null, so the action has to end before the lines below use it.
        if (!Begin()) RemoveActionFromList();
        return;
    }
    // v is the value before the decrement: the second call sees 1 and leaves processTicks at 0.
    const int v = processTicks--;
    LastingEffectBase& card = *factionPlayed;
    if (Stays()) {
        if (v != 1) return;
        card.SetDisplSize(card.requiresDraw ? DisplaySize::smallFactRow : DisplaySize::smallCommRow);
        if (CardManager* board = Board())
            card.position = {board->xPositions[static_cast<size_t>(row)],
                             board->rowEffectCardY - (card.requiresDraw ? 1.f : 0.f), -4.5f};
        // The slot is taken before the move check is queued, so the check finds the new card both
        // in the list and in its slot.
        FM()->rowEffectsCards[static_cast<size_t>(LastingEffectBase::ConvertRowNumberToIndex(row))] = &card;
        if (GameManager* gm = GameManager::instance)
            gm->pendingActions.push_back(std::make_shared<CheckForMoveTriggeredLECRequest>());
        RemoveActionFromList();
        return;
    }
    // An acting card waits through v = 1 and then acts on each call from v = 0 to v = -219, 220
    // calls in all; on the last one processTicks has reached -220 and the action ends.
    if (v > 0) return;
    card.SetDisplSize(DisplaySize::normal);
    if (CardManager* board = Board()) card.position = board->afterlifePosition + kyx::Vector3{-15, 0, 0};
    card.RowEffectRemoveEffect(row);
    if (processTicks <= -kActingTicks) RemoveActionFromList();
}

// ---- Removal

void LastingEffectRemoval::Begin(LastingEffectBase& card, const std::string& recordOwner) {
    card_ = &card;
    // Kept separately because mark 1 clears the card's own pointer while the last mark still needs
    // the drawn card.
    drawn_ = card.requiresDraw ? card.cardDrown : nullptr;
    if (CardManager* board = Board()) board->StopShowingCard();
    BoardActions::SetSelectingBackground(true);
    GameManager* gm = GameManager::instance;
    FactionRecord record;
    record.cardID = card.cardID;
    record.cardOwner = recordOwner;
    Faces().RecordFaction(FactionRecordType::LECDiscard, gm ? gm->turn : 0, record);
}

bool LastingEffectRemoval::Step(int v) {
    CardManager* board = Board();
    FactionManager* fm = FM();
    // Without a card or a manager the marks are skipped, but the end is still reported at -9, so
    // the caller's action does not hang.
    if (!card_ || !board || !fm) return v <= kLastMark;
    using Particle = BoardActionHooks::Particle;
    auto& hooks = BoardActions::Hooks();
    switch (v) {
        case 121:
            card_->SetDisplSize(DisplaySize::big);
            // Noted while the card is still placed: mark 56 takes it out of the lists, and mark 7
            // needs the row to clear the effects and statuses.
            row_ = card_->CurrentRow();
            if (drawn_) drawn_->SetDisplSize(DisplaySize::bigRight);
            break;
        case 56:
            board->RemoveFactionCardFromAllLists(card_);
            std::erase(fm->rowEffectsPlaying, card_);
            // Tested after the removal above, so taking away the last placed card also ends the
            // playing state.
            if (fm->rowEffects.empty()) fm->playingRowEffects = false;
            hooks.CastParticle(Particle::Slash, card_->transform().position());
            if (drawn_) {
                board->RemoveCardFromAllLists(drawn_);
                hooks.CastParticle(Particle::Slash, drawn_->transform().position() + kyx::Vector3{14, 0, 0});
            }
            break;
        case 7:
            hooks.CastParticle(Particle::KillDust, card_->transform().position());
            hooks.PlaySound(BoardActionHooks::Sound::BlackSmoke);
            // row_ stays negative when no row was found at 121. The error is logged and the row's
            // cards are left alone, while the rest of the removal goes on.
            if (row_ < 0)
                Debug::LogError("ROW " + std::to_string(row_) + " DOES NOT EXIST");
            else
                Faces().DestroyLastingEffectVFX(row_);
            if (drawn_) hooks.CastParticle(Particle::KillDust, drawn_->transform().position());
            hooks.CameraShake(10, 0.5f);
            if (row_ >= 0)
                for (CommunityCard* inRow : board->cardsOnBoard[static_cast<size_t>(row_)])
                    inRow->RemoveLastingEffectStatus();
            break;
        case 1:
            card_->MakeVisible(false);
            card_->PlaceAt(fm->factionDiscardPositions[0]);
            if (drawn_) {
                drawn_->MakeVisible(false);
                // The drawn card's ties to the lasting effect are cut before it is killed, so it
                // does not keep pointing at a card that is itself about to be killed.
                drawn_->factionRelated = nullptr;
                drawn_->isInRow = false;
                board->KillCard(drawn_);
            }
            card_->cardDrown = nullptr;
            fm->KillCard(card_);
            board->UpdateScoreUI();
            break;
        case kLastMark:
            BoardActions::SetSelectingBackground(false);
            // Both cards were hidden at mark 1 and would stay invisible after the removal without
            // this.
            card_->MakeVisible(true);
            if (drawn_) drawn_->MakeVisible(true);
            return true;
        default:
            break;
    }
    return v <= kLastMark;
}

RemoveLECRequest::RemoveLECRequest(std::string cardID, std::string ownerName)
    : LECToKillID(std::move(cardID)), LECOwnerName(std::move(ownerName)) {}

std::string RemoveLECRequest::BuildWireString() {
    return MoveWire::RemoveLEC(HubLocalName(), LECOwnerName, LECToKillID, origin);
}

RemoveLECAction::RemoveLECAction(std::string cardID, std::string ownerName)
    : killedLECID(std::move(cardID)), killedLECOwnerName(std::move(ownerName)) {
    processTicks = LastingEffectRemoval::kTicks;
}

void RemoveLECAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        FactionManager* fm = FM();
        // Looked up by owner and id together, since the id alone does not say whose placed card is
        // meant. The result may still be another kind of card, which the next line turns into
        // null.
        FactionCard* found = fm ? fm->PlacedCopy(killedLECOwnerName, killedLECID) : nullptr;
        LastingEffectBase* card = found ? found->AsLastingEffect() : nullptr;
        if (!card) {
            Debug::LogError("RemoveLECAction: " + killedLECID + " is no lasting-effect card of " +
                            killedLECOwnerName);
            RemoveActionFromList();
            return;
        }
        removal_.Begin(*card, killedLECOwnerName);
        return;
    }
    // Passes the value before the decrement, so Step sees 150 first and -9 last, which makes 160
    // calls.
    if (removal_.Step(processTicks--)) RemoveActionFromList();
}

// ---- The checks

void CheckForMoveTriggeredLECAction::CustomUpdate() {
    FactionManager* fm = FM();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        // In a replay the lasting effects come from the recorded actions only.
        if (HubReplaying() || !fm || fm->rowEffects.empty()) return RemoveActionFromList();
        LastingEffectBase::CollectPlaying(Trigger::commMove);
        return;
    }
    if (TickHeadStep(AIActions)) return;
    // The head gets its reaction call on each update for as long as it stays the head. Nothing
    // here takes it off, so the action ends when the reactions have emptied the playing list.
    if (LastingEffectBase* head = LastingEffectBase::PlayingHead())
        head->RowEffectMove();
    else
        RemoveActionFromList();
}

CheckForDrawTriggeredLECRequest::CheckForDrawTriggeredLECRequest(CommunityCard* drawn) : cardDrawn(drawn) {}

std::string CheckForDrawTriggeredLECRequest::BuildWireString() {
    return MoveWire::CheckForDrawTriggeredLEC(HubLocalName(), origin, originREList,
                                              cardDrawn ? cardDrawn->cardID : std::string("null"));
}

CheckForDrawTriggeredLECAction::CheckForDrawTriggeredLECAction(std::string id) : drawnCardID(std::move(id)) {
    playerControlled = false;
}

void CheckForDrawTriggeredLECAction::CustomUpdate() {
    FactionManager* fm = FM();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (!fm || fm->rowEffects.empty()) return RemoveActionFromList();
        // Resolved on the first update and not in the constructor, because the drawn card may not
        // have reached the row when the action is built.
        if (drawnCardID == "null") {
            // The turn's draw check: the card just drawn is the last of the neutral row by now.
            CardManager* board = CardManager::instance;
            if (!board || board->cardsOnBoard[3].empty()) {
                Debug::LogWarning("Draw check without a card in the neutral row; nothing to check");
                return RemoveActionFromList();
            }
            // Stored once, so the later calls pass the same card to all reactions even if the row
            // changes in between.
            drawnCardID = board->cardsOnBoard[3].back()->cardID;
        }
        LastingEffectBase::CollectPlaying(Trigger::commDraw);
        return;
    }
    // Works through the playing cards as the move check does, but has no step list of its own to
    // run between reactions.
    if (LastingEffectBase* head = LastingEffectBase::PlayingHead())
        head->RowEffectDraw(drawnCardID);
    else
        RemoveActionFromList();
}
