#pragma once
// Rearranging community cards with an animation on both clients: a shuffle into one row, an even
// deal into two rows, a swap of two board cards, a swap of a board card with one of the afterlife,
// and the duplicate of a card. The shuffle order is drawn once, on the sender's client, and
// travels in the string, so both clients deal the same order.

#include <span>
#include <string>
#include <vector>

#include "src/actions/BoardActionSupport.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> ShuffleSwapDupeMoveTypes();

namespace kyx {
class RandomSource;
}
class CommunityCard;

// The order both shuffle requests send: 100 passes, each taking every id out in turn and putting
// it back at a place drawn from its own index to the end.
void ShuffleCardIds(std::vector<std::string>& ids, kyx::RandomSource& random);

class CardShuffleRequest : public KyXRequest {
  public:
    CardShuffleRequest(std::vector<std::string> ids, int row);
    std::vector<std::string> shuffleList;
    int rowToPlaceCardsAfter = 0;
    std::string TypeName() const override { return "CardShuffleRequest"; }

  protected:
    std::string BuildWireString() override;
};

// Gathers the cards at the staging position, shuffles them face down and puts them all into one
// row at 25 (252 ticks).
class CardShuffleAction : public CountedBoardAction {
  public:
    CardShuffleAction(std::vector<std::string> ids, int row);
    std::vector<std::string> shuffleList;
    std::vector<CommunityCard*> cardList;
    int rowToAddCards = 0;
    // The gathered cards; card scripts take them when the counter shows 245.
    const std::vector<CommunityCard*>& GetList() const { return cardList; }
    std::string TypeName() const override { return "CardShuffleAction"; }

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
};

class EvenDealShuffleRequest : public KyXRequest {
  public:
    EvenDealShuffleRequest(const std::vector<CommunityCard*>& cards, int row1, int row2);
    std::vector<std::string> shuffleList;
    int row1 = 0;
    int row2 = 0;
    std::string TypeName() const override { return "EvenDealShuffleRequest"; }

  protected:
    std::string BuildWireString() override;
};

// Gathers the cards, then deals them one every 20 ticks, alternately into row 1 and row 2.
class EvenDealShuffleAction : public CountedBoardAction {
  public:
    static constexpr int timeBetweenCards = 20;
    static constexpr int initialTime = 200;
    EvenDealShuffleAction(std::vector<std::string> ids, int row1, int row2);
    std::vector<std::string> shuffleList;
    std::vector<CommunityCard*> cardList;
    int row1 = 0;
    int row2 = 0;
    int count = 0;
    bool goTo1 = true;
    std::string TypeName() const override { return "EvenDealShuffleAction"; }

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
};

class SwapCommCardsRequest : public KyXRequest {
  public:
    SwapCommCardsRequest(CommunityCard* card1, CommunityCard* card2);
    std::string cardToSwap1, cardToSwap2;
    int position1 = 0, position2 = 0;
    CommunityCard* card1 = nullptr;
    CommunityCard* card2 = nullptr;
    std::string TypeName() const override { return "SwapCommCardsRequest"; }

  protected:
    std::string BuildWireString() override;
};

// The two cards turn over, change rows at 480 and turn back (171 ticks).
class SwapCommCardsAction : public AffectCommunityCardAction {
  public:
    SwapCommCardsAction(std::string id1, std::string id2, int row1, int row2);
    std::string cardID1, cardID2;
    CommunityCard* cardToSwap = nullptr;
    int position1 = 0, position2 = 0;
    std::string TypeName() const override { return "SwapCommCardsAction"; }

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
};

class SwapWithAfterlifeRequest : public KyXRequest {
  public:
    SwapWithAfterlifeRequest(CommunityCard* boardCard, CommunityCard* afterlifeCard);
    std::string cardToKill, cardToRevive;
    int position = 0;
    std::string TypeName() const override { return "SwapWithAfterlifeRequest"; }

  protected:
    std::string BuildWireString() override;
};

// The afterlife card comes into the board card's row at 540; the board card dies at 480.
class SwapWithAfterlifeAction : public AffectCommunityCardAction {
  public:
    SwapWithAfterlifeAction(std::string killID, std::string reviveID, int row);
    std::string cardToKillID, cardToReviveID;
    CommunityCard* cardToRevive = nullptr;
    int position = 0;
    std::string TypeName() const override { return "SwapWithAfterlifeAction"; }

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
};

class DupeCommCardRequest : public KyXRequest {
  public:
    DupeCommCardRequest(CommunityCard* card, int row);
    CommunityCard* cardToDupe = nullptr;
    int rowToAddDupe = 0;
    std::string TypeName() const override { return "DupeCommCardRequest"; }

  protected:
    std::string BuildWireString() override;
};

// A copy of the card, with its statuses, joins a row at 44 (121 ticks). Every card id ends in
// its one-digit copy number, so a copy that would be numbered past 9 is refused.
class DupeCommCardAction : public CountedBoardAction {
  public:
    static constexpr int kHighestCopyNumber = 9;
    DupeCommCardAction(std::string id, int row);
    CommunityCard* ogCard = nullptr;
    CommunityCard* dupCard = nullptr;
    std::string ogCardID, dupCardID;
    int rowToPlaceDupe = 0;
    std::string TypeName() const override { return "DupeCommCardAction"; }

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;

  private:
    void MakeCopy();
};
