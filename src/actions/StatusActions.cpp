/*
 * Puts statuses on community cards: freeze, protect, value, colour and draw icons. A request turns
 * its card pointers into ids and hands them to a MoveWire encoder; the factories near the end read
 * numbered fields back and build the matching action. In the card actions, Begin looks the ids up
 * again and keeps the pointers, and Step uses them without a further check, so Step may run only
 * after Begin has returned true. Field positions in the encoders, factories and move records have
 * to change together.
 */
#include "src/actions/StatusActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/MatchHub.h"
#include "src/match/TurnGraphServices.h"

using namespace BoardActions;

namespace {

// A missing card becomes the text "null", so the id field still holds something when it is written
// out.
std::string IdOf(const CommunityCard* card) {
    return card ? card->cardID : "null";
}

// Fills the part of a record that the single-card and list actions share; callers add score or
// color afterwards where they need it.
BoardRecord CardRecord(BoardRecord::Kind kind, const std::string& id, const std::string& fatherID,
                       const std::string& fatherOwner) {
    BoardRecord record;
    record.kind = kind;
    record.cardID = id;
    record.fatherID = fatherID;
    record.fatherOwner = fatherOwner;
    // The comparison is with the text "null", not with an empty string: a father id of "null"
    // turns the point action off, and any other text turns it on.
    record.showPointAction = fatherID != "null";
    return record;
}

}  // namespace

// ---- requests

CardChangeRequest::CardChangeRequest(CommunityCard* card, FactionCard* father)
    : cardToAffectID(IdOf(card)), fatherCardID(FatherID(father)), fatherCardOwner(FatherOwner(father)) {}

std::string CommFreezeRequest::BuildWireString() {
    return MoveWire::CommFreeze(HubLocalName(), cardToAffectID, fatherCardID, fatherCardOwner, origin,
                                originREList);
}

std::string CommProtectRequest::BuildWireString() {
    return MoveWire::CommProtect(HubLocalName(), cardToAffectID, fatherCardID, fatherCardOwner, origin,
                                 originREList);
}

CommValueAddRequest::CommValueAddRequest(CommunityCard* card, FactionCard* father, int value)
    : CardChangeRequest(card, father), valueToAdd(value) {}

// Passes no originREList, unlike the other single-card requests here, and the move record for this
// type accordingly has no ToRoundEffect entry.
std::string CommValueAddRequest::BuildWireString() {
    return MoveWire::CommValueAdd(HubLocalName(), cardToAffectID, valueToAdd, fatherCardID, fatherCardOwner,
                                  origin);
}

CommValueChangeRequest::CommValueChangeRequest(CommunityCard* card, FactionCard* father, int value)
    : CardChangeRequest(card, father), newValue(value) {}

std::string CommValueChangeRequest::BuildWireString() {
    return MoveWire::CommValueChange(HubLocalName(), cardToAffectID, newValue, fatherCardID, fatherCardOwner,
                                     origin, originREList);
}

ChangeColorRequest::ChangeColorRequest(CardColors color, CommunityCard* card, FactionCard* father)
    : CardChangeRequest(card, father), newColor(color) {}

// The colour goes after origin, and the Color factory reads it from field 6, past the three fields
// it takes for card, father and owner.
std::string ChangeColorRequest::BuildWireString() {
    return MoveWire::ChangeColor(HubLocalName(), cardToAffectID, fatherCardID, fatherCardOwner, origin,
                                 newColor, originREList);
}

CardListChangeRequest::CardListChangeRequest(const std::vector<CommunityCard*>& cards, int n,
                                             FactionCard* father)
    : listOfCards(IdsOf(cards)),
      number(n),
      fatherCardID(FatherID(father)),
      fatherCardOwner(FatherOwner(father)) {}

// Here origin and originREList come before the number and the card ids come last, so the List
// factory can read the ids from field 7 onward.
std::string AddPointsToListRequest::BuildWireString() {
    return MoveWire::AddPointsToList(HubLocalName(), origin, originREList, number, fatherCardID,
                                     fatherCardOwner, listOfCards);
}

std::string ChangeValuesToListRequest::BuildWireString() {
    return MoveWire::ChangeValuesToList(HubLocalName(), origin, originREList, number, fatherCardID,
                                        fatherCardOwner, listOfCards);
}

// Sends only if at least one card in row 3 still lacks activeDraws. With no board, an empty row,
// or a row where each card already has it, the answer is false.
bool AddActiveDrawsStatusRequest::ShouldSend() {
    CardManager* board = CardManager::instance;
    if (!board) return false;
    const auto& neutral = board->cardsOnBoard[3];
    return std::any_of(neutral.begin(), neutral.end(),
                       [](CommunityCard* card) { return !card->statusManager.activeDraws; });
}

std::string AddActiveDrawsStatusRequest::BuildWireString() {
    return MoveWire::AddActiveDrawsStatus(HubLocalName(), origin, originREList);
}

// ---- freeze and protect

CardMarkAction::CardMarkAction(std::string id, std::string fatherID, std::string fatherOwner)
    : cardID(std::move(id)), fatherCardID(std::move(fatherID)), fatherCardOwner(std::move(fatherOwner)) {
    processTicks = 30;
    actsBeforeLowering = true;
}

// Returning false for a card that is not on the board comes before Record, so a refused mark
// leaves no record. The father is looked up first, but its result does not decide whether the
// action runs.
bool CardMarkAction::Begin() {
    fatherCard = FatherCard(fatherCardOwner, fatherCardID);
    cardToAffect = BoardCard(cardID);
    if (!cardToAffect) return false;
    Record(CardRecord(RecordKind(), cardID, fatherCardID, fatherCardOwner));
    return true;
}

// The status goes on when the counter shows exactly 21, and the action leaves at 1 or below. From
// a start of 30 that puts the change 9 counts in, with 20 more before it leaves.
bool CardMarkAction::Step(int t) {
    if (t == 21) {
        AddStatus();
        // UpdateStatus has to follow AddStatus, so that it works on a status list that already
        // holds the new entry.
        cardToAffect->statusManager.UpdateStatus();
    } else if (t <= 1) {
        return Leave();
    }
    return false;
}

// The owner is copied to the base rather than moved, because the body still reads it. The event is
// raised on construction, so it fires before Begin has looked for the card, even if Begin then
// refuses.
CommFreezeAction::CommFreezeAction(std::string id, std::string fatherID, std::string fatherOwner)
    : CardMarkAction(std::move(id), std::move(fatherID), fatherOwner) {
    if (InGameEvents::instance)
        InGameEvents::instance->FreezeCard(LocalTurn(), nullptr, nullptr, fatherOwner);
}

void CommFreezeAction::AddStatus() {
    cardToAffect->statusManager.Add<FrozenStatus>(fatherCard);
}

// Same order as the freeze: the protect event goes out while the action is being built, and
// fatherOwner must stay unmoved for it.
CommProtectAction::CommProtectAction(std::string id, std::string fatherID, std::string fatherOwner)
    : CardMarkAction(std::move(id), std::move(fatherID), fatherOwner) {
    if (InGameEvents::instance)
        InGameEvents::instance->ProtectCommCard(LocalTurn(), nullptr, nullptr, fatherOwner);
}

void CommProtectAction::AddStatus() {
    cardToAffect->statusManager.Add<ProtectedStatus>(fatherCard);
}

// ---- values

CardValueAction::CardValueAction(std::string id, std::string fatherID, std::string fatherOwner, int n)
    : cardID(std::move(id)),
      fatherCardID(std::move(fatherID)),
      fatherCardOwner(std::move(fatherOwner)),
      number(n) {
    processTicks = 550;
    actsBeforeLowering = true;
}

// The record takes its score from number before the value changes. The card is enlarged only when
// showAction is set, and Step undoes that at 451 under the same condition.
bool CardValueAction::Begin() {
    fatherCard = FatherCard(fatherCardOwner, fatherCardID);
    cardAffected = BoardCard(cardID);
    if (!cardAffected) return false;
    BoardRecord record = CardRecord(RecordKind(), cardID, fatherCardID, fatherCardOwner);
    record.score = number;
    Record(record);
    if (showAction) cardAffected->SetDisplSize(DisplaySize::big);
    return true;
}

// Starting from 550, the value changes at 501, the display returns to normal at 451 and the action
// leaves at 421, so it lasts about 129 counts rather than 550. Without showAction, 451 passes with
// nothing done.
bool CardValueAction::Step(int t) {
    if (t == 501) {
        AddStatus();
        // The order matters: the status is added, the card's value is worked out with it, and only
        // then is the score refreshed from the new value.
        cardAffected->statusManager.ModifyCardValue();
        RefreshScore();
    } else if (t == 451 && showAction) {
        cardAffected->SetDisplSize(DisplaySize::normal);
        SetSelectingBackground(false);
        RefreshScore();
    } else if (t <= 421) {
        return Leave();
    }
    return false;
}

void CommValueAddAction::AddStatus() {
    cardAffected->statusManager.Add<AddToValueStatus>(fatherCard, static_cast<float>(number));
}

void CommValueChangeAction::AddStatus() {
    cardAffected->statusManager.Add<ChangeValueStatus>(fatherCard, static_cast<float>(number));
}

// ---- colour

ChangeColorAction::ChangeColorAction(std::string id, std::string fatherID, std::string fatherOwner,
                                     CardColors color)
    : cardID(std::move(id)),
      fatherCardID(std::move(fatherID)),
      fatherCardOwner(std::move(fatherOwner)),
      newColor(color) {
    processTicks = 510;
    actsBeforeLowering = true;
}

// Particles and the selecting background are cleared before the card is looked up, so this happens
// even when the card is not found and the action is refused.
bool ChangeColorAction::Begin() {
    if (CardManager::instance) CardManager::instance->DisableAllCardParticles();
    SetSelectingBackground(false);
    fatherCard = FatherCard(fatherCardOwner, fatherCardID);
    cardToAffect = BoardCard(cardID);
    return cardToAffect != nullptr;
}

// Dust is cast at 507, the colour changes at 501 and the action leaves at 481, from a start of
// 510. The record is written at the end here, whereas the mark and value actions write theirs in
// Begin.
bool ChangeColorAction::Step(int t) {
    if (t == 507) {
        Hooks().CastParticle(BoardActionHooks::Particle::KillDust, cardToAffect->transform().position());
    } else if (t == 501) {
        CommCardStatusManager& statuses = cardToAffect->statusManager;
        statuses.Add<ColorChangeStatus>(fatherCard, newColor);
        // The removal sits between adding the colour and UpdateStatus, so a single update covers
        // both changes.
        statuses.RemoveValueChangeLECStatus();
        statuses.UpdateStatus();
    } else if (t <= 481) {
        BoardRecord record = CardRecord(BoardRecord::Kind::CommColor, cardID, fatherCardID, fatherCardOwner);
        record.color = newColor;
        Record(record);
        return Leave();
    }
    return false;
}

// ---- lists

CardListValueAction::CardListValueAction(std::vector<std::string> ids, int n, std::string fatherID,
                                         std::string fatherOwner)
    : listOfIDs(std::move(ids)),
      number(n),
      fatherCardID(std::move(fatherID)),
      fatherCardOwner(std::move(fatherOwner)) {
    processTicks = 25;
    actsBeforeLowering = true;
}

// An id listed twice is kept twice: for A, B, A the list holds three pointers, A gets AddStatus
// two times and three records are written. An empty list is accepted and changes no card.
bool CardListValueAction::Begin() {
    // Every card must be on the board, or none changes.
    for (const std::string& id : listOfIDs) {
        CommunityCard* card = BoardCard(id);
        if (!card) {
            // Drops the cards found so far. No record has been written yet, since that loop starts
            // only after each id has been found.
            listOfCards.clear();
            return false;
        }
        listOfCards.push_back(card);
    }
    fatherCard = FatherCard(fatherCardOwner, fatherCardID);
    for (const std::string& id : listOfIDs) {
        BoardRecord record = CardRecord(RecordKind(), id, fatherCardID, fatherCardOwner);
        // Overrides what CardRecord derived from the father id, so list changes never ask for the
        // point action.
        record.showPointAction = false;
        record.score = number;
        Record(record);
    }
    return true;
}

// At 16 each card gets its status and its new value in turn; the score is refreshed once after the
// loop, when the whole list is done.
bool CardListValueAction::Step(int t) {
    if (t == 16) {
        for (CommunityCard* card : listOfCards) {
            AddStatus(*card);
            card->statusManager.ModifyCardValue();
        }
        RefreshScore();
    } else if (t <= 0) {
        return Leave();
    }
    return false;
}

void AddPointsToListAction::AddStatus(CommunityCard& card) {
    card.statusManager.Add<AddToValueStatus>(fatherCard, static_cast<float>(number));
}

void ChangeValuesToListAction::AddStatus(CommunityCard& card) {
    card.statusManager.Add<ChangeValueStatus>(fatherCard, static_cast<float>(number));
}

// ---- draw icons

AddActiveDrawsStatusAction::AddActiveDrawsStatusAction() {
    processTicks = 8;
    actsBeforeLowering = true;
}

// Reads row 3 afresh at 6 instead of keeping pointers from earlier, so it covers the cards lying
// there at that moment. The activeDraws test is repeated per card, which keeps a card that already
// has the icons from getting a second status.
bool AddActiveDrawsStatusAction::Step(int t) {
    if (t == 6) {
        if (CardManager* board = CardManager::instance)
            for (CommunityCard* card : board->cardsOnBoard[3])
                if (!card->statusManager.activeDraws) {
                    card->statusManager.Add<ActiveDrawIconsStatus>();
                    card->statusManager.UpdateStatus();
                }
    } else if (t <= 1) {
        return Leave();
    }
    return false;
}

// ---- factories

namespace {

using T = WireType;

// Field 2 is the card, 3 the father and 4 its owner. The reader is asked ok() once, after the last
// read, so one bad field yields a null action instead of a half-filled one.
template <class A>
ActionPtr Mark(MoveReader& r) {
    std::string id = CardId(r, 2), fatherID = r.Text(3), owner = FatherOwnerField(r, 4);
    return r.ok() ? std::make_shared<A>(id, fatherID, owner) : nullptr;
}

// The number sits in field 3, which moves father and owner one place along compared with Mark, to
// 4 and 5.
template <class A>
ActionPtr Value(MoveReader& r) {
    std::string id = CardId(r, 2);
    int number = r.Int(3);
    std::string fatherID = r.Text(4), owner = FatherOwnerField(r, 5);
    return r.ok() ? std::make_shared<A>(id, fatherID, owner, number) : nullptr;
}

// Reads in wire order, number first and ids last, but the constructor takes the ids first.
template <class A>
ActionPtr List(MoveReader& r) {
    int number = r.Int(4);
    std::string fatherID = r.Text(5), owner = FatherOwnerField(r, 6);
    std::vector<std::string> ids = CardIds(r, 7);
    return r.ok() ? std::make_shared<A>(ids, number, fatherID, owner) : nullptr;
}

// Passes 0 and 7 as the bounds for the colour in field 6; a new CardColors value above 7 would
// need the upper bound raised.
ActionPtr Color(MoveReader& r) {
    std::string id = CardId(r, 2), fatherID = r.Text(3), owner = FatherOwnerField(r, 4);
    auto color = r.Number<CardColors>(6, 0, 7);
    return r.ok() ? std::make_shared<ChangeColorAction>(id, fatherID, owner, color) : nullptr;
}

}  // namespace

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::CommFreezeAction,
     "CommFreezeAction",
     7,
     {MoveEcho::Server, 5, {ToFactionCard(), ToRoundEffect(6)}, MatchStats::CommFrozen, true},
     Mark<CommFreezeAction>},
    {T::CommProtectAction,
     "CommProtectAction",
     7,
     {MoveEcho::Server, 5, {ToFactionCard(), ToRoundEffect(6)}, MatchStats::CommProtected, true},
     Mark<CommProtectAction>},
    {T::CommValueAddAction,
     "CommValueAddAction",
     7,
     {MoveEcho::Server, 6, {ToFactionCard()}, MatchStats::CommModded, false},
     Value<CommValueAddAction>},
    {T::CommValueChangeAction,
     "CommValueChangeAction",
     8,
     {MoveEcho::Server, 6, {ToFactionCard(), ToRoundEffect(7)}, MatchStats::CommModded, true},
     Value<CommValueChangeAction>},
    {T::ChangeColorAction,
     "ChangeColorAction",
     8,
     {MoveEcho::Server, 5, {ToFactionCard(), ToRoundEffect(7)}, MatchStats::CommModded, true},
     Color},
    {T::AddPointsToListAction,
     "AddPointsToListAction",
     7,
     {MoveEcho::Server, 2, {ToFactionCard(), ToRoundEffect(3)}, MatchStats::CommModded, true},
     List<AddPointsToListAction>},
    {T::ChangeValuesToListAction,
     "ChangeValuesToListAction",
     7,
     {MoveEcho::Server, 2, {ToFactionCard(), ToRoundEffect(3)}, MatchStats::CommModded, true},
     List<ChangeValuesToListAction>},
    {T::AddActiveDrawsStatusAction,
     "AddActiveDrawsStatusAction",
     4,
     {MoveEcho::Server, 2, {ToMatch()}},
     [](MoveReader&) -> ActionPtr { return std::make_shared<AddActiveDrawsStatusAction>(); }},
};

// The span points at a constant array with static lifetime, so callers may keep it and own
// nothing.
std::span<const MoveType> StatusMoveTypes() {
    return kMoveTypes;
}

// Installs the maker of the draw-icon request in the shared turn services, so code there can
// create one without naming this type. Each call of the hook returns a new request, and running
// this again merely replaces the hook with an equal one.
void RegisterStatusActionFactories() {
    TurnGraphServices::Get().activeDrawsRequest = [] {
        return std::make_shared<AddActiveDrawsStatusRequest>();
    };
}
