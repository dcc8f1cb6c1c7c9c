/*
 * Runs community card moves and draws as actions that advance one step per tick through
 * CustomUpdate. A local pick or drag sends a wire string through the hub, and the factories at the
 * end turn a relayed string back into the action that animates it on this board. Timed executions
 * share CountdownAction, which counts processTicks down while Step fires at fixed counts. The
 * origin (match list, faction card or round effect) decides which list an action lives on and how
 * it ends. Rows 0 to 6 lie on the board, row 3 being neutral, and 7 is the staging row. The two
 * clients see the rows mirrored, so row r of the sender is row 6 - r here.
 */
#include "src/actions/MoveAndDrawActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"

using kyx::Debug;
using kyx::Vector3;

namespace {

CardHooks& Hooks() {
    return CardHooks::Get();
}

int Turn() {
    // Without a game manager the turn is 0, which matches neither player's turn, so code comparing
    // with 1 or 2 takes no branch.
    return GameManager::instance ? GameManager::instance->turn : 0;
}

// "null" or nothing asks for the top card of the community deck.
std::string DeckId(std::string id) {
    return id.empty() ? std::string("null") : id;
}

// The list entry that owns action. A drop completes a pick outside the action's own tick, so
// nothing else keeps it alive while it takes itself out of its list.
ActionPtr HolderOf(const KyXAction* action) {
    // Returns a copy of the shared pointer rather than a reference to the entry, so the caller
    // becomes a second owner and the list can erase its own without destroying the action.
    auto find = [action](const ActionList& list) -> ActionPtr {
        for (const ActionPtr& entry : list)
            if (entry.get() == action) return entry;
        return nullptr;
    };
    // The match's list is searched first, then only the faction card that is first in line. An
    // action held anywhere else gives null, and the caller then adds no owner.
    if (GameManager* gm = GameManager::instance)
        if (ActionPtr found = find(gm->pendingActions)) return found;
    FactionManager* fm = FactionManager::instance;
    if (FactionCard* card = fm ? fm->FirstPending() : nullptr)
        if (ActionPtr found = find(card->actions)) return found;
    return nullptr;
}

}  // namespace

void LiftCard(CommunityCard* card) {
    // Null is accepted because the executions pass on whatever their ID lookup returned; an
    // unknown card then makes no sound and the countdown still runs to its end.
    if (!card) return;
    card->SetDisplSize(DisplaySize::iaDrag);
    Hooks().PlayCardLiftSound();
}

void SetCardDown(CommunityCard* card) {
    if (!card) return;
    card->SetDisplSize(DisplaySize::normal);
    Hooks().PlayCardSitSound();
}

// ---- CountdownAction

void CountdownAction::CustomUpdate() {
    // The starting tick runs no Step. A count of 110 set in Start is therefore seen by Step on the
    // next tick, count 56 comes 55 ticks after the start and count 0 comes 111 ticks after it.
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        Start();
        return;
    }
    // Step gets the count as it was before the decrement. The local copy also means that a change
    // Step makes to processTicks is overwritten by count - 1.
    int count = processTicks;
    // True means the action has taken itself out of its list, so nothing of it is written
    // afterwards.
    if (Step(count)) return;
    processTicks = count - 1;
}

// ---- CommDrag

CommDrag::CommDrag(std::vector<CommunityCard*> drags) {
    possibleDrags = std::move(drags);
    processTicks = -1;
    playerControlled = true;
    // Counts one per pick, however many candidates are offered.
    ++TotalCardMovementsP1;
}

void CommDrag::CustomUpdate() {
    if (inProcess) return;  // waits for the drop
    if (possibleDrags.empty()) {
        // Every candidate is protected or frozen (or there is none): nothing could ever be dropped,
        // so the pick is skipped rather than holding the match.
        kyx::Debug::LogWarning("No community card can be picked; the pick is skipped");
        RemoveActionFromList();
        return;
    }
    // Set before the offer is made, so the candidates are published and lit once and later ticks
    // return at the top.
    inProcess = true;
    AssignOrigin();
    FactionManager* fm = FactionManager::instance;
    // A card script's pick is published to the faction manager as well as to the game manager
    // below. The counter takes processTicks, which the constructor set to -1.
    if (origin == ActionOrigins::faction && fm) {
        fm->counter = processTicks;
        fm->possiblePicks = possibleDrags;
    }
    if (GameManager::instance) GameManager::instance->possiblePicks = possibleDrags;
    for (CommunityCard* card : possibleDrags) {
        // On turn 1 a candidate that brings faction draws glows yellow and the others white; on
        // turn 2 all candidates glow red. Any other turn value leaves the particles as they were.
        if (Turn() == 1)
            card->cardParticleState =
                card->properties.factionDraws > 0 ? CardParticleState::yellow : CardParticleState::white;
        else if (Turn() == 2)
            card->cardParticleState = CardParticleState::red;
    }
    LogOffer();
}

std::string CommDrag::PickString(const CommunityCard& card, int row) const {
    GameManager* gm = GameManager::instance;
    // Phase 0 is sent when there is no turn control to ask.
    int drawPhase = gm && gm->turnControl ? gm->turnControl->drawPhase : 0;
    return MoveWire::CommDrag(HubLocalName(), card.cardID, row, drawPhase);
}

void CommDrag::AddActionsAndRemove(CommunityCard* picked) {
    // A null pick changes nothing, so the action stays in its list and can still receive a drop.
    if (!picked) return;
    processTicks = 5;
    GameManager* gm = GameManager::instance;
    CardManager* board = CardManager::instance;
    switch (origin) {
        case ActionOrigins::gameManager:
            // The starting card is set and the glow removed before the action leaves its list,
            // while the pick is still the current step.
            if (gm && gm->turnControl) gm->turnControl->SetStartingCard(picked);
            if (board) board->DisableAllCardParticles();
            {
                ActionPtr keep = HolderOf(this);  // alive until the removal has returned
                RemoveActionFromList();
            }
            return;
        case ActionOrigins::faction: {
            FactionManager* fm = FactionManager::instance;
            FactionCard* card = fm ? fm->FirstPending() : nullptr;
            // Without a pending card or a board there is nowhere to queue the follow-up steps, so
            // the pick stays where it is.
            if (!card || !board) return;
            // Colours are queued from 7 down to 0, and this order is the order in the card's list.
            // With 2 movements for colour 1 and -1 for colour 5, the step for colour 5 (-1) is
            // queued first and the one for colour 1 (2) after it.
            for (int color = 7; color >= 0; --color) {
                int count = picked->properties.movements[static_cast<size_t>(color)];
                if (count == 0) continue;
                auto cards = board->GetCardsFromColor(static_cast<CardColors>(color), picked);
                // Queued even when no card has the colour. Such a step finds possibleDrags empty
                // on its second tick and gives up by itself; no movement UI was created for it,
                // and GiveUp removes none because nothing was used.
                card->actions.push_back(
                    std::make_shared<CommDragConsequence>(cards, count, false, false, false));
                if (!cards.empty()) Hooks().CreateNextMovementUI(static_cast<CardColors>(color), count);
            }
            // Draws go in behind all the movements. Each one is a separate request for the top
            // card into the neutral row, so a pick with 2 community draws adds two requests.
            for (int i = 0; i < picked->properties.communityDraws; ++i)
                card->actions.push_back(std::make_shared<CommDrawRequestAction>(3, "null"));
            // Nothing else ends a card script's pick: it leaves so the steps queued behind it run.
            {
                ActionPtr keep = HolderOf(this);  // alive until the removal has returned
                RemoveActionFromList();
            }
            return;
        }
        case ActionOrigins::roundEffect:
            // A round effect only gets its movement UI here. No steps are queued and the pick is
            // not taken out of its list by this method.
            for (int color = 7; color >= 0; --color) {
                int count = picked->properties.movements[static_cast<size_t>(color)];
                if (count != 0 && board &&
                    !board->GetCardsFromColor(static_cast<CardColors>(color), picked).empty())
                    Hooks().CreateNextMovementUI(static_cast<CardColors>(color), count);
            }
            return;
        default:
            return;
    }
}

// ---- CommDragConsequence

CommDragConsequence::CommDragConsequence(std::vector<CommunityCard*> drags, int movements, bool ambivalent,
                                         bool oneCard, bool skippable) {
    possibleDrags = std::move(drags);
    // The total stays as the reference for GiveUp, which compares it with what remains. The sign
    // carries the direction: 2 sets positiveMovs, -2 clears it.
    totalMovements = remainingMovements = movements;
    ambivalentMovement = ambivalent;
    oneCardOnly = oneCard;
    positiveMovs = movements > 0;
    processTicks = 1850;
    playerControlled = true;
    origin = ActionOrigins::faction;
    // Only a step that really offers a card is counted, unlike CommDrag, which counts every
    // construction.
    if (!possibleDrags.empty()) ++CommDrag::TotalCardMovementsP1;
    if (skippable) MakeSkippable();
}

CommDragConsequence::CommDragConsequence(std::vector<CommunityCard*> drags, std::vector<int> positions,
                                         bool skippable) {
    possibleDrags = std::move(drags);
    possiblePositions = std::move(positions);
    assymmetrical = true;
    // This form chooses among listed rows instead of counting rows, so its budget is a single
    // movement. With a total of 1 there is no half-used state between 1 and 0 for GiveUp to
    // handle.
    totalMovements = remainingMovements = 1;
    processTicks = 1850;
    playerControlled = true;
    origin = ActionOrigins::faction;
    if (!possibleDrags.empty()) ++CommDrag::TotalCardMovementsP1;
    if (skippable) MakeSkippable();
}

bool CommDragConsequence::WaitingForEcho() const {
    MatchHub* hub = MatchHub::Get();
    // Without a hub no echo can be awaited, so a finished move is free to leave at once.
    if (!hub) return false;
    // One outstanding ticket is enough to keep waiting. A step of several movements can send
    // several strings, and the steps behind it must not start before the last of them is back.
    return std::any_of(tickets_.begin(), tickets_.end(),
                       [&](ServerEchoes::Ticket t) { return hub->Echoes().IsOutstanding(t); });
}

void CommDragConsequence::CustomUpdate() {
    CardManager* board = CardManager::instance;
    GameManager* gm = GameManager::instance;
    // The first tick only presents the choice. Giving up is tested from the second tick on, so
    // even a step without candidates passes through this setup once.
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (board) board->DisableAllCardParticles();
        if (gm) gm->possiblePicks = possibleDrags;
        Hooks().SetSelectingCardBackground(true);
        ShowPossibleMoves();
        return;
    }
    // Tested before the time limits, so a completed move waits for its echoes and cannot be given
    // up because the counter ran out meanwhile.
    if (moveFinished) {
        if (board) board->DisableAllCardParticles();
        // Every move string this consequence sent has come back.
        if (!WaitingForEcho()) RemoveActionFromList();
        return;
    }
    bool giveUp = false;
    // A card script's step uses the faction manager's shared counter and leaves its own
    // processTicks alone.
    if (origin == ActionOrigins::faction) {
        FactionManager* fm = FactionManager::instance;
        giveUp = (fm && fm->counter < 0) || possibleDrags.empty();
    } else if (origin == ActionOrigins::gameManager) {
        // Lowered before the test, so a start of 1850 reaches 0 after 1850 ticks and the step
        // gives up on the next one, at -1.
        --processTicks;  // the player's time for the move on the match's own list
        giveUp = processTicks < 0 || possibleDrags.empty();
    } else {
        // A round effect waits for its drop, but with no card to drop nothing could end it.
        giveUp = possibleDrags.empty();
    }
    if (giveUp) GiveUp();
}

void CommDragConsequence::GiveUp() {
    Hooks().SetSelectingCardBackground(false);
    for (CommunityCard* card : possibleDrags) {
        card->possibleSelect = false;
        card->SetDisplSize(DisplaySize::normal);
    }
    // Worked out before the removal. With a total of 3, a remainder of 1 means the step stopped
    // midway and its UI entry has to go; a remainder of 3 (nothing used) or 0 (all used) leaves
    // the UI alone.
    bool partly = remainingMovements != totalMovements && remainingMovements != 0;
    RemoveActionFromList();
    if (partly) Hooks().RemoveLastMovementUI();
}

void CommDragConsequence::SendMovement(CommunityCard* card, int newRow) {
    // A late drop after the move has finished sends nothing, so the other client never gets more
    // movements than the step allowed.
    if (moveFinished || !card) return;
    CardManager* board = CardManager::instance;
    MatchHub* hub = MatchHub::Get();
    // Checked before anything changes: the card is moved here only if the string can be sent too,
    // which keeps the two boards alike.
    if (!board || !hub) return;
    // Read before MoveCard, because afterwards the board would report the new row and the other
    // client could not derive the distance.
    int oldRow = board->FindCurrentPosition(card);
    std::string wire = MoveWire::CommDragConsequence(hub->LocalPlayerName(), card->cardID, oldRow, newRow,
                                                     origin, originREList, Hooks().CurrentEffectMode());
    // The ticket is taken out before the string is sent, so an echo cannot arrive without being
    // expected. WaitingForEcho later asks about each ticket kept here.
    tickets_.push_back(hub->Echoes().Expect(wire));
    hub->SendAction(wire);
    // The sender moves its card at once and does not wait for the relay. Its own string builds no
    // action in BuildCommDragConsequence, so the card is not moved a second time.
    board->MoveCard(card, newRow);
    Hooks().SetSelectingCardBackground(false);
    card->SetDisplSize(DisplaySize::droppedInRow);
    Hooks().RecordCountedCommMove(card->cardID, newRow, true);
}

// ---- OtherPlayerMovedCard

OtherPlayerMovedCard::OtherPlayerMovedCard(std::string id, int move, EffectMode mode, bool lec, int lecPos)
    : movement(move), cardID(std::move(id)), effectMode(mode), recorderLEC(lec), recorderLECPos(lecPos) {}

void OtherPlayerMovedCard::Start() {
    CardManager* board = CardManager::instance;
    // An unknown ID or a missing board leaves the card null; the countdown still runs and the
    // action still leaves its list, so the steps behind it are not held up.
    selectedCard = board ? board->GetCommunityCardFromID(cardID) : nullptr;
    processTicks = 110;
    LiftCard(selectedCard);
    if (selectedCard && effectMode == EffectMode::QuattroEffect) {
        selectedCard->ShowBlinkTrail();
        selectedCard->StartBlinkClone();
    }
    // Paired with the stop at the end of the countdown, which tests the same flag and uses the
    // same position.
    if (recorderLEC) Hooks().ShowRowTriggerParticles(recorderLECPos);
}

bool OtherPlayerMovedCard::Step(int count) {
    CardManager* board = CardManager::instance;
    if (count == 56 && selectedCard && board) {
        selectedCard->speed = 0.2f;
        int target = movement;
        // In live play movement is a distance from the card's current row, while in a replay it is
        // already the target row. A card in row 3 with movement 2 goes to row 5 live, but to row 2
        // in a replay.
        if (!HubReplaying()) {
            int c = board->GetCurrentPosition(selectedCard);
            // A move from the match's own list is the other player's turn pick, so it also becomes
            // the starting card. Its draws are added only if it leaves the neutral row, which must
            // be read before the card moves.
            if (origin == ActionOrigins::gameManager) {
                if (GameManager* gm = GameManager::instance; gm && gm->turnControl)
                    gm->turnControl->SetStartingCard(selectedCard);
                if (c == 3) selectedCard->AddDrawsToCounter();
            }
            target = c + movement;
            Hooks().RecordCountedCommMove(cardID, target, false);
        }
        // Row 7 is accepted as well as the board rows. Anything outside 0 to 7 is logged and the
        // card stays, while the countdown goes on.
        if (target < 0 || target > 7) {
            Debug::LogError("OtherPlayerMovedCard: " + cardID + " cannot go to row " +
                            std::to_string(target) + "; not moved.");
        } else {
            board->MoveCard(selectedCard, target);
        }
    } else if (count == 26) {
        SetCardDown(selectedCard);
        if (selectedCard && Hooks().CurrentEffectMode() == EffectMode::QuattroEffect)
            Hooks().PlayBlinkParticles(selectedCard->transform().position());
    } else if (count <= 0) {
        // The particles run for the whole countdown and are stopped here, just before the action
        // leaves, since no later tick could do it.
        if (recorderLEC) Hooks().StopRowTriggerParticles(recorderLECPos);
        RemoveActionFromList();
        return true;
    }
    return false;
}

// ---- OtherPlayerMovedFromPlateau

OtherPlayerMovedFromPlateau::OtherPlayerMovedFromPlateau(std::string id, int row)
    : newPosition(row), cardID(std::move(id)) {}

void OtherPlayerMovedFromPlateau::Start() {
    CardManager* board = CardManager::instance;
    selectedCard = board ? board->GetCommunityCardFromID(cardID) : nullptr;
    processTicks = 110;
    LiftCard(selectedCard);
    // Counted as the mover's own client counts its drop from the staging row.
    Hooks().RecordCountedCommMove(cardID, newPosition, false);
}

bool OtherPlayerMovedFromPlateau::Step(int count) {
    CardManager* board = CardManager::instance;
    // Unlike OtherPlayerMovedCard, newPosition is the target row itself, already mirrored by the
    // factory, so no current row is needed.
    if (count == 56 && selectedCard && board) {
        selectedCard->speed = 0.2f;
        if (newPosition >= 0 && newPosition <= 7)
            board->MoveCard(selectedCard, newPosition);
        else
            Debug::LogError("OtherPlayerMovedFromPlateau: row " + std::to_string(newPosition) +
                            " is not a row.");
    } else if (count == 26) {
        SetCardDown(selectedCard);
    } else if (count <= 0) {
        RemoveActionFromList();
        return true;
    }
    return false;
}

// ---- CommDrawRequestAction

CommDrawRequestAction::CommDrawRequestAction(int row, std::string id)
    : rowToAddCard(std::clamp(row, 0, 6)), cardToDrawID(DeckId(std::move(id))) {}

// Row 7 marks the staging row, which the row constructor cannot produce because it clamps to 6.
// Both visibilities are sent, since each client reads only its own.
CommDrawRequestAction::CommDrawRequestAction(bool sender, bool receiver, std::string id)
    : rowToAddCard(7),
      drawToPlateau(true),
      senderVisib(sender),
      receiverVisib(receiver),
      cardToDrawID(DeckId(std::move(id))) {}

std::string CommDrawRequestAction::BuildWireString() {
    // The two kinds of draw have different wire layouts. A staging draw carries the two visibility
    // flags, a row draw carries the row with the draw phase and its count.
    if (drawToPlateau)
        return MoveWire::CommDrawToPlateau(HubLocalName(), origin, senderVisib, receiverVisib, cardToDrawID,
                                           originREList);
    GameManager* gm = GameManager::instance;
    // Phase and count are 0 without turn control. The receiver uses them only for a draw that
    // belongs to the match's own list.
    int phase = gm && gm->turnControl ? gm->turnControl->drawPhase : 0;
    int draws = gm && gm->turnControl ? gm->turnControl->GetDrawsByPhase() : 0;
    return MoveWire::CommDraw(HubLocalName(), rowToAddCard, cardToDrawID, origin, originREList, phase, draws);
}

// ---- CommDrawAction

CommDrawAction::CommDrawAction(bool visible, std::string id)
    : rowToAddCard(3), drawToPlateau(true), visibility(visible), cardToDrawID(DeckId(std::move(id))) {
    // The count is set at construction and not in Start. A bool as first argument selects this
    // staging draw and an int selects the row draw, so true and 1 give different actions.
    processTicks = 80;
    origin = ActionOrigins::faction;
}

CommDrawAction::CommDrawAction(int row, std::string id)
    : rowToAddCard(std::clamp(row, 0, 6)), cardToDrawID(DeckId(std::move(id))) {
    processTicks = 80;
    origin = ActionOrigins::faction;
}

CommDrawAction::CommDrawAction(int phase, int draws, int row, std::string id)
    : CommDrawAction(row, std::move(id)) {
    drawPhase = phase;
    phaseDraws = draws;
    // Marks that the counters came over the wire. Without it, a plain draw would overwrite the
    // phase counters with the default 0.
    hasPhaseCounters_ = true;
}

void CommDrawAction::Start() {
    Hooks().PlayCardDrawnSound();
    CardManager* board = CardManager::instance;
    if (!board) return;
    // The two flags differ on purpose between the branches: a staging draw names the staging row,
    // and the neighbouring row field (3 in that constructor) is not used for it.
    cardDraw = drawToPlateau ? board->DrawCommunity(true, CardManager::kPlateau, cardToDrawID, true)
                             : board->DrawCommunity(false, rowToAddCard, cardToDrawID, true);
    if (!cardDraw) return;  // logged by the board; the action only counts down
    if (drawToPlateau) cardDraw->castedDustParticles = true;
    // Step works through cardToHandle, so it must be set before the first Step. The styling below
    // applies to whatever card it holds at that tick.
    board->cardToHandle = board->drawnCard = cardDraw;
    cardDraw->position = cardDraw->transform().position();
    // The recorder stores a staging draw as row 7, because rowToAddCard does not describe it.
    if (Hooks().RecorderExists())
        Hooks().RecordCommDraw(cardDraw->cardID, drawToPlateau ? 7 : rowToAddCard, drawToPlateau, visibility);
}

bool CommDrawAction::Step(int count) {
    CardManager* board = CardManager::instance;
    // Null if the draw failed or the board is gone. Every case tests it, so a failed draw passes
    // through all 80 counts without touching a card.
    CommunityCard* card = cardDraw && board ? board->cardToHandle : nullptr;
    GameManager* gm = GameManager::instance;
    switch (count) {
        case 76:
            if (card) {
                card->displayRotation = DisplayRotation::straight;
                // Only a staging draw can be face down; a draw into a row is shown to both
                // players.
                card->displayFace = drawToPlateau && !visibility ? DisplayFace::back : DisplayFace::front;
                if (drawToPlateau) {
                    card->position = board->deckPosition + Vector3{0, 0, -20};
                    card->SetDisplSize(DisplaySize::normal);
                } else {
                    card->SetDisplSize(DisplaySize::big);
                }
            }
            // Only the other player's turn draw carries counters. They replace the stored value
            // and are not added to it: phase 1 with 2 draws sets draws1 to 2, whatever it held
            // before.
            if (hasPhaseCounters_ && origin == ActionOrigins::gameManager && Turn() == 2 && gm &&
                gm->turnControl) {
                TurnControl& tc = *gm->turnControl;
                switch (drawPhase) {
                    case 0:
                        tc.draws0 = phaseDraws;
                        break;
                    case 1:
                        tc.draws1 = phaseDraws;
                        break;
                    case 2:
                        tc.draws2 = phaseDraws;
                        break;
                    default:
                        Debug::LogWarning("CommDrawAction: draw phase " + std::to_string(drawPhase) +
                                          " does not exist.");
                        break;
                }
                MatchHooks::Get().RecorderUIUpdateDraw(0, drawPhase, phaseDraws);
            }
            return false;
        case 51:
            if (card && drawToPlateau) board->AlignAllCards();
            return false;
        case 26:
            if (card) {
                // The rows are aligned before the card shrinks from big to normal, so it settles
                // into its place in the row.
                board->AlignAllCards();
                card->SetDisplSize(DisplaySize::normal);
            }
            return false;
        case 1:
            if (board) board->UpdateScoreUI();
            // Only a card drawn into the neutral row gets the draw icons, and only near the end,
            // once it lies there.
            if (card && !drawToPlateau && rowToAddCard == 3) {
                card->statusManager.Add<ActiveDrawIconsStatus>();
                card->statusManager.UpdateStatus();
            }
            return false;
        default:
            if (count <= 0) {
                RemoveActionFromList();
                return true;
            }
            return false;
    }
}

// ---- CommDrawActionInRowEffect

CommDrawActionInRowEffect::CommDrawActionInRowEffect(int row) : rowNumber(row) {
    processTicks = 75;
}

void CommDrawActionInRowEffect::Start() {
    CardManager* board = CardManager::instance;
    // An empty deck skips the slot draw; the card then never acts on a drawn colour.
    cardDraw = board && !board->deckCards.empty() ? board->DrawCommunityInRowEffect(rowNumber) : nullptr;
    // With no card the following tick ends the action at once, because Step also tests cardDraw,
    // instead of waiting out the 75 counts.
    if (!cardDraw) return;
    board->cardToHandle = cardDraw;
    Hooks().PlayCardDrawnSound();
    cardDraw->displayRotation = DisplayRotation::straight;
    cardDraw->displayFace = DisplayFace::front;
    cardDraw->SetDisplSize(DisplaySize::big);
    FactionCard* effect = LastingEffectBase::SlotOfRow(rowNumber);
    // The drawn card is handed to the lasting effect in that row's slot. An empty slot, or a card
    // that is no lasting effect, leaves it merely displayed.
    if (LastingEffectBase* lasting = effect ? effect->AsLastingEffect() : nullptr)
        lasting->TakeDrawnCard(cardDraw);
}

bool CommDrawActionInRowEffect::Step(int count) {
    if (count == 26 && cardDraw) cardDraw->SetDisplSize(DisplaySize::smallCommRow);
    // Ends at count 1, one tick earlier than the other countdowns, which run to 0.
    if (count <= 1 || !cardDraw) {
        origin = ActionOrigins::gameManager;  // it always sits on the match's list
        RemoveActionFromList();
        return true;
    }
    return false;
}

// ---- CommPlaceOnTopDeck

CommPlaceOnTopDeck::CommPlaceOnTopDeck(std::string id) : cardToPlaceID(std::move(id)) {
    processTicks = 200;
}

void CommPlaceOnTopDeck::Start() {
    CardManager* board = CardManager::instance;
    cardToPlace = board ? board->GetCommunityCardFromID(cardToPlaceID) : nullptr;
}

bool CommPlaceOnTopDeck::Step(int count) {
    CardManager* board = CardManager::instance;
    // A non-null card implies a board, which is why topPosition can use the board without a test
    // of its own in the cases guarded by card.
    CommunityCard* card = board ? cardToPlace : nullptr;
    // Evaluated anew at each use, since the top of the deck can change between counts 151 and 66.
    // An empty deck falls back to the deck's own position.
    auto topPosition = [&] {
        return board->deckCards.empty() ? board->deckPosition
                                        : board->deckCards.front()->transform().position();
    };
    switch (count) {
        case 200:
            // Taken out of every list first, so the card is never in a row and in the deck at
            // once. From here until count 26 it belongs to no list and is only shown.
            if (card) board->RemoveCardFromAllLists(card);
            break;
        case 151:
            if (card) {
                card->position = topPosition() - Vector3{0, 0, 10};
                board->ShowCard(card);
                card->SetDisplSize(DisplaySize::big);
            }
            break;
        case 101:
            if (card) {
                card->displayFace = DisplayFace::back;
                card->displayRotation = DisplayRotation::turned;
            }
            break;
        case 66:
            if (card) card->position = topPosition();
            break;
        case 26:
            if (card) {
                board->StopShowingCard();
                card->SetDisplSize(DisplaySize::normal);
                // The front of deckCards is the top of the deck, so the card has to go in at
                // begin() to be the next one drawn.
                board->deckCards.insert(board->deckCards.begin(), card);
                card->isInDeck = true;
                card->castedDustParticles = false;
            }
            break;
        default:
            // Keeps the step in place for 75 more ticks after the insertion at 26. True is
            // returned only when the action was removed; for another origin the base must go on
            // counting.
            if (count <= -49) {
                if (origin == ActionOrigins::faction) RemoveActionFromList();
                return origin == ActionOrigins::faction;
            }
            break;
    }
    return false;
}

// ---- CommPlaceOnTopDeckRequest

CommPlaceOnTopDeckRequest::CommPlaceOnTopDeckRequest(std::string id) : cardID(std::move(id)) {}

void CommPlaceOnTopDeckRequest::CustomUpdate() {
    MatchHub* hub = MatchHub::Get();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (!hub) return;
        std::string wire = MoveWire::CommPlaceOnTopDeck(hub->LocalPlayerName(), cardID, origin);
        // Expected before it is sent, for the same reason as in SendMovement. The card itself
        // moves only when the relayed string builds a CommPlaceOnTopDeck.
        ticket_ = hub->Echoes().Expect(wire);
        hub->SendAction(wire);
        return;
    }
    // Only a card script's request leaves its list.
    if (origin == ActionOrigins::faction && (!hub || !hub->Echoes().IsOutstanding(ticket_)))
        RemoveActionFromList();
}

// ---- factories

namespace {

using T = WireType;

bool ValidRow(MoveReader& r, size_t field, int row, int highest) {
    // An earlier read error is kept and not replaced by a row error. The result is false in both
    // cases, so the callers need only this one test.
    if (r.ok() && (row < 0 || row > highest)) r.Fail(field, "is not a row");
    return r.ok();
}

ActionPtr BuildCommDrag(MoveReader& r) {
    // Only the other player's pick is queued; the dispatcher handles the sender's own echo.
    if (r.own()) return nullptr;
    std::string id = r.Text(2);
    int newRow = r.Int(3);
    // A turn pick goes from neutral row 3 to one of the mover's rows 0 to 2. Because of the
    // mirroring the distance here is 3 - newRow: the mover's row 1 gives 2, and the card lands in
    // row 5, which is 6 - 1.
    if (!ValidRow(r, 3, newRow, 2)) return nullptr;
    return std::make_shared<OtherPlayerMovedCard>(id, 3 - newRow, EffectMode::Normal, false, 0);
}

ActionPtr BuildCommDragConsequence(MoveReader& r) {
    if (r.own()) return nullptr;
    std::string id = r.Text(2);
    int oldRow = r.Int(3), newRow = r.Int(4);
    if (!ValidRow(r, 3, oldRow, 7) || !ValidRow(r, 4, newRow, 7)) return nullptr;
    auto origin = MoveWire::ParseOrigin(r.Text(5));
    // Mirroring turns the distance round: (6 - newRow) - (6 - oldRow) is oldRow - newRow. A move
    // from row 2 to 4 on the sender gives -2, which takes the card from row 4 to 2 here.
    if (origin == ActionOrigins::gameManager)
        return std::make_shared<OtherPlayerMovedCard>(id, oldRow - newRow, EffectMode::Normal, false, 0);
    if (origin == ActionOrigins::faction) {
        // The staging row has no mirrored counterpart, so a distance would be meaningless. The
        // target is given as a row instead: the sender's row 1 becomes 5.
        if (r.Text(3) == "7") return std::make_shared<OtherPlayerMovedFromPlateau>(id, 6 - newRow);
        // The effect mode is optional, and a shorter string means Normal. A value outside 0 to 5
        // fails the read and builds nothing.
        auto mode = r.size() > 7 ? r.Number<EffectMode>(7, 0, 5) : EffectMode::Normal;
        if (!r.ok()) return nullptr;
        return std::make_shared<OtherPlayerMovedCard>(id, oldRow - newRow, mode, false, 0);
    }
    if (origin == ActionOrigins::roundEffect) {
        if (r.Text(3) == "7") return std::make_shared<OtherPlayerMovedFromPlateau>(id, 6 - newRow);
        return std::make_shared<OtherPlayerMovedCard>(id, oldRow - newRow, EffectMode::Normal, false, 0);
    }
    return nullptr;
}

ActionPtr BuildCommDraw(MoveReader& r) {
    auto origin = MoveWire::ParseOrigin(r.Text(4));
    if (origin == ActionOrigins::gameManager) {
        // A turn draw is always the top card into the neutral row.
        if (!r.own() && r.size() >= 9) {
            int phase = r.Int(7), draws = r.Int(8);
            if (!r.ok()) return nullptr;
            return std::make_shared<CommDrawAction>(phase, draws, 3, "null");
        }
        return std::make_shared<CommDrawAction>(3, "null");
    }
    int row = r.Row(2, false);
    std::string id = r.Text(3);
    if (!r.ok()) return nullptr;
    return std::make_shared<CommDrawAction>(row, id);
}

ActionPtr BuildCommDrawToPlateau(MoveReader& r) {
    // Field 3 is the sender's view and field 4 the receiver's, so one string can show the card to
    // one player and its back to the other.
    bool visible = r.Bool(r.own() ? 3 : 4);
    std::string id = r.Text(5);
    if (!r.ok()) return nullptr;
    return std::make_shared<CommDrawAction>(visible, id);
}

ActionPtr BuildCommPlaceOnTopDeck(MoveReader& r) {
    std::string id = r.Text(2);
    if (!r.ok()) return nullptr;
    return std::make_shared<CommPlaceOnTopDeck>(id);
}

}  // namespace

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::CommDrag, "CommDrag", 4, {MoveEcho::None}, BuildCommDrag},
    {T::CommDragConsequence,
     "CommDragConsequence",
     8,
     {MoveEcho::Server, 5, {ToMatch(), ToFactionCard(), ToRoundEffect(6)}},
     BuildCommDragConsequence},
    {T::CommDrawAction,
     "CommDrawAction",
     6,
     {MoveEcho::Server, 4, {ToMatch(), ToFactionCard(), ToRoundEffect(5)}},
     BuildCommDraw},
    {T::CommDrawToPlateau,
     "CommDrawToPlateau",
     7,
     {MoveEcho::Server, 2, {ToFactionCard(), ToMatch(), ToRoundEffect(6)}},
     BuildCommDrawToPlateau},
    {T::CommPlaceOnTopDeck,
     "CommPlaceOnTopDeck",
     4,
     {MoveEcho::Server, 3, {ToFactionCard()}},
     BuildCommPlaceOnTopDeck},
};

std::span<const MoveType> MoveAndDrawMoveTypes() {
    // The span looks into a table with static lifetime, so it stays valid for the whole run and
    // the caller owns nothing.
    return kMoveTypes;
}
