#pragma once
// The automatic steps of lasting-effect reactions. Each carries out one board change with its
// animation and runs on both clients from the same board, so every target is chosen walking the
// row in order with strict comparisons (the first of equal values wins). A counting step only
// prepares on its first call; every later call reads its counter, lowers it and acts at the
// marks. A finished step leaves the steps of the card heading the running check.

#include <string>
#include <vector>

#include "src/match/KyXAction.h"
#include "src/match/LastingEffectBase.h"

class CommunityCard;
class FactionCard;
class LastingEffectCard;
class LastingEffectRemoval;

// The show-kill-dust timeline of one community card (marks 121, 56, 7, 1, -29).
class KillAnimation {
  public:
    static constexpr int kTicks = 150;
    static constexpr int kLastMark = -29;
    void Step(CommunityCard& target, int v);
};

class AICardKill : public AIAction {
  public:
    AICardKill(CommunityCard* card, int lecRow);
    CommunityCard* cCardToKill = nullptr;
    int counter = KillAnimation::kTicks;
    int recordLECRowPos = -1;
    bool inProcess = false;
    void CustomFixedUpdate() override;
};

class AIKillBiggestInRow : public AIAction {
  public:
    explicit AIKillBiggestInRow(int row);
    static constexpr int kNoTarget = -34;
    int row = 0;
    CommunityCard* cCardToKill = nullptr;
    int counter = KillAnimation::kTicks;
    bool inProcess = false;
    void CustomFixedUpdate() override;
};

class AIMultiplySmallestInRow : public AIAction {
  public:
    AIMultiplySmallestInRow(int row, int modifier, int minimumValue, FactionCard* fatherCard);
    static constexpr int kNoTarget = -25;
    int row = 0, modifier = 2, minimumValue = 0;
    FactionCard* fatherCard = nullptr;
    CommunityCard* commToMultiply = nullptr;
    int counter = 80;
    bool inProcess = false;
    void CustomFixedUpdate() override;
};

class AICommMove : public AIAction {
  public:
    AICommMove(CommunityCard* card, int score, int movement, int lecRow);
    CommunityCard* selectedCard = nullptr;
    int score = 0, movement = 0, currentLECPos = -1;
    int progressTicks = 101;
    void CustomFixedUpdate() override;
};

// Draws the deck's top card into the row twice, marks both as handled by the father, then kills
// the lower of the two (the second on equal values); the kill is credited to the father's
// current owner.
class AIDrawTwoKillLowest : public AIAction {
  public:
    AIDrawTwoKillLowest(int row, LastingEffectCard* father);
    int row = 0;
    LastingEffectCard* alreadyDidLECEffectFather = nullptr;
    int stuffLeft = 3;
    ActionList actions;
    std::vector<CommunityCard*> drawnCards;
    bool inProcess = false;
    void CustomFixedUpdate() override;
};

class AISwapAfterlife : public AIAction {
  public:
    AISwapAfterlife(int row, bool rowBiggest, bool afterlifeBiggest);
    int row = 0;
    bool rowBiggest = false, afterlifeBiggest = false;
    CommunityCard *cardToKill = nullptr, *cardToRevive = nullptr;
    int counter = 171;
    bool inProcess = false;
    void CustomFixedUpdate() override;
};

// Cancels the running reaction: the card's queue is dropped and, when a move check heads the
// match's list, the card's removal is queued on that check.
class AIRowEffectRemoveSelf : public AIAction {
  public:
    explicit AIRowEffectRemoveSelf(LastingEffectCard* self);
    LastingEffectCard* self = nullptr;
    void CustomFixedUpdate() override;
};

// The automatic removal of a placed card (150 ticks, the marks of the removal by request). Its
// statistic goes to the current owner of the lasting effect that caused it.
class AIRowEffectRemove : public AIAction {
  public:
    AIRowEffectRemove(LastingEffectBase* killed, LastingEffectBase* causedBy);
    LastingEffectBase* killedLEC = nullptr;
    LastingEffectBase* causedBy = nullptr;
    int counter = 150;
    bool inProcess = false;
    bool finished = false;
    void CustomFixedUpdate() override;

  private:
    std::shared_ptr<LastingEffectRemoval> removal_;
};

// A draw into the neutral row as a step (no card queues it; it never leaves a list).
class AICommDrawAction : public AIAction {
  public:
    CommunityCard* cardDraw = nullptr;
    bool inProcess = false;
    int processTicks = 75;
    bool playerControlled = false;
    void CustomFixedUpdate() override;
};

// A draw check or a move check run as a step (no card queues them; they never leave a list).
class AIRowEffectDraw : public AIAction {
  public:
    explicit AIRowEffectDraw(std::string drawnCardID);
    std::string drawnCardID;
    CommunityCard* drawnCard = nullptr;
    bool inProcess = false;
    void CustomFixedUpdate() override;
};

class AIRowEffectMove : public AIAction {
  public:
    bool inProcess = false;
    void CustomFixedUpdate() override;
};
