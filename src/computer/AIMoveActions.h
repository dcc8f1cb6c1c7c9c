#pragma once
// The steps that carry the computer's decisions onto the board. The starting card and the
// movements leave as requests through the server's relay and come back as moves like a
// player's; the faction play and the card scripts' own moves run on this client, the only one
// of a match against the computer.

#include <string>

#include "src/match/KyXAction.h"

class CommunityCard;

// The dispatcher's constructors of the computer's moves and the turn graph's computer steps.
void RegisterComputerPlayer();

class AIMovedCardRequest : public KyXRequest {
  public:
    AIMovedCardRequest(CommunityCard* card, int newRow) : card(card), newRow(newRow) {}
    CommunityCard* card = nullptr;
    int newRow = 0;  // this client's numbering
    std::string TypeName() const override { return "AIMovedCardRequest"; }

  protected:
    std::string BuildWireString() override;
    bool ShouldSend() override { return card != nullptr; }
};

// The echo of a computer move: lifted, moved on its 36th tick, set down on its 66th.
class AutoMoveCardToRow : public KyXAction {
  public:
    AutoMoveCardToRow(std::string cardID, int newRow) : newRow(newRow), cardID(std::move(cardID)) {}
    CommunityCard* selectedCard = nullptr;
    int newRow = 0;
    std::string cardID;
    void CustomUpdate() override;
    std::string TypeName() const override { return "AutoMoveCardToRow"; }
};

// A card script's move of the computer that goes through the server.
class AINewCommMoveRequest : public KyXRequest {
  public:
    AINewCommMoveRequest(CommunityCard* card, int score, int movement)
        : selectedCard(card), score(score), movement(movement) {}
    CommunityCard* selectedCard = nullptr;
    int score = 0;
    int movement = 0;  // rows, positive towards row 6
    std::string TypeName() const override { return "AINewCommMoveRequest"; }

  protected:
    std::string BuildWireString() override;
    bool ShouldSend() override { return selectedCard != nullptr; }
};

// An animated move of one card by a number of rows from wherever it then stands, on the
// computer player's shared clock: lifted, moved on its 51st tick, set down on its 111th.
class AINewCommMove : public KyXAction {
  public:
    AINewCommMove(CommunityCard* card, int score, int movement)
        : selectedCard(card), score(score), movement(movement) {}
    CommunityCard* selectedCard = nullptr;
    int score = 0;
    int movement = 0;
    // The computer's moves over the match, for the statistics.
    static inline int TotalCardMovementsP2 = 0;
    void CustomUpdate() override;
    std::string TypeName() const override { return "AINewCommMove"; }

  private:
    void End();
};

// The computer's faction play: the card of its hand it rates best.
class AIPlaysFactionCardAction : public KyXAction {
  public:
    void CustomUpdate() override;
    std::string TypeName() const override { return "AIPlaysFactionCardAction"; }
};
