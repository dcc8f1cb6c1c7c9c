#pragma once
// Faction cards through a match: drawing from a deck into a hand, the turn's faction-play step,
// the play on the player's own client and its playback on the other, the end of a card's play,
// discarding from a hand and spawning a copy. Requests send one move string and wait for its
// echo; the actions run on both clients from the relayed string.

#include <span>
#include <string>

#include "src/actions/MoveAndDrawActions.h"
#include "src/match/KyXAction.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> FactionFlowMoveTypes();

class FactionCard;

// Installs the requests the card base and the turn graph queue.
void RegisterFactionFlowFactories();

class FactDrawRequest : public KyXRequest {
  public:
    FactDrawRequest(std::string deckOwner, std::string handOwner)
        : deckOwner(std::move(deckOwner)), handOwner(std::move(handOwner)) {}
    std::string deckOwner, handOwner;
    void CustomUpdate() override;
    std::string TypeName() const override { return "FactDrawRequest"; }

  protected:
    std::string BuildWireString() override;
};

// 110 ticks into the local hand (a short show of the card), 30 into the opponent's.
class FactDrawAction : public CountdownAction {
  public:
    FactDrawAction(std::string deckOwner, std::string handOwner);
    std::string deckOwner, handOwner;
    FactionCard* cardDrawn = nullptr;
    std::string TypeName() const override { return "FactDrawAction"; }

  protected:
    void Start() override;
    bool Step(int count) override;
};

// The turn's faction-play step: holds the match queue until a card is played from the hand. The
// player may pass with the skip button; a hand without a card that may be played now passes.
class FactPlayAction : public KyXAction {
  public:
    FactPlayAction();
    bool IsFactPlayAction() const override { return true; }
    void CustomUpdate() override;
    std::string TypeName() const override { return "FactPlayAction"; }
};

class InsertFactionCardRequest : public KyXRequest {
  public:
    InsertFactionCardRequest(std::string cardID, bool fromOpponentHand);
    std::string factioncardID;
    std::string handOwnerPlayerName;
    std::string TypeName() const override { return "InsertFactionCardRequest"; }

  protected:
    std::string BuildWireString() override;
};

// The play on the client of the player who played: out of the hand into the discard, announced,
// and after 185 ticks the first pending card's script may run.
class InsertFactionCardAction : public KyXAction {
  public:
    InsertFactionCardAction(std::string cardID, bool fromOpponentHand, std::string recordCurrentCardOwner);
    std::string factionCardID;
    bool insertFromOpponentHand = false;
    std::string recordCurrentCardOwner;
    std::string cardOwner;
    FactionCard* factionCard = nullptr;
    void CustomUpdate() override;
    std::string TypeName() const override { return "InsertFactionCardAction"; }
};

// The other client's playback of the opponent's play; at its end the placeholder runs the
// opponent's echoed card actions.
class OpponentPlayedFactionCard : public CountdownAction {
  public:
    OpponentPlayedFactionCard(std::string cardID, bool playedFromLocalHand);
    std::string factionCardID;
    bool playedFromLocalHand = false;
    std::string TypeName() const override { return "OpponentPlayedFactionCard"; }

  protected:
    void Start() override;
    bool Step(int count) override;
};

class RemoveFactionCardRequest : public KyXRequest {
  public:
    RemoveFactionCardRequest(std::string cardID, std::string cardOwner)
        : cardID(std::move(cardID)), cardOwner(std::move(cardOwner)) {}
    std::string cardID, cardOwner;
    void CustomUpdate() override;
    std::string TypeName() const override { return "RemoveFactionCardRequest"; }

  protected:
    std::string BuildWireString() override;
};

// The end of a card's play on both clients: the card leaves the pending queue (the placeholder
// goes inactive on the other client).
class RemoveFactionCard : public KyXAction {
  public:
    RemoveFactionCard(std::string cardID, std::string cardOwner)
        : cardID(std::move(cardID)), cardOwner(std::move(cardOwner)) {}
    std::string cardID, cardOwner;
    void CustomUpdate() override;
    std::string TypeName() const override { return "RemoveFactionCard"; }
};

class RemoveCardFromHandRequest : public KyXRequest {
  public:
    RemoveCardFromHandRequest(std::string cardID, std::string handOwner)
        : cardID(std::move(cardID)), handOwner(std::move(handOwner)) {}
    std::string cardID, handOwner;
    std::string TypeName() const override { return "RemoveCardFromHandRequest"; }

  protected:
    std::string BuildWireString() override;
};

class RemoveCardFromHandAction : public KyXAction {
  public:
    RemoveCardFromHandAction(std::string cardID, std::string handOwner)
        : cardID(std::move(cardID)), handOwner(std::move(handOwner)) {}
    std::string cardID, handOwner;
    FactionCard* cardToRemove = nullptr;
    void CustomUpdate() override;
    std::string TypeName() const override { return "RemoveCardFromHandAction"; }
};

class SpawnFactionCardRequest : public KyXRequest {
  public:
    // A copy's id names the card it copies: the id is cut to its first eight characters.
    SpawnFactionCardRequest(std::string cardID, std::string ownerName);
    std::string cardID, ownerName;
    std::string TypeName() const override { return "SpawnFactionCardRequest"; }

  protected:
    std::string BuildWireString() override;
};

// A new copy of a catalogue card on top of the owner's deck, drawn into the owner's hand.
class SpawnFactionCardAction : public CountdownAction {
  public:
    SpawnFactionCardAction(std::string cardID, std::string ownerName);
    std::string cardID, ownerName;
    FactionCard* spawnedCopy = nullptr;
    std::string TypeName() const override { return "SpawnFactionCardAction"; }

  protected:
    void Start() override;
    bool Step(int count) override;
};

// Asks both clients to let the lasting effects react to the moves; sends only when a placed
// lasting-effect card reacts to moves.
class CheckForMoveTriggeredLECRequest : public KyXRequest {
  public:
    std::string TypeName() const override { return "CheckForMoveTriggeredLECRequest"; }

  protected:
    bool ShouldSend() override;
    std::string BuildWireString() override;
};
