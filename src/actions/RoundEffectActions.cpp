/*
 * Carries round-effect cards through a match: they are placed on the table, booked for a moment
 * and round, released, revealed or destroyed, and the current moment is changed. A request writes
 * its values as a string through MoveEncoders; the factories at the end read the same fields back
 * and build the matching action. The actions work on the shared RoundEffectManager and are driven
 * by CustomUpdate or Step, many of them using the first CustomUpdate just for setup. Release and
 * destruction copy what they still need before leaving their list, because that may free the
 * action.
 */
#include "src/actions/RoundEffectActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectMode.h"
#include "src/match/TurnGraphServices.h"

using kyx::Debug;

namespace {

// Can be null, so the callers test it or rely on a card it has already returned.
RoundEffectManager* REM() {
    return RoundEffectManager::instance;
}
FactionManager* FM() {
    return FactionManager::instance;
}
FactionHooks& Hooks() {
    return FactionHooks::Get();
}
// Falls back to 8 rounds when there is no GameManager.
int RoundLimit() {
    return GameManager::instance ? GameManager::instance->RoundLimit() : 8;
}
// A card's moment lists and its release tell the rounds apart up to this one; later rounds share
// its lists, so a card booked there could never leave them.
constexpr int kLastListRound = 8;
// Round 0 becomes 1 and round 11 becomes 8, so the result names a round that has lists of its own.
int ClampRound(int round) {
    return std::clamp(round, 1, kLastListRound);
}
// The smaller of the match's limit and the last round with its own lists: a limit of 5 gives 5, a
// limit of 10 gives 8.
int LastBookableRound() {
    return std::min(RoundLimit(), kLastListRound);
}
bool LocalTurn() {
    return GameManager::LocalTurnNow();
}

// Finds a card by its owner and id, or null when there is no manager or no such card.
FactionCard* TableCard(const std::string& owner, const std::string& id) {
    return REM() ? REM()->StandingCopy(owner, id) : nullptr;
}

// The bubble clock of a card that leaves a moment on the other player's turn stops on this side;
// a card whose clock is switched off started none.
void StopBubbleClock(const FactionCard& card) {
    // The bubble is hidden in all cases. The stop order goes out just for a live match, on the
    // other player's turn, with "id,currentOwner" as its data.
    Hooks().HideFactionBubble(card);
    if (!card.BubbleTimerDisabled() && !HubReplaying() && !LocalTurn() && LocalTimerManager::instance)
        LocalTimerManager::SendOrder(LocalTimerOrder::StopBubbleTimer, card.cardID + "," + card.currentOwner);
}

// The round-effect steps of the match record, for the player on turn.
void RecordRoundEffect(FactionRecordType type, const FactionRecord& record) {
    // Without a GameManager the step is recorded under turn 0.
    GameManager* gm = GameManager::instance;
    FactionHooks::Get().RecordFaction(type, gm ? gm->turn : 0, record);
}

}  // namespace

// ---- placement

AddRoundEffectRequest::AddRoundEffectRequest(const FactionCard& card)
    : roundEffectCardID(card.cardID),
      originalOwner(card.owner),
      currentOwner(card.currentOwner),
      face(card.facePlayed) {}

std::string AddRoundEffectRequest::BuildWireString() {
    return MoveWire::AddRoundEffect(HubLocalName(), roundEffectCardID, originalOwner, face, currentOwner);
}

AddRoundEffectAction::AddRoundEffectAction(std::string first, std::string current, std::string cardID, Face f)
    : roundEffectCardID(std::move(cardID)),
      originalOwner(std::move(first)),
      currentOwner(std::move(current)),
      face(f) {}

// Finds the played copy, records the step and puts the card on the table. The record is written
// even when no copy is found; nothing is placed then, and Step does nothing. Step acts on 19, the
// first count below the 20 returned here.
int AddRoundEffectAction::Setup() {
    // Looked up when it runs: the other client puts the played copy on the discard only when it
    // shows the play.
    card = FM() ? FM()->PlayedCopy(originalOwner, roundEffectCardID) : nullptr;
    // The current owner comes before the original one here, the reverse of the order on the wire.
    FactionRecord record{roundEffectCardID, currentOwner, originalOwner};
    record.face = face;
    RecordRoundEffect(FactionRecordType::REAdd, record);
    if (card && InGameEvents::instance) InGameEvents::instance->PlaceRoundEffectCard(LocalTurn(), card);
    if (card && REM()) REM()->AddRoundEffect(currentOwner, card, face);
    return 20;
}

void AddRoundEffectAction::Step(int ticksLeft) {
    if (ticksLeft != 19 || !card || !REM()) return;
    // It is shown in front of the board first, then glides to its place on the table.
    card->transform().SetPosition({0, 0, -10});
    card->displayFace = card->facePlayed == Face::down ? DisplayFace::back : DisplayFace::front;
    card->displayRotation = DisplayRotation::straight;
    // The alignment comes after the start position is set, so the glide begins in front of the
    // board.
    REM()->AlignRoundEffects();
}

// ---- booking

AddRECToListRequest::AddRECToListRequest(const FactionCard& card, RoundEffectMode l, int r, bool all)
    : cardID(card.cardID), cardOwner(card.owner), list(l), round(r), addToAllFollowing(all) {}

std::string AddRECToListRequest::BuildWireString() {
    return MoveWire::AddRECToList(HubLocalName(), cardID, cardOwner, list, origin, round, addToAllFollowing);
}

// Resolves the lists at once but leaves the card for CustomUpdate. The kept pointers lead into the
// manager's lists, which must stay in place until then. Without a manager nothing is collected and
// the action later just leaves its list.
AddRECToListAction::AddRECToListAction(std::string id, std::string owner, std::string name, int r, bool all)
    : cardID(std::move(id)), cardOwner(std::move(owner)), listName(std::move(name)), round(r) {
    Debug::Log("Created AddRECToListAction: " + cardID + " | " + cardOwner + " | " + std::to_string(round) +
               " | " + listName);
    RoundEffectManager* rem = REM();
    if (!rem) return;
    // A GameEnd list may be booked for a round past the last bookable one; other single bookings
    // may not.
    const bool gameEndName = listName.find("GameEnd") != std::string::npos;
    const int last = LastBookableRound();
    if (all) {
        // With a round limit of 10, booking from round 6 on collects the lists of rounds 6, 7 and
        // 8. A name the manager does not know for a round gives null and is skipped.
        for (int r2 = round; r2 <= last; ++r2)
            if (auto* list = rem->GetListByNameAndRound(listName, r2, TypeName()))
                listsToAddCard.push_back(list);
    } else if (round >= 1 && (gameEndName || round <= last)) {
        if (auto* list = rem->GetListByNameAndRound(listName, round, TypeName()))
            listsToAddCard.push_back(list);
    }
    // Logs bookings that fall partly or wholly away. With a limit of 10, booking all rounds asks
    // for 10 and is logged, as is a single booking for 9; with a limit of 8 or less nothing is.
    const int lastAsked = all ? RoundLimit() : round;
    if (lastAsked > kLastListRound && lastAsked <= RoundLimit() && (all || !gameEndName))
        Debug::Log("AddRECToListAction: " + cardID + " is booked for no round after " +
                   std::to_string(kLastListRound));
}

// Does its whole work in one call: it finds the card, books it and leaves. A card that is not on
// the table is booked nowhere.
void AddRECToListAction::CustomUpdate() {
    AssignOrigin();
    // A round below 1 leaves the card unset, so nothing is booked for it.
    if (round >= 1) card = TableCard(cardOwner, cardID);
    // A card is pending once per list, however often it is booked.
    if (card)
        for (auto* list : listsToAddCard)
            if (std::find(list->begin(), list->end(), card) == list->end()) list->push_back(card);
    RemoveActionFromList();
}

// ---- release

RemoveRECRequest::RemoveRECRequest(FactionCard& card, RoundEffectMode list, int round)
    : cardToRemove(&card),
      cardID(card.cardID),
      cardOwner(card.owner),
      REModeList(list),
      roundNumber(ClampRound(round)) {}

std::string RemoveRECRequest::BuildWireString() {
    return MoveWire::RemoveREC(HubLocalName(), cardID, cardOwner, REModeList, roundNumber);
}

// The request waits on the card's own list for this mode and round, not on a general one, so it
// must be taken off there. The card has to outlive the request.
void RemoveRECRequest::RemoveActionFromList() {
    if (ActionList* list = cardToRemove->ActionListFor(REModeList, roundNumber))
        RemoveFromActionList(*list, this);
}

// The round is clamped as in the request, so both sides address the same list even if the number
// arrives out of range.
RemoveRECAction::RemoveRECAction(FactionCard& card, RoundEffectMode list, int r)
    : cardToRemove(&card), REModeList(list), round(ClampRound(r)) {}

void RemoveRECAction::RemoveActionFromList() {
    // A replay runs it from the match's list, not from the card's own.
    if (HubReplaying()) return KyXAction::RemoveActionFromList();
    if (ActionList* list = cardToRemove->ActionListFor(REModeList, round)) RemoveFromActionList(*list, this);
}

// The first call assigns the origin; the second releases the card. It is recorded, the action
// leaves the card's list, and then the card is taken off the manager's pending list for the same
// mode and round.
void RemoveRECAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        return;
    }
    FactionCard& card = *cardToRemove;  // outlives this action, which leaving its list may free
    const RoundEffectMode list = REModeList;
    const int listRound = round;
    FactionRecord record{card.cardID, card.currentOwner, card.owner};
    // The mode is recorded by name, the form in which it also travels.
    record.reModeList = std::string(RoundEffectModeName(list));
    record.reRound = listRound;
    RecordRoundEffect(FactionRecordType::RERemove, record);
    RemoveActionFromList();
    if (RoundEffectManager* rem = REM())
        if (auto* pending = rem->PendingList(list, listRound))
            pending->erase(std::remove(pending->begin(), pending->end(), &card), pending->end());
    // Uses the local reference, not the member, since the action may be gone by now.
    StopBubbleClock(card);
}

// ---- destruction

DestroyRECRequest::DestroyRECRequest(const FactionCard& card)
    : cardID(card.cardID), currentOwner(card.currentOwner) {}

std::string DestroyRECRequest::BuildWireString() {
    return MoveWire::DestroyREC(HubLocalName(), cardID, currentOwner, origin, originREList);
}

DestroyRECAction::DestroyRECAction(std::string id, std::string current)
    : cardToRemoveID(std::move(id)), cardToRemoveCurrentOwner(std::move(current)) {
    // The first CustomUpdate does not count down, so the card is destroyed 90 calls after setup.
    processTicks = 90;
}

void DestroyRECAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        // The card is looked up by its current owner, on whose side it lies; its original owner
        // later decides the discard it goes to.
        if (REM()) cardToRemove = REM()->GetCardOnBoard(cardToRemoveCurrentOwner, cardToRemoveID);
        if (!cardToRemove) {
            // Without a card there is nothing to animate: the action leaves right away and nothing
            // is recorded.
            RemoveActionFromList();
            if (REM()) REM()->AlignRoundEffects();
        }
        return;
    }
    // The countdown enlarges the card at 89, casts the dust at 36, moves it to its owner's discard
    // position at normal size at 30, and ends at 0.
    processTicks -= 1;
    FactionCard& card = *cardToRemove;
    if (processTicks == 89) {
        card.SetDisplSize(DisplaySize::big);
    } else if (processTicks == 36) {
        Hooks().CastDestroyDust(card.transform().position());
    } else if (processTicks == 30) {
        // Position 0 is the local player's discard and position 1 the other player's.
        if (FM()) card.PlaceAt(FM()->factionDiscardPositions[card.owner == HubLocalName() ? 0 : 1]);
        card.SetDisplSize(DisplaySize::normal);
    } else if (processTicks <= 0) {
        Destroy();
    }
}

// Takes the card out of all that refers to it: both table rows, the manager's lists and the
// statuses on community cards. Then it goes to its owner's discard. Without a manager only the
// record is written and the action leaves.
void DestroyRECAction::Destroy() {
    FactionCard* card = cardToRemove;  // leaving the list may free this action
    // Reads the members, so it must come before the action leaves its list.
    RecordRoundEffect(FactionRecordType::REDestroy, {cardToRemoveID, cardToRemoveCurrentOwner});
    RemoveActionFromList();
    RoundEffectManager* rem = REM();
    if (!rem) return;
    auto erase = [card](RoundEffectManager::Cards& row) {
        row.erase(std::remove(row.begin(), row.end(), card), row.end());
    };
    // Both rows are searched, so it does not matter on whose side the card lay.
    erase(rem->roundEffects1);
    erase(rem->roundEffects2);
    rem->RemoveCardFromAllLists(card);
    // Rows 1 to 5 are the board rows of both players. A status left there would still point to a
    // card that is no longer in play.
    if (CardManager* board = CardManager::instance)
        for (int row = 1; row <= 5; ++row)
            for (CommunityCard* community : board->cardsOnBoard[static_cast<size_t>(row)])
                community->statusManager.RemoveRECStatus(card);
    card->RemoveSpecialEffects();
    if (FM()) FM()->AddToDiscard(card, card->owner);
    rem->AlignRoundEffects();
    // The score is refreshed after the statuses are gone, so it is drawn without this card's
    // effect.
    if (CardManager* board = CardManager::instance) board->UpdateScoreUI();
    // The discard of a local card has stopped its bubble clock already.
    if (card->owner == HubLocalName())
        Hooks().HideFactionBubble(*card);
    else
        StopBubbleClock(*card);
}

// ---- reveal

RoundEffectRevealRequest::RoundEffectRevealRequest(const FactionCard& card)
    : cardID(card.cardID), cardCurrentOwner(card.currentOwner) {}

std::string RoundEffectRevealRequest::BuildWireString() {
    return MoveWire::RoundEffectReveal(HubLocalName(), cardID, cardCurrentOwner, origin, originREList);
}

// Takes the current owner first and the id second, the reverse of DestroyRECAction. Both are
// strings, so a swap compiles and the card is simply not found.
RoundEffectRevealAction::RoundEffectRevealAction(std::string current, std::string id)
    : cardID(std::move(id)), cardCurrentOwner(std::move(current)) {
    processTicks = 300;
}

// The first call finds the card, records the reveal and notes which cards lie on top; later calls
// count down from 299 and leave the staging to Step.
void RoundEffectRevealAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (REM()) card = REM()->GetCardOnBoard(cardCurrentOwner, cardID);
        if (!card) return RemoveActionFromList();
        RecordRoundEffect(FactionRecordType::REPlay, {cardID, cardCurrentOwner});
        // A smaller z lies nearer the viewer, so these are the cards of the same row that cover
        // the one to reveal.
        for (FactionCard* other : REM()->RowOf(cardCurrentOwner))
            if (other != card && other->transform().position().z < card->transform().position().z)
                cardsOnTopOfCard.push_back(other);
        return;
    }
    processTicks -= 1;
    Step(processTicks);
}

// Shifts the covering cards by 10 along negative y to clear the view of the revealed card.
void RoundEffectRevealAction::MoveCardsOnTop() {
    for (FactionCard* other : cardsOnTopOfCard) other->position = other->position + kyx::Vector3{0, -10, 0};
}

// Stages the reveal by the count: cover cards aside at 299, card lifted at 292, face up at 285,
// row aligned at 270, card last in its row at 255, announcement at 240. The count runs below zero
// to -10, which keeps the announcement up for 250 ticks.
void RoundEffectRevealAction::Step(int t) {
    RoundEffectManager* rem = REM();
    if (t == 299) {
        MoveCardsOnTop();
    } else if (t == 292) {
        card->position = {card->position.x, -5, card->position.z - 40};
    } else if (t == 285) {
        card->facePlayed = Face::up;
        card->displayFace = DisplayFace::front;
        Hooks().ShowFactionBubble(*card);
        // The bubble's timer starts only for a card on the local player's side while turn is 2.
        if (cardCurrentOwner == HubLocalName() && GameManager::instance && GameManager::instance->turn == 2)
            card->ActivateTimerBubble();
    } else if (t == 270) {
        if (rem) rem->AlignRoundEffects();
        // The cards are shifted again after the alignment, so that the revealed card stays
        // uncovered until its place in the row changes.
        MoveCardsOnTop();
    } else if (t == 255) {
        if (rem) {
            auto& row = rem->RowOf(cardCurrentOwner);
            // Erasing and appending moves the card to the end of its row without changing the
            // order of the others; the alignment then follows the new order.
            row.erase(std::remove(row.begin(), row.end(), card), row.end());
            row.push_back(card);
            rem->AlignRoundEffects();
        }
    } else if (t == 240) {
        announced = true;
        Hooks().ShowPlayAnnouncement(*card);
    } else if (t <= -10) {
        // Hides the announcement only if this action showed it. Leaving the list comes last, since
        // it may free the action.
        if (announced) Hooks().HidePlayAnnouncement();
        RemoveActionFromList();
    }
}

// ---- the moment

std::string ChangeRoundEffectModeRequest::BuildWireString() {
    return MoveWire::ChangeRoundEffectMode(HubLocalName(), origin, originREList, modeToChangeTo);
}

// The first call assigns the origin and the second changes the moment. Without a manager the
// action still leaves its list, so the queue does not stall.
void ChangeRoundEffectModeAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        return;
    }
    if (RoundEffectManager* rem = REM()) {
        using M = RoundEffectMode;
        // Five pairs of modes run a handler with the player number their name ends in: MovePhEnd2
        // calls EndMovePhase(2).
        switch (modeToChangeTo) {
            case M::TurnSt1:
            case M::TurnSt2:
                rem->StartTurn(modeToChangeTo == M::TurnSt1 ? 1 : 2);
                break;
            case M::MovePhEnd1:
            case M::MovePhEnd2:
                rem->EndMovePhase(modeToChangeTo == M::MovePhEnd1 ? 1 : 2);
                break;
            case M::FacPhEnd1:
            case M::FacPhEnd2:
                rem->EndFactionPlay(modeToChangeTo == M::FacPhEnd1 ? 1 : 2);
                break;
            case M::TurnEnd1:
            case M::TurnEnd2:
                rem->EndTurn(modeToChangeTo == M::TurnEnd1 ? 1 : 2);
                break;
            case M::StartCard1:
            case M::StartCard2:
                rem->StartCard(modeToChangeTo == M::StartCard1 ? 1 : 2);
                break;
            default:
                // Other modes have no handler here and are just set.
                rem->mode = modeToChangeTo;
        }
    }
    RemoveActionFromList();
}

// ---- a faction draw for the opponent

std::string GetNextActionFactionCardRequest::BuildWireString() {
    return MoveWire::GetNextActionFactionCard(HubLocalName(), factionCardRarity, reListMode);
}

void GetNextActionFactionCardAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        // Works only for a round effect; with another origin it leaves after the first call
        // without drawing.
        if (origin != ActionOrigins::roundEffect) RemoveActionFromList();
        return;
    }
    FactionManager* fm = FM();
    const std::string& owner = getFromOppHand ? HubOpponentName() : HubLocalName();
    const RoundEffectMode list = reListMode;
    FactionRecord record;
    record.cardToGetRarity = factionCardRarity;
    record.reModeList = std::string(RoundEffectModeName(list));
    record.getCardFromOppHand = getFromOppHand;
    RecordRoundEffect(FactionRecordType::RENextCard, record);
    RemoveActionFromList();
    if (!fm || !REM()) return;
    auto& deck = fm->DeckOf(owner);
    auto found = std::find_if(deck.begin(), deck.end(),
                              [this](const FactionCard* c) { return c->rarity == factionCardRarity; });
    // Brings the first card of the rarity to the front and keeps the order of the rest: asked for
    // B, a deck A, C, B becomes B, A, C. Without a match the deck stays as it is and the draw is
    // still queued.
    if (found != deck.end()) std::rotate(deck.begin(), found, found + 1);
    if (ActionList* actions = REM()->GetCurrentActionsList(list)) {
        // Owner and hand are the same player, and the draw carries the roundEffect origin of the
        // list it joins.
        auto draw = std::make_shared<FactDrawAction>(owner, owner);
        draw->origin = ActionOrigins::roundEffect;
        actions->push_back(std::move(draw));
    }
}

// ---- factories

using T = WireType;

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::AddRoundEffectAction,
     "AddRoundEffectAction",
     6,
     {MoveEcho::Server, -1, {ToFactionCard()}},
     [](MoveReader& r) -> ActionPtr {
         // Fields are read in wire order, but the constructor takes the two owners before the id.
         std::string id = r.Text(2), first = r.PlayerName(3), current = r.PlayerName(5);
         // A face other than "up" or "down" counts as up and does not refuse the move.
         const Face face = MoveWire::ParseFace(r.Text(4)).value_or(Face::up);
         return r.ok() ? std::make_shared<AddRoundEffectAction>(first, current, id, face) : nullptr;
     }},
    {T::AddRECToListAction,
     "AddRECToListAction",
     8,
     {MoveEcho::Server, 5, {ToMatch(), ToFactionCard()}},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), owner = r.PlayerName(3), list = r.ListNameText(4);
         int round = r.Int(6);
         bool all = r.Bool(7);
         return r.ok() ? std::make_shared<AddRECToListAction>(id, owner, list, round, all) : nullptr;
     }},
    {T::RemoveRECAction,
     "RemoveRECAction",
     6,
     {MoveEcho::Server, -1, {ToOwnRoundEffect()}},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), owner = r.PlayerName(3);
         RoundEffectMode list = r.ListName(4);
         int round = r.Int(5);
         // The card is looked up while the move is being built, since the action holds a reference
         // to it; if it is not on the table, no action is built.
         FactionCard* card = r.ok() ? TableCard(owner, id) : nullptr;
         return card ? std::make_shared<RemoveRECAction>(*card, list, round) : nullptr;
     }},
    {T::DestroyRECAction,
     "DestroyRECAction",
     6,
     {MoveEcho::Server, 4, {ToFactionCard(), ToRoundEffect(5)}},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), current = r.PlayerName(3);
         return r.ok() ? std::make_shared<DestroyRECAction>(id, current) : nullptr;
     }},
    {T::RoundEffectRevealAction,
     "RoundEffectRevealAction",
     6,
     {MoveEcho::Server, 4, {ToFactionCard(), ToRoundEffect(5)}, MatchStats::RERevealed, true},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), current = r.PlayerName(3);
         // The owner goes first here, as this constructor expects, unlike the destroy factory
         // above.
         return r.ok() ? std::make_shared<RoundEffectRevealAction>(current, id) : nullptr;
     }},
    {T::ChangeRoundEffectModeAction,
     "ChangeRoundEffectModeAction",
     5,
     {MoveEcho::Server, 2, {ToMatch()}},
     [](MoveReader& r) -> ActionPtr {
         RoundEffectMode target = r.ListName(4);
         return r.ok() ? std::make_shared<ChangeRoundEffectModeAction>(target) : nullptr;
     }},
    {T::GetNextActionFactionCardAction,
     "GetNextActionFactionCardAction",
     4,
     {MoveEcho::ServerAfter, -1, {ToRoundEffect(3)}},
     [](MoveReader& r) -> ActionPtr {
         auto rarity = r.Number<Rarities>(2, 0, 3);
         RoundEffectMode list = r.ListName(3);
         return r.ok() ? std::make_shared<GetNextActionFactionCardAction>(rarity, list, r.own()) : nullptr;
     }},
};

std::span<const MoveType> RoundEffectMoveTypes() {
    // The table has static storage, so the span stays valid for the whole run.
    return kMoveTypes;
}

void RegisterRoundEffectFactories() {
    // Installs the hook that creates a mode-change request, so it has to run before the turn graph
    // asks for one.
    TurnGraphServices::Get().changeRoundEffectModeRequest = [](RoundEffectMode mode) -> ActionPtr {
        return std::make_shared<ChangeRoundEffectModeRequest>(mode);
    };
}
