#pragma once
// The choices a card script asks of the local player: a community card among given ones, a card
// of the afterlife, a row, a faction card of a hand. They send nothing; the player's input writes
// the answer where the script reads it, and the script ends the choice with FinishSelection.

#include <string>
#include <vector>

#include "src/match/KyXAction.h"

class CommunityCard;
class FactionCard;

class CommSelectAction : public KyXAction {
  public:
    CommSelectAction(std::vector<CommunityCard*> possiblePicks, std::string buttonText, bool skippable);
    std::vector<CommunityCard*> possiblePicks;
    std::string buttonText;
    bool selectionFinished = false;

    // The answer is the board's selectedCard; the choice leaves on its next tick.
    void FinishSelection() { selectionFinished = true; }
    void CustomUpdate() override;
    void RemoveActionFromList() override;
    bool IsCommSelectAction() const override { return true; }
    std::string TypeName() const override { return "CommSelectAction"; }
};

class CommSelectAfterlife : public KyXAction {
  public:
    explicit CommSelectAfterlife(std::string buttonText, std::vector<CommunityCard*> excluded = {});
    CommunityCard* selectedCard = nullptr;
    std::string buttonText;
    // Afterlife cards this choice does not offer; they stay where they lie.
    std::vector<CommunityCard*> excluded;

    // The afterlife cards on offer, in afterlife order.
    std::vector<CommunityCard*> Offered() const;
    // Set by the afterlife viewer's choice button; a card not on offer is ignored.
    void Select(CommunityCard* card);
    void FinishSelection();
    void CustomUpdate() override;
    std::string TypeName() const override { return "CommSelectAfterlife"; }
};

class SelectRow : public KyXAction {
  public:
    // Every row is clamped to 1..5.
    explicit SelectRow(std::vector<int> rowsToPick);
    std::vector<int> rowsToPick;
    int pickedRow = -1;

    // A row button's press; clamped to 1..5.
    void Select(int rowSelected);
    void FinishSelection();
    void CustomUpdate() override;
    std::string TypeName() const override { return "SelectRow"; }
};

class SelectFromHand : public KyXAction {
  public:
    SelectFromHand(std::string handOwner, std::vector<std::string> pickableIDs, std::string buttonText);
    FactionCard* selectedCard = nullptr;
    std::string buttonText;
    std::string handOwner;
    std::vector<std::string> IDsOfPickableCards;

    // The hand view's card button: the last card of the named hand with that id; another id
    // leaves the earlier answer.
    void SelectCard(const std::string& IDofCardPicked);
    void FinishSelection();
    void CustomUpdate() override;
    std::string TypeName() const override { return "SelectFromHand"; }
};
