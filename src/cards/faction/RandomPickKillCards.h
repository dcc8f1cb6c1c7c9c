#pragma once
// The revive and random-pick kill cards: a random card of the afterlife, or a random card of a
// row, is picked first, and the kills follow from what the pick brought (its colour, its value,
// whether the afterlife holds its colour). The picks are made on the owner's client; the other
// client learns them from the revive, kill and shuffle messages.

#include <vector>

#include "src/cards/faction/KillScript.h"

// 01-1-008 Aftershock: Revive a random afterlife card and kill by what it brought.
// Up to two random dead cards revived into the neutral row, then a kill of each one's colour.
class AfterStrike : public KillScript {
  public:
    int stuffLeft = 2;
    int revivesLeft = 0;
    int killsLeft = 0;
    CommunityCard* cardToRevive1 = nullptr;
    CommunityCard* cardToRevive2 = nullptr;
    CardColors colorRevived1 = CardColors::none;
    CardColors colorRevived2 = CardColors::none;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 04-2-008 Judgement Day: Revive random afterlife cards and kill by what they brought.
// A random dead card revived into row 2, then two kills of its colour in row 4.
class FinalJudgement : public KillScript {
  public:
    int actionsLeft = 3;
    CardColors colorRevived = CardColors::none;

  protected:
    void NextStep() override;
};

// 04-1-015 Psalm 198: Revive two into the staging area, place them, then kill a colour neither has.
// Two random dead cards through the staging area, one to an allies row and one to a recruits
// row; a kill of a colour neither has.
class Number198 : public KillScript {
  public:
    int stuffLeft = 5;
    std::vector<CommunityCard*> cardsRevived;
    bool CanPlayRightNow() const override;

  protected:
    void NextStep() override;
};

// 04-3-002 Grace: Revive random afterlife cards and kill by what they brought.
// Four kills in the neutral row, two random revives into row 1, and a third into row 2 when one
// of them was worth 4 or less.
class Divinity : public KillScript {
  public:
    int actionsLeft = 6;
    bool resurrectAdditional = false;
    bool CanPlayRightNow() const override;

  protected:
    void NextStep() override;
};

// 04-1-016 Arbitration: Kill a random card of the opponent's row 4 and act on the afterlife.
// A random unprotected card of row 4 dies; when the afterlife held its colour two dead cards come
// back into row 1 or 5, else one into row 2 or 4.
class DisputeResolution : public KillScript {
  public:
    int stuffLeftKill = 3;
    int stuffLeftWin = 0;
    int stuffLeftLose = 0;
    std::vector<CommunityCard*> shuffledCards;
    bool CanPlayRightNow() const override;

  protected:
    void NextStep() override;

  private:
    void ReviveToStaging();
};

// 04-1-017 Even Hand: Kill two random neutral cards, then cards of their colours.
// Two random neutrals die, then one card of each one's colour.
class NeutralStrike : public KillScript {
  public:
    int stuffLeft = 3;
    std::vector<CommunityCard*> shuffledCards;
    int neutralKillsLeft = 0;
    int otherKillsLeft = 0;
    CardColors colorKilled1 = CardColors::none;
    CardColors colorKilled2 = CardColors::none;

  protected:
    void NextStep() override;
};

void RegisterRandomPickKillCards();
