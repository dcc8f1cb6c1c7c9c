#pragma once
// The two hand-made moves a community card's drop completes: the turn's starting-card pick and
// a movement consequence. The drop (CommunityCard) lives with the board; the actions that send
// the strings derive from these and live with the other move actions.

#include <string>
#include <vector>

#include "src/match/KyXAction.h"

class CommunityCard;

// The starting-card pick: one card of possibleDrags goes to the row of its starting position.
class CommDragBase : public KyXAction {
  public:
    std::vector<CommunityCard*> possibleDrags;

    bool IsDragAction() const override { return true; }
    bool IsCommDrag() const override { return true; }
    bool IsDragAndCanDrag(const CommunityCard* card) const override;
    std::string TypeName() const override { return "CommDrag"; }

    // The move string of the pick of card into row (0, 1 or 2, local numbering).
    virtual std::string PickString(const CommunityCard& card, int row) const = 0;
    // The picked card has been placed and its string sent.
    virtual void AddActionsAndRemove(CommunityCard* picked) = 0;
    // Logs what the local player may pick: each card where it lies and the row it goes to.
    void LogOffer() const;
};

// Moving cards of possibleDrags by rows (either way with ambivalentMovement, all in one drop with
// oneCardOnly) or, when assymmetrical, to one of possiblePositions.
class CommDragConsequenceBase : public KyXAction {
  public:
    std::vector<CommunityCard*> possibleDrags;
    int totalMovements = 0;
    int remainingMovements = 0;
    bool assymmetrical = false;
    bool positiveMovs = false;
    std::vector<int> possiblePositions;
    bool ambivalentMovement = false;
    bool oneCardOnly = false;
    bool moveFinished = false;

    bool IsDragAction() const override { return true; }
    bool IsDragAndCanDrag(const CommunityCard* card) const override;
    std::string TypeName() const override { return "CommDragConsequence"; }

    // Sends the move of card to newRow and makes it on this board at once.
    virtual void SendMovement(CommunityCard* card, int newRow) = 0;
    void FinishMove() { moveFinished = true; }
    // Every card of possibleDrags is offered: selectable and lifted; on the local turn the offer
    // is logged, each card with the farthest row it may reach.
    void ShowPossibleMoves();
};
