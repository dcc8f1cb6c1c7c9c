// The dispatcher's constructors of the faction-flow moves, and the requests the card base and the
// turn graph queue.
#include "engine/core/Log.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/LastingEffectActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionCardServices.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraphServices.h"

namespace {

// A faction card of the sender is in play on this client: its own card is the first pending
// card, or (for the other player) the placeholder stands first and that player's play has begun.
bool SenderCardInPlay(std::string_view sender) {
    FactionManager* fm = FactionManager::instance;
    FactionCard* first = fm ? fm->FirstPending() : nullptr;
    if (!first) return false;
    if (sender == HubLocalName()) return !first->IsEmptyFactionCard() && first->currentOwner == sender;
    if (!first->IsEmptyFactionCard()) return false;
    if (first->PlaceholderActive()) return true;
    GameManager* gm = GameManager::instance;
    return gm && std::any_of(gm->pendingActions.begin(), gm->pendingActions.end(),
                             [](const ActionPtr& a) { return a->TypeName() == "OpponentPlayedFactionCard"; });
}

// A round-effect card of the sender runs the current moment here (a trap springing on the other
// player's turn).
bool SenderCardInMoment(std::string_view sender) {
    RoundEffectManager* table = RoundEffectManager::instance;
    GameManager* gm = GameManager::instance;
    if (!table || !gm || table->mode == RoundEffectMode::None) return false;
    const auto* cards = table->PendingList(table->mode, gm->round);
    return cards && !cards->empty() && cards->front()->currentOwner == sender;
}

// A move that reaches into the other player's hand or deck is taken only from a card in play.
bool MayTouchOtherSide(MoveReader& r, size_t field, const std::string& owner) {
    if (!r.ok() || owner == r.sender()) return r.ok();
    // Against the computer this client plays both seats: on the computer's turn its own strings
    // act for the computer (its faction draws among them).
    if (r.own() && GameManager::IsAITurn() && owner == HubOpponentName()) return true;
    if (!SenderCardInPlay(r.sender()) && !SenderCardInMoment(r.sender()))
        r.Fail(field, "touches the other player's cards with no card in play");
    return r.ok();
}

// The named hand holds the card.
bool InHand(MoveReader& r, size_t field, const std::string& handOwner, const std::string& id) {
    if (r.ok() && !(FactionManager::instance && FactionManager::instance->FindInHand(handOwner, id)))
        r.Fail(field, "is not in that hand");
    return r.ok();
}

// The one play a card that plays from the other player's hand granted its sender; taken once.
bool TakeOtherHandGrant(std::string_view sender) {
    FactionManager* fm = FactionManager::instance;
    if (!fm || fm->otherHandPlayGrant.empty() || fm->otherHandPlayGrant != sender) return false;
    fm->otherHandPlayGrant.clear();
    return true;
}

bool InCatalogue(MoveReader& r, size_t field, const std::string& id) {
    const int number = FactionManager::FactionNumberOfID(id);
    bool known = false;
    if (number > 0)
        for (const FactionCardData* card : FactionManager::GetCardsArray(static_cast<Factions>(number - 1)))
            known = known || (card && card->cardID == id.substr(0, 8));
    if (r.ok() && !known) r.Fail(field, "names no catalogue card");
    return r.ok();
}

// A row with a lasting-effect slot (1, 2, 4, 5).
bool SlotRow(MoveReader& r, size_t field, int row) {
    if (r.ok() && row != 1 && row != 2 && row != 4 && row != 5)
        r.Fail(field, "is no row with a lasting-effect slot");
    return r.ok();
}

bool LastingEffectInHand(MoveReader& r, size_t field, const std::string& handOwner, const std::string& id) {
    if (!InHand(r, field, handOwner, id)) return false;
    if (!FactionManager::instance->FindInHand(handOwner, id)->IsLastingEffectCard())
        r.Fail(field, "is no lasting-effect card");
    return r.ok();
}

// The named player's lasting-effect card lies on the board.
bool Placed(MoveReader& r, size_t field, const std::string& owner, const std::string& id) {
    FactionManager* fm = FactionManager::instance;
    const bool placed =
        fm && std::any_of(fm->rowEffects.begin(), fm->rowEffects.end(),
                          [&](FactionCard* card) { return card->cardID == id && card->owner == owner; });
    if (r.ok() && !placed) r.Fail(field, "names no placed lasting-effect card");
    return r.ok();
}

}  // namespace

using T = WireType;

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::PlaceLastingEffectAction,
     "PlaceLastingEffectAction",
     6,
     {MoveEcho::Server, 5, {ToMatch(), ToFactionCard()}, MatchStats::FactPlays, true},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), hand = r.PlayerName(4);
         const int row = r.Row(3, false);
         if (!SlotRow(r, 3, row)) return nullptr;
         // A card of the sender's own hand may still be on its way there (a copy spawned by a card
         // whose echoed steps this client is still replaying): the placement looks for it when it runs.
         if (hand != r.sender() && ((!TakeOtherHandGrant(r.sender()) && !MayTouchOtherSide(r, 4, hand)) ||
                                    !LastingEffectInHand(r, 2, hand, id)))
             return nullptr;
         if (!r.ok()) return nullptr;
         return std::make_shared<PlaceLECAction>(id, row, std::string(r.sender()), hand);
     }},
    {T::RemoveLECAction,
     "RemoveLECAction",
     5,
     {MoveEcho::Server, 4, {ToFactionCard()}, MatchStats::LECKilled, false},
     [](MoveReader& r) -> ActionPtr {
         std::string owner = r.PlayerName(2), id = r.Text(3);
         if (!Placed(r, 3, owner, id)) return nullptr;
         return std::make_shared<RemoveLECAction>(id, owner);
     }},
    {T::CheckForMoveTriggeredLEC,
     "CheckForMoveTriggeredLEC",
     3,
     {MoveEcho::Server, 2, {ToMatch(), ToFactionCard()}},
     [](MoveReader&) -> ActionPtr { return std::make_shared<CheckForMoveTriggeredLECAction>(); }},
    {T::CheckForDrawTriggeredLECAction,
     "CheckForDrawTriggeredLECAction",
     5,
     {MoveEcho::Server, 2, {ToMatch(), ToFactionCard()}},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(4);
         return r.ok() ? std::make_shared<CheckForDrawTriggeredLECAction>(id) : nullptr;
     }},
    {T::FactDrawAction,
     "FactDrawAction",
     5,
     {MoveEcho::Server, 2, {ToMatch(), ToFactionCard()}},
     [](MoveReader& r) -> ActionPtr {
         std::string deck = r.PlayerName(3), hand = r.PlayerName(4);
         if (!MayTouchOtherSide(r, 3, deck) || !MayTouchOtherSide(r, 4, hand)) return nullptr;
         return std::make_shared<FactDrawAction>(deck, hand);
     }},
    {T::InsertFactionCardAction,
     "InsertFactionCardAction",
     4,
     {MoveEcho::Server, -1, {ToMatch()}, MatchStats::FactPlays, true},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), hand = r.PlayerName(3);
         if (r.ok() && hand != r.sender()) {
             const bool granted = TakeOtherHandGrant(r.sender());
             if ((!granted && !MayTouchOtherSide(r, 3, hand)) || !InHand(r, 2, hand, id)) return nullptr;
         }
         if (!r.ok()) return nullptr;
         if (r.own())
             return std::make_shared<InsertFactionCardAction>(id, hand != r.sender(),
                                                              std::string(r.sender()));
         return std::make_shared<OpponentPlayedFactionCard>(id, hand == HubLocalName());
     }},
    {T::RemoveFactionCard,
     "RemoveFactionCard",
     4,
     {MoveEcho::Server, -1, {ToFactionCard()}},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), owner = r.PlayerName(3);
         if (!r.ok()) return nullptr;
         // Read in relay order, so the grant stands before the play it allows arrives.
         if (FactionManager* fm = FactionManager::instance) {
             FactionCard* card = fm->GetFactionCardByID(owner, id);
             fm->otherHandPlayGrant = card && card->PlaysFromOpponentHand() ? std::string(r.sender()) : "";
         }
         return std::make_shared<RemoveFactionCard>(id, owner);
     }},
    {T::RemoveCardFromHandAction,
     "RemoveCardFromHandAction",
     6,
     {MoveEcho::Server, 4, {ToFactionCard(MovePlace::AfterHead), ToRoundEffect(5)}},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), hand = r.PlayerName(3);
         if (hand != r.sender() && (!MayTouchOtherSide(r, 3, hand) || !InHand(r, 2, hand, id)))
             return nullptr;
         return r.ok() ? std::make_shared<RemoveCardFromHandAction>(id, hand) : nullptr;
     }},
    {T::SpawnFactionCardAction,
     "SpawnFactionCardAction",
     5,
     {MoveEcho::Server, 4, {ToFactionCard()}},
     [](MoveReader& r) -> ActionPtr {
         std::string id = r.Text(2), owner = r.PlayerName(3);
         if (!InCatalogue(r, 2, id) || !MayTouchOtherSide(r, 3, owner)) return nullptr;
         return std::make_shared<SpawnFactionCardAction>(id, owner);
     }},
};

std::span<const MoveType> FactionFlowMoveTypes() {
    return kMoveTypes;
}

void RegisterFactionFlowFactories() {
    FactionCardServices& cards = FactionCardServices::Get();
    cards.insertFactionCardRequest = [](const std::string& id, bool fromOpponentHand) {
        return std::make_shared<InsertFactionCardRequest>(id, fromOpponentHand);
    };
    cards.removeFactionCardRequest = [](const std::string& id, const std::string& owner) {
        return std::make_shared<RemoveFactionCardRequest>(id, owner);
    };
    cards.checkMoveLECRequest = [] { return std::make_shared<CheckForMoveTriggeredLECRequest>(); };

    TurnGraphServices& graph = TurnGraphServices::Get();
    graph.factionPlay = [] { return std::make_shared<FactPlayAction>(); };
    graph.factionDrawRequest = [](const std::string& deckOwner, const std::string& handOwner) {
        return std::make_shared<FactDrawRequest>(deckOwner, handOwner);
    };
    graph.checkMoveLECRequest = cards.checkMoveLECRequest;
    graph.checkDrawLECRequest = [](CommunityCard* drawn) {
        return std::make_shared<CheckForDrawTriggeredLECRequest>(drawn);
    };
}
