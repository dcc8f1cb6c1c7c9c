/*
 * Carries one interruption from question to answer. A request names the interrupter and the
 * moment; the relayed move becomes an action that opens the menu and stays in its list until a
 * card is picked or the moment is skipped. Either answer goes out as a second request, whose
 * relayed move activates the card. Opening the menu, booking and activating all go through the
 * hooks in InterruptionServices.
 */
#include "src/actions/InterruptionActions.h"

#include "engine/core/Log.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/TurnGraphServices.h"

namespace {

InterruptionServices& S() {
    return InterruptionServices::Get();
}

// Without an action or a GameManager nothing is queued and the action is dropped silently.
void QueueOnMatch(ActionPtr action) {
    if (action && GameManager::instance) GameManager::instance->pendingActions.push_back(std::move(action));
}

// Seen from the activating player, who owns the card: its own turn or the other's.
InterruptionTurn ActivationTurn() {
    return GameManager::LocalTurnNow() ? InterruptionTurn::Self : InterruptionTurn::Opponent;
}

void CloseMenu() {
    if (S().closeMenu) S().closeMenu();
}

}  // namespace

std::string RFXInterruptionRequest::BuildWireString() {
    return MoveWire::RFXInterruption(HubLocalName(), interrupterName,
                                     std::string(InterruptionMomentName(moment)), origin, originREList);
}

// The first call opens the menu; later calls do nothing until SelectCard has stored a card. A
// missing openMenu hook counts the same as one that returns false.
void RFXInterruptionAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (S().openMenu && S().openMenu(moment)) return;
        // Nothing to play: the other client waits for this client's answer, so the moment is let
        // pass in the open rather than left hanging.
        SendSkip();
        return;
    }
    if (answered_ || !selectedCard) return;
    answered_ = true;
    FactionCard& card = *selectedCard;
    ActionPtr booking = S().bookForMoment ? S().bookForMoment(card) : nullptr;
    // This local hides the member of the same name: a played card is sent with its own moment, a
    // skip with the moment that was asked.
    auto moment = S().momentOf ? S().momentOf(card) : std::nullopt;
    // If either result is missing, a booking already made is dropped unqueued and a skip goes out
    // in its place.
    if (!booking || !moment) {
        kyx::Debug::LogError("Interruption card " + card.cardID +
                             " cannot be activated now; the moment passes");
        SendSkip();
        return;
    }
    // The booking enters the queue ahead of the request that announces the card.
    QueueOnMatch(std::move(booking));
    QueueOnMatch(std::make_shared<ActivatedIRFXRequest>(&card, ActivationTurn(), *moment));
    CloseMenu();
    RemoveActionFromList();
}

// A pick is only stored and goes out on the next CustomUpdate, so a second pick before then
// replaces the first. Null skips at once, and after an answer further calls are ignored.
void RFXInterruptionAction::SelectCard(FactionCard* card) {
    if (answered_) return;
    if (card) {
        selectedCard = card;
        return;
    }
    SendSkip();
}

void RFXInterruptionAction::SendSkip() {
    answered_ = true;
    QueueOnMatch(std::make_shared<ActivatedIRFXRequest>(nullptr, ActivationTurn(), moment));
    CloseMenu();
    RemoveActionFromList();
}

// A skip travels as the text "null" in both the id and the owner.
ActivatedIRFXRequest::ActivatedIRFXRequest(const FactionCard* card, InterruptionTurn activatedTurn,
                                           InterruptionMoment moment)
    : cardID(card ? card->cardID : "null"),
      // The menu offers only the local player's table cards.
      ownerName(!card                        ? "null"
                : card->currentOwner.empty() ? HubLocalName()
                                             : card->currentOwner),
      activatedTurn(activatedTurn),
      interruptionMoment(moment) {}

std::string ActivatedIRFXRequest::BuildWireString() {
    return MoveWire::ActivatedIRFX(HubLocalName(), cardID, ownerName,
                                   std::string(InterruptionTurnName(activatedTurn)), origin, originREList,
                                   std::string(InterruptionMomentName(interruptionMoment)));
}

// Finishes in a single call: a failed activation is logged, and the action still leaves the list.
void ActivatedIRFXAction::CustomUpdate() {
    inProcess = true;
    AssignOrigin();
    if (!S().activate || !S().activate(cardCurrentOwner, cardID, activatedTurn))
        kyx::Debug::LogError("CARD NOT FOUND " + cardID);
    RemoveActionFromList();
}

using T = WireType;

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::RFXInterruptionAction,
     "RFXInterruptionAction",
     6,
     {MoveEcho::Server},
     [](MoveReader& r) -> ActionPtr {
         // Fail turns ok() false, so the optional is dereferenced only when it holds a moment.
         auto moment = InterruptionMomentFromName(r.Text(3));
         if (!moment) r.Fail(3, "names no interruption moment");
         return r.ok() ? std::make_shared<RFXInterruptionAction>(*moment) : nullptr;
     }},
    {T::ActivatedIRFXAction,
     "ActivatedIRFXAction",
     8,
     {MoveEcho::Both},
     [](MoveReader& r) -> ActionPtr {
         // Only the id, owner and turn are read; the moment the request also wrote is not passed
         // to the action.
         std::string id = r.Text(2);
         std::string owner = r.PlayerName(3);
         auto turn = InterruptionTurnFromName(r.Text(4));
         // A card is activated in one turn or the other, never in both.
         if (r.ok() && (!turn || *turn == InterruptionTurn::Both)) r.Fail(4, "names no activation turn");
         return r.ok() ? std::make_shared<ActivatedIRFXAction>(owner, id, *turn) : nullptr;
     }},
};

std::span<const MoveType> InterruptionMoveTypes() {
    // The array has static storage, so the returned span stays valid.
    return kMoveTypes;
}

void RegisterInterruptionFactories() {
    TurnGraphServices::Get().interruptionRequest = [](const std::string& interrupter,
                                                      InterruptionMoment moment) {
        return std::make_shared<RFXInterruptionRequest>(interrupter, moment);
    };
}
