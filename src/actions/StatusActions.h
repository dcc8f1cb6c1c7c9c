#pragma once
// Status, value and colour changes of community cards in step on both clients: freeze, protect,
// add to a value, set a value, change a colour, add points to or set the values of a list of
// cards, and light the draw icons of the neutral row. Each request sends one string; each action
// is built by the dispatcher from the relayed string and changes the card's statuses at a fixed
// tick of its count.

#include <span>
#include <string>
#include <vector>

#include "src/actions/BoardActionSupport.h"
#include "src/match/MatchTypes.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> StatusMoveTypes();

class CommunityCard;
class FactionCard;

// Installs the turn graph's active-draws request.
void RegisterStatusActionFactories();

// ---- requests

// A change of one card caused by a faction card (none: "null" on the wire).
class CardChangeRequest : public KyXRequest {
  public:
    CardChangeRequest(CommunityCard* card, FactionCard* father);
    std::string cardToAffectID;
    std::string fatherCardID;
    std::string fatherCardOwner;
};

class CommFreezeRequest : public CardChangeRequest {
  public:
    using CardChangeRequest::CardChangeRequest;
    std::string TypeName() const override { return "CommFreezeRequest"; }

  protected:
    std::string BuildWireString() override;
};

class CommProtectRequest : public CardChangeRequest {
  public:
    using CardChangeRequest::CardChangeRequest;
    std::string TypeName() const override { return "CommProtectRequest"; }

  protected:
    std::string BuildWireString() override;
};

// Only for a faction card's own list.
class CommValueAddRequest : public CardChangeRequest {
  public:
    CommValueAddRequest(CommunityCard* card, FactionCard* father, int value);
    int valueToAdd = 0;
    std::string TypeName() const override { return "CommValueAddRequest"; }

  protected:
    std::string BuildWireString() override;
};

class CommValueChangeRequest : public CardChangeRequest {
  public:
    CommValueChangeRequest(CommunityCard* card, FactionCard* father, int value);
    int newValue = 0;
    std::string TypeName() const override { return "CommValueChangeRequest"; }

  protected:
    std::string BuildWireString() override;
};

class ChangeColorRequest : public CardChangeRequest {
  public:
    ChangeColorRequest(CardColors color, CommunityCard* card, FactionCard* father);
    CardColors newColor = CardColors::blue;
    std::string TypeName() const override { return "ChangeColorRequest"; }

  protected:
    std::string BuildWireString() override;
};

// One number applied to a list of cards (the points added, or the new value).
class CardListChangeRequest : public KyXRequest {
  public:
    CardListChangeRequest(const std::vector<CommunityCard*>& cards, int number, FactionCard* father);
    std::vector<std::string> listOfCards;
    int number = 0;
    std::string fatherCardID;
    std::string fatherCardOwner;
};

class AddPointsToListRequest : public CardListChangeRequest {
  public:
    using CardListChangeRequest::CardListChangeRequest;
    std::string TypeName() const override { return "AddPointsToListRequest"; }

  protected:
    std::string BuildWireString() override;
};

class ChangeValuesToListRequest : public CardListChangeRequest {
  public:
    using CardListChangeRequest::CardListChangeRequest;
    std::string TypeName() const override { return "ChangeValuesToListRequest"; }

  protected:
    std::string BuildWireString() override;
};

// Sends only when a card of the neutral row has its draw icons off.
class AddActiveDrawsStatusRequest : public KyXRequest {
  public:
    std::string TypeName() const override { return "AddActiveDrawsStatusRequest"; }

  protected:
    bool ShouldSend() override;
    std::string BuildWireString() override;
};

// ---- actions

// Freeze or protect: the status is added at 21, the action leaves at 1 (30 ticks).
class CardMarkAction : public CountedBoardAction {
  public:
    CardMarkAction(std::string id, std::string fatherID, std::string fatherOwner);
    std::string cardID;
    std::string fatherCardID;
    std::string fatherCardOwner;
    CommunityCard* cardToAffect = nullptr;
    FactionCard* fatherCard = nullptr;

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
    virtual void AddStatus() = 0;
    virtual BoardRecord::Kind RecordKind() const = 0;
};

class CommFreezeAction : public CardMarkAction {
  public:
    CommFreezeAction(std::string id, std::string fatherID, std::string fatherOwner);
    std::string TypeName() const override { return "CommFreezeAction"; }

  protected:
    void AddStatus() override;
    BoardRecord::Kind RecordKind() const override { return BoardRecord::Kind::CommFreeze; }
};

class CommProtectAction : public CardMarkAction {
  public:
    CommProtectAction(std::string id, std::string fatherID, std::string fatherOwner);
    std::string TypeName() const override { return "CommProtectAction"; }

  protected:
    void AddStatus() override;
    BoardRecord::Kind RecordKind() const override { return BoardRecord::Kind::CommProtect; }
};

// Add to or set a card's value: the value shows at 501, the card returns at 451 and the action
// leaves at 421 (131 ticks).
class CardValueAction : public AffectCommunityCardAction {
  public:
    CardValueAction(std::string id, std::string fatherID, std::string fatherOwner, int number);
    std::string cardID;
    std::string fatherCardID;
    std::string fatherCardOwner;
    int number = 0;
    FactionCard* fatherCard = nullptr;
    // The card is shown big while it changes (the replay sets it).
    bool showAction = false;

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
    virtual void AddStatus() = 0;
    virtual BoardRecord::Kind RecordKind() const = 0;
};

class CommValueAddAction : public CardValueAction {
  public:
    using CardValueAction::CardValueAction;
    std::string TypeName() const override { return "CommValueAddAction"; }

  protected:
    void AddStatus() override;
    BoardRecord::Kind RecordKind() const override { return BoardRecord::Kind::CommValueAdd; }
};

class CommValueChangeAction : public CardValueAction {
  public:
    using CardValueAction::CardValueAction;
    std::string TypeName() const override { return "CommValueChangeAction"; }

  protected:
    void AddStatus() override;
    BoardRecord::Kind RecordKind() const override { return BoardRecord::Kind::CommValueChange; }
};

// Dust at 507, the new colour at 501, recorded and gone at 481 (30 ticks).
class ChangeColorAction : public CountedBoardAction {
  public:
    ChangeColorAction(std::string id, std::string fatherID, std::string fatherOwner, CardColors color);
    std::string cardID;
    std::string fatherCardID;
    std::string fatherCardOwner;
    CardColors newColor;
    CommunityCard* cardToAffect = nullptr;
    FactionCard* fatherCard = nullptr;
    std::string TypeName() const override { return "ChangeColorAction"; }

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
};

// Every card of the list changes at 16; the action leaves at 0 (26 ticks).
class CardListValueAction : public CountedBoardAction {
  public:
    CardListValueAction(std::vector<std::string> ids, int number, std::string fatherID,
                        std::string fatherOwner);
    std::vector<std::string> listOfIDs;
    std::vector<CommunityCard*> listOfCards;
    int number = 0;
    std::string fatherCardID;
    std::string fatherCardOwner;
    FactionCard* fatherCard = nullptr;

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
    virtual void AddStatus(CommunityCard& card) = 0;
    virtual BoardRecord::Kind RecordKind() const = 0;
};

class AddPointsToListAction : public CardListValueAction {
  public:
    using CardListValueAction::CardListValueAction;
    std::string TypeName() const override { return "AddPointsToListAction"; }

  protected:
    void AddStatus(CommunityCard& card) override;
    BoardRecord::Kind RecordKind() const override { return BoardRecord::Kind::CommValueAdd; }
};

class ChangeValuesToListAction : public CardListValueAction {
  public:
    using CardListValueAction::CardListValueAction;
    std::string TypeName() const override { return "ChangeValuesToListAction"; }

  protected:
    void AddStatus(CommunityCard& card) override;
    BoardRecord::Kind RecordKind() const override { return BoardRecord::Kind::CommValueChange; }
};

// Lights the draw icons of the neutral row's cards at 6; leaves at 1 (8 ticks).
class AddActiveDrawsStatusAction : public CountedBoardAction {
  public:
    AddActiveDrawsStatusAction();
    std::string TypeName() const override { return "AddActiveDrawsStatusAction"; }

  protected:
    bool Begin() override { return true; }
    bool Step(int ticksLeft) override;
};
