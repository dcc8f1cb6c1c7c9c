#pragma once
// The life of a round-effect card over the wire: laid on the table, booked for later moments,
// released from one moment, destroyed, revealed; the turn graphs' change of the round-effect
// moment; and the draw of a faction card of a given rarity for the opponent. Requests send one
// move string and wait for its echo; the actions run on both clients from the relayed string.

#include <span>
#include <string>

#include "src/match/KyXAction.h"
#include "src/match/RoundEffectManager.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> RoundEffectMoveTypes();

class FactionCard;

// Installs the turn graph's mode change.
void RegisterRoundEffectFactories();

class AddRoundEffectRequest : public KyXRequest {
  public:
    explicit AddRoundEffectRequest(const FactionCard& card);
    std::string roundEffectCardID, originalOwner, currentOwner;
    Face face = Face::up;
    std::string TypeName() const override { return "AddRoundEffectRequest"; }

  protected:
    std::string BuildWireString() override;
};

// 21 ticks: on the table at once, then it glides there from in front of the camera.
class AddRoundEffectAction : public AnimatedAction {
  public:
    AddRoundEffectAction(std::string originalOwner, std::string currentOwner, std::string cardID, Face face);
    std::string roundEffectCardID, originalOwner, currentOwner;
    FactionCard* card = nullptr;
    Face face = Face::up;
    std::string TypeName() const override { return "AddRoundEffectAction"; }

  protected:
    int Setup() override;
    void Step(int ticksLeft) override;
};

class AddRECToListRequest : public KyXRequest {
  public:
    AddRECToListRequest(const FactionCard& card, RoundEffectMode list, int round, bool addToAllFollowing);
    std::string cardID, cardOwner;
    RoundEffectMode list = RoundEffectMode::None;
    int round = 0;
    bool addToAllFollowing = false;
    std::string TypeName() const override { return "AddRECToListRequest"; }

  protected:
    std::string BuildWireString() override;
};

// Books the card into the pending lists of a moment: that round only, or every round from it to
// the round limit. A round past the limit books nothing (the game-end names take the game-end
// round too).
class AddRECToListAction : public KyXAction {
  public:
    AddRECToListAction(std::string cardID, std::string cardOwner, std::string listName, int round,
                       bool addToAllFollowing);
    std::string cardID, cardOwner, listName;
    int round = 0;
    FactionCard* card = nullptr;
    std::vector<RoundEffectManager::Cards*> listsToAddCard;
    void CustomUpdate() override;
    std::string TypeName() const override { return "AddRECToListAction"; }
};

// Sent at the end of a card's actions for one moment; the round travels clamped to 1..8.
class RemoveRECRequest : public KyXRequest {
  public:
    RemoveRECRequest(FactionCard& card, RoundEffectMode list, int round);
    FactionCard* cardToRemove = nullptr;
    std::string cardID, cardOwner;
    RoundEffectMode REModeList = RoundEffectMode::None;
    int roundNumber = 1;
    void RemoveActionFromList() override;
    std::string TypeName() const override { return "RemoveRECRequest"; }

  protected:
    std::string BuildWireString() override;
};

// Takes the named card out of the pending list of the named moment and round; it stays on the
// table. It runs from that card's own list of that moment and round.
class RemoveRECAction : public KyXAction {
  public:
    RemoveRECAction(FactionCard& card, RoundEffectMode list, int round);
    FactionCard* cardToRemove = nullptr;
    RoundEffectMode REModeList = RoundEffectMode::None;
    int round = 1;
    void CustomUpdate() override;
    void RemoveActionFromList() override;
    std::string TypeName() const override { return "RemoveRECAction"; }
};

class DestroyRECRequest : public KyXRequest {
  public:
    explicit DestroyRECRequest(const FactionCard& card);
    std::string cardID, currentOwner;
    std::string TypeName() const override { return "DestroyRECRequest"; }

  protected:
    std::string BuildWireString() override;
};

// 91 ticks: the card grows, dusts, goes to its owner's discard and leaves the table and every
// pending list; the statuses it fathered end.
class DestroyRECAction : public KyXAction {
  public:
    DestroyRECAction(std::string cardID, std::string currentOwner);
    std::string cardToRemoveID, cardToRemoveCurrentOwner;
    FactionCard* cardToRemove = nullptr;
    void CustomUpdate() override;
    std::string TypeName() const override { return "DestroyRECAction"; }

  private:
    void Destroy();
};

class RoundEffectRevealRequest : public KyXRequest {
  public:
    explicit RoundEffectRevealRequest(const FactionCard& card);
    std::string cardID, cardCurrentOwner;
    std::string TypeName() const override { return "RoundEffectRevealRequest"; }

  protected:
    std::string BuildWireString() override;
};

// 311 ticks: the cards above it step aside, it turns face up, is announced and goes on top.
class RoundEffectRevealAction : public KyXAction {
  public:
    RoundEffectRevealAction(std::string currentOwner, std::string cardID);
    std::string cardID, cardCurrentOwner;
    FactionCard* card = nullptr;
    std::vector<FactionCard*> cardsOnTopOfCard;
    bool announced = false;
    void CustomUpdate() override;
    std::string TypeName() const override { return "RoundEffectRevealAction"; }

  private:
    void Step(int ticksLeft);
    void MoveCardsOnTop();
};

class ChangeRoundEffectModeRequest : public KyXRequest {
  public:
    explicit ChangeRoundEffectModeRequest(RoundEffectMode mode) : modeToChangeTo(mode) {}
    RoundEffectMode modeToChangeTo = RoundEffectMode::None;
    std::string TypeName() const override { return "ChangeRoundEffectModeRequest"; }

  protected:
    std::string BuildWireString() override;
};

// Enters the moment on both clients (the moment's calls on the cards of the table), or only sets
// the mode for the moments without calls.
class ChangeRoundEffectModeAction : public KyXAction {
  public:
    explicit ChangeRoundEffectModeAction(RoundEffectMode mode) : modeToChangeTo(mode) {}
    RoundEffectMode modeToChangeTo = RoundEffectMode::None;
    void CustomUpdate() override;
    std::string TypeName() const override { return "ChangeRoundEffectModeAction"; }
};

class GetNextActionFactionCardRequest : public KyXRequest {
  public:
    GetNextActionFactionCardRequest(Rarities rarity, RoundEffectMode list)
        : factionCardRarity(rarity), reListMode(list) {}
    Rarities factionCardRarity = Rarities::action;
    RoundEffectMode reListMode = RoundEffectMode::None;
    std::string TypeName() const override { return "GetNextActionFactionCardRequest"; }

  protected:
    std::string BuildWireString() override;
};

// The sender's opponent draws a faction card: the first of that rarity from the top of the deck
// is moved to the top first (none: the top card is drawn).
class GetNextActionFactionCardAction : public KyXAction {
  public:
    GetNextActionFactionCardAction(Rarities rarity, RoundEffectMode list, bool fromOpponentDeck)
        : factionCardRarity(rarity), reListMode(list), getFromOppHand(fromOpponentDeck) {}
    Rarities factionCardRarity = Rarities::action;
    RoundEffectMode reListMode = RoundEffectMode::None;
    bool getFromOppHand = false;
    void CustomUpdate() override;
    std::string TypeName() const override { return "GetNextActionFactionCardAction"; }
};
