/*
 * Plays out the computer's card moves on the board and queues its faction card. AIPlayerNew makes
 * the choices, the requests put a card with its row or shift on the wire, and the registered
 * factories turn incoming moves back into actions. An action does its setup on the first
 * CustomUpdate; the two card moves then count ticks to shift the card and set it down before
 * leaving the list. AINewCommMove actions share one clock that each restarts at 150, so two of
 * them must not overlap.
 */
#include "src/computer/AIMoveActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveEncoders.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/MatchHub.h"
#include "src/match/TurnGraphServices.h"
#include "src/computer/AIPlayerNew.h"

namespace {

CardHooks& Hooks() {
    return CardHooks::Get();
}

void MoveNow(CommunityCard* card, int row) {
    CardManager* board = CardManager::instance;
    // AutoMoveCardToRow still gets here with a null card when its ID lookup failed; the move step
    // then does nothing and the countdown goes on.
    if (!card || !board) return;
    card->speed = 0.2f;
    board->MoveCard(card, row);
}

// Returns a reference, so resets and decrements land in the AI player's own counter. Without an AI
// player the function's static int takes its place and keeps its value between ticks in the same
// way.
int& SharedClock() {
    static int detached = 0;
    return AIPlayerNew::instance ? AIPlayerNew::instance->counter : detached;
}

}  // namespace

// ---- Requests

std::string AIMovedCardRequest::BuildWireString() {
    // Built with the local player's name, while the request below uses the opponent's. The card is
    // read unchecked here, which relies on ShouldSend refusing a null one.
    return MoveWire::AIMovedCard(HubLocalName(), card->cardID, newRow, origin, originREList);
}

std::string AINewCommMoveRequest::BuildWireString() {
    return MoveWire::AINewCommMove(HubOpponentName(), selectedCard->cardID, score, movement, origin);
}

// ---- AutoMoveCardToRow

void AutoMoveCardToRow::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        CardManager* board = CardManager::instance;
        // The lookup waits for the first tick instead of happening when the move is decoded, so it
        // sees the board as it stands once the action starts.
        selectedCard = board ? board->GetCommunityCardFromID(cardID) : nullptr;
        if (!selectedCard) kyx::Debug::LogError("AutoMoveCardToRow: no card " + cardID + " on this board");
        processTicks = 80;
        LiftCard(selectedCard);
        Hooks().RecordCountedCommMove(cardID, newRow, false);
        if (RoundEffectManager* table = RoundEffectManager::instance)
            table->NoteAutomaticMove(selectedCard, newRow);
        return;
    }
    // The value before the decrement is compared: the second tick sees 80, the 36th sees 46, and
    // the 82nd sees 0 and ends the action.
    const int count = processTicks--;
    if (count == 46) {
        MoveNow(selectedCard, newRow);
    } else if (count == 16) {
        SetCardDown(selectedCard);
    } else if (count <= 0) {
        RemoveActionFromList();
    }
}

// ---- AINewCommMove

void AINewCommMove::CustomUpdate() {
    CardManager* board = CardManager::instance;
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        // Without a board or card this is -1, which also fails the test for the neutral row below.
        const int from = board && selectedCard ? board->GetCurrentPosition(selectedCard) : -1;
        FactionManager* fm = FactionManager::instance;
        FactionCard* playing = fm ? fm->FirstPending() : nullptr;
        // A card taken out of the neutral row by a card script brings its community draws.
        if (origin == ActionOrigins::faction && from == 3 && playing)
            for (int i = 0; i < selectedCard->properties.communityDraws; ++i)
                playing->actions.push_back(std::make_shared<CommDrawAction>(3, "null"));
        ++TotalCardMovementsP2;
        SharedClock() = 150;
        LiftCard(selectedCard);
        if (selectedCard) Hooks().RecordCountedCommMove(selectedCard->cardID, from + movement, false);
        if (RoundEffectManager* table = RoundEffectManager::instance)
            table->NoteAutomaticMove(selectedCard, from + movement);
        return;
    }
    int& clock = SharedClock();
    --clock;
    if (clock == 100 && board && selectedCard) {
        // The position is read again instead of reusing the one from the first tick, because the
        // card may have been moved since. From row 5 a movement of 3 gives 8, which the clamp
        // turns into row 6.
        MoveNow(selectedCard, std::clamp(board->GetCurrentPosition(selectedCard) + movement, 0, 6));
    } else if (clock == 40) {
        SetCardDown(selectedCard);
    } else if (clock < 0) {
        End();
    }
}

void AINewCommMove::End() {
    const bool fromCard = origin == ActionOrigins::faction;
    GameManager* gm = GameManager::instance;
    auto& makeCheck = TurnGraphServices::Get().checkMoveLECRequest;
    // Everything needed afterwards is already in locals or belongs to the services, so no member
    // is touched once the action has left the list.
    RemoveActionFromList();
    // A card script's move may wake a lasting effect of the row it reached.
    if (fromCard && gm && makeCheck)
        if (ActionPtr check = makeCheck())
            gm->pendingActions.insert(gm->pendingActions.begin(), std::move(check));
}

// ---- AIPlaysFactionCardAction

void AIPlaysFactionCardAction::CustomUpdate() {
    if (inProcess) return;
    inProcess = true;
    AssignOrigin();
    GameManager* gm = GameManager::instance;
    FactionManager* fm = FactionManager::instance;
    AIPlayerNew* ai = AIPlayerNew::instance;
    float value = 0;
    // Only a card that passes ComputerCanPlay comes back. The rating itself is not used here, and
    // with nothing playable the action just removes itself.
    FactionCard* card = ai && fm ? ai->GetBestFactionInHand(value) : nullptr;
    if (card) ai->factionPlays.push_back(card->cardID);
    if (card && card->place == Place::row) {
        card->currentOwner = HubOpponentName();
        card->transform().SetPosition(fm->factionDiscardPositions[1]);
        fm->AlignHands();
        // The cast relies on ComputerCanPlay, which lets a row card through only if it is a
        // LastingEffectBase with a chosen row of 0 or more.
        card->IAPlaceCard(static_cast<LastingEffectBase*>(card)->bestRowForAIPlay);
    } else if (card && card->place == Place::board && gm) {
        fm->pendingFactionCards.push_back(card);
        auto announcement = std::make_shared<OpponentPlayedFactionCard>(card->cardID, false);
        // Index 1 keeps the entry at the front in its place. With an empty queue the minimum is 0,
        // so the iterator never passes the end.
        gm->pendingActions.insert(gm->pendingActions.begin() + std::min<size_t>(1, gm->pendingActions.size()),
                                  std::move(announcement));
        MoveDispatcher::Hooks().IncrementMatchStat(MoveDispatcherHooks::Stat::FactPlays, HubOpponentName());
    }
    RemoveActionFromList();
}

// ---- Registration

void RegisterComputerPlayer() {
    using T = WireType;
    MoveDispatcher::RegisterFactory(T::AIMovedCardAction, [](MoveReader& r) -> ActionPtr {
        std::string id = r.Text(2);
        int row = r.Row(3, false);
        return r.ok() ? std::make_shared<AutoMoveCardToRow>(std::move(id), row) : nullptr;
    });
    MoveDispatcher::RegisterFactory(T::AINewCommMove, [](MoveReader& r) -> ActionPtr {
        std::string id = r.Text(2);
        int score = r.Int(3);
        int movement = r.Int(4);
        // Must precede the lookup: a malformed message would otherwise be reported as a missing
        // card. Unlike the factory above, this one resolves the card while decoding and yields no
        // action if it is absent.
        if (!r.ok()) return nullptr;
        CardManager* board = CardManager::instance;
        CommunityCard* card = board ? board->GetCommunityCardFromID(id) : nullptr;
        if (!card) {
            kyx::Debug::LogError("AINewCommMove: no card " + id + " on this board");
            return nullptr;
        }
        return std::make_shared<AINewCommMove>(card, score, movement);
    });

    TurnGraphServices& graph = TurnGraphServices::Get();
    // These hooks look up the AI player when they are called, not when they are registered, so
    // registration may come before the player exists.
    graph.aiChooseStartingPlayer = [] {
        if (AIPlayerNew::instance) AIPlayerNew::instance->SelectStartingPlayer();
    };
    graph.aiChooseStartingCard = [] {
        if (AIPlayerNew::instance) AIPlayerNew::instance->SelectStartingCard();
    };
    graph.aiMakeMovements = [](CardColors color, int movements) {
        GameManager* gm = GameManager::instance;
        if (AIPlayerNew::instance && gm && gm->turnControl)
            AIPlayerNew::instance->DoMovementsOfColor(color, movements, gm->turnControl->startingCard);
    };
    graph.aiFactionPlay = [] { return std::make_shared<AIPlaysFactionCardAction>(); };
}
