#pragma once
// Community card moves and draws: the two local choices that end in a sent move (CommDrag,
// CommDragConsequence), the requests that send a draw or a place-on-top and wait for their
// echo, and the executions both clients run from the relayed string (the other player's
// animated moves, the draws, the place-on-top).

#include <span>
#include <string>
#include <vector>

#include "src/match/CommDragSteps.h"
#include "src/match/KyXAction.h"
#include "src/match/MatchTypes.h"
#include "src/match/ServerEchoes.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> MoveAndDrawMoveTypes();

class CommunityCard;

// A card moved by a move the player did not drag: lifted (the dragged size, the lift sound), then
// set down again (the normal size, the sit sound).
void LiftCard(CommunityCard* card);
void SetCardDown(CommunityCard* card);

// A timed step whose table is keyed by the count before each tick's decrement: the first tick
// starts it (Start), every later tick runs Step(count) and then lowers the count; Step answers
// true when the action has left its list.
class CountdownAction : public KyXAction {
  public:
    void CustomUpdate() override;

  protected:
    virtual void Start() = 0;
    virtual bool Step(int count) = 0;
};

class CommDrag : public CommDragBase {
  public:
    explicit CommDrag(std::vector<CommunityCard*> drags);
    // Cards offered for a pick or a movement over the whole match, for the statistics.
    static inline int TotalCardMovementsP1 = 0;

    void CustomUpdate() override;
    std::string PickString(const CommunityCard& card, int row) const override;
    void AddActionsAndRemove(CommunityCard* picked) override;
};

class CommDragConsequence : public CommDragConsequenceBase {
  public:
    // Moves by rows: movements > 0 towards row 0.
    CommDragConsequence(std::vector<CommunityCard*> drags, int movements, bool ambivalent, bool oneCardOnly,
                        bool skippable);
    // Moves to one of the given rows.
    CommDragConsequence(std::vector<CommunityCard*> drags, std::vector<int> positions, bool skippable);

    void CustomUpdate() override;
    void SendMovement(CommunityCard* card, int newRow) override;
    // A move string is still waiting for its echo.
    bool WaitingForEcho() const;

  private:
    void GiveUp();
    std::vector<ServerEchoes::Ticket> tickets_;
};

// The other player's move of a card by a number of rows (the target row in a replay), lifted,
// moved 55 ticks later and set down 30 ticks after that.
class OtherPlayerMovedCard : public CountdownAction {
  public:
    OtherPlayerMovedCard(std::string id, int movement, EffectMode effectMode, bool recorderLEC,
                         int recorderLECPos);
    CommunityCard* selectedCard = nullptr;
    int movement = 0;
    std::string cardID;
    EffectMode effectMode = EffectMode::Normal;
    bool recorderLEC = false;
    int recorderLECPos = 0;
    std::string TypeName() const override { return "OtherPlayerMovedCard"; }

  protected:
    void Start() override;
    bool Step(int count) override;
};

// The other player's move of a card from the staging row to a row of this board.
class OtherPlayerMovedFromPlateau : public CountdownAction {
  public:
    OtherPlayerMovedFromPlateau(std::string id, int newPosition);
    CommunityCard* selectedCard = nullptr;
    int newPosition = -1;
    std::string cardID;
    std::string TypeName() const override { return "OtherPlayerMovedFromPlateau"; }

  protected:
    void Start() override;
    bool Step(int count) override;
};

class CommDrawRequestAction : public KyXRequest {
  public:
    // A draw into a row (clamped to 0..6).
    CommDrawRequestAction(int row, std::string cardID);
    // A draw to the staging row, face up or down for each side.
    CommDrawRequestAction(bool senderVisib, bool receiverVisib, std::string cardID);
    int rowToAddCard = 3;
    bool drawToPlateau = false;
    bool senderVisib = false;
    bool receiverVisib = false;
    std::string cardToDrawID;
    std::string TypeName() const override { return "CommDrawRequestAction"; }

  protected:
    std::string BuildWireString() override;
};

class CommDrawAction : public CountdownAction {
  public:
    // A draw to the staging row.
    CommDrawAction(bool visibility, std::string cardID);
    // A draw into a row (clamped to 0..6).
    CommDrawAction(int row, std::string cardID);
    // A draw of the other player's turn, with its draw-phase counters.
    CommDrawAction(int drawPhase, int phaseDraws, int row, std::string cardID);
    CommunityCard* cardDraw = nullptr;
    int rowToAddCard = 3;
    bool drawToPlateau = false;
    bool visibility = true;
    std::string cardToDrawID;
    int phaseDraws = 0;
    int drawPhase = 0;
    std::string TypeName() const override { return "CommDrawAction"; }

  protected:
    void Start() override;
    bool Step(int count) override;

  private:
    bool hasPhaseCounters_ = false;
};

// A draw made for a lasting-effect card: the card is shown at the row without joining it.
class CommDrawActionInRowEffect : public CountdownAction {
  public:
    explicit CommDrawActionInRowEffect(int row);
    CommunityCard* cardDraw = nullptr;
    int rowNumber = 0;
    std::string TypeName() const override { return "CommDrawActionInRowEffect"; }

  protected:
    void Start() override;
    bool Step(int count) override;
};

class CommPlaceOnTopDeck : public CountdownAction {
  public:
    explicit CommPlaceOnTopDeck(std::string cardID);
    CommunityCard* cardToPlace = nullptr;
    std::string cardToPlaceID;
    std::string TypeName() const override { return "CommPlaceOnTopDeck"; }

  protected:
    void Start() override;
    bool Step(int count) override;
};

class CommPlaceOnTopDeckRequest : public KyXAction {
  public:
    explicit CommPlaceOnTopDeckRequest(std::string cardID);
    std::string cardID;
    void CustomUpdate() override;
    std::string TypeName() const override { return "CommPlaceOnTopDeckRequest"; }

  private:
    ServerEchoes::Ticket ticket_ = 0;
};
