#pragma once
// The kill cards: community cards picked by the player or found by the card are killed, and
// several cards follow the kill with a revive, a draw or a drag.

#include <array>
#include <string>
#include <vector>

#include "src/cards/faction/KillScript.h"

// 01-1-012 Quick Cull: Kill an unprotected card of the inner rows.
// One kill among the unprotected cards of the inner rows.
class Rabbit : public KillScript {
  public:
    Rabbit() { stepCounter = 1; }

  protected:
    bool Step(int) override;
};

// 01-3-006 Cathedral Raid: Twice: kill a male card of the inner rows while the values killed stay at 18 or
// less.
// Two kills of one sex whose values stay within 18 in total.
class BishopStrike : public KillScript {
  public:
    BishopStrike() { stepCounter = 2; }
    int pointsKilledSoFar = 0;

  protected:
    virtual Sex Victims() const { return Sex::male; }
    bool Step(int) override;
};

// 01-2-009 Veiled Strike: Twice: kill a female card of the inner rows while the values killed stay at 18 or
// less.
class VirginStrike : public BishopStrike {
  protected:
    Sex Victims() const override { return Sex::female; }
};

// 01-2-001 Scar Line: Kill two cards, then drag a neutral card into your row 1.
// Two shooting kills, then a card of the neutral row dragged into row 1.
class DarkScar : public KillScript {
  public:
    DarkScar() {
        form = StepForm::Stages;
        stepCounter = 3;
    }

  protected:
    bool Step(int stage) override;
};

// 01-3-001 Final Warden: Kill two cards, revive a random afterlife card to the staging area and drag it into
// an allies row.
// Two hammer kills, a random revive to the staging area and its drag into an allies row.
class Azrael : public KillScript {
  public:
    Azrael() { stepCounter = 4; }

  protected:
    bool Step(int left) override;
};

// 02-4-002 Backfire: Kill a card of the opponent's row 4, revive the weakest afterlife card and drag it into
// row 2 or 4.
// A kill in row 4, then the weakest dead card revived and dragged into row 2 or 4.
class Blowback : public KillScript {
  public:
    Blowback() { stepCounter = 3; }

  protected:
    bool Step(int left) override;
};

// 03-1-002 Scapegoat: Kill one of your cards, revive from the afterlife and place it.
// A kill worth 8 or less, then a random dead card revived and dragged into row 2 or 4.
class SacrificialLamb : public KillScript {
  public:
    SacrificialLamb() { stepCounter = 3; }

  protected:
    bool Step(int left) override;
};

// 02-4-019 Easy Pickings: Kill the weakest cards of the board, one value at a time.
// The weakest card of row 5 below 20 dies; a random dead card comes back into row 2.
class LowHangingFruit : public KillScript {
  public:
    LowHangingFruit() { stepCounter = 2; }
    float AIValue() const override;

  protected:
    bool Step(int left) override;
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;
};

// 01-2-002 Last Stand: Kill a card, then cards of the same value, up to five.
// An own card of rows 1 and 2 dies, then up to four opposing cards of rows 4 and 5 of its value.
class Martyrdom : public KillScript {
  public:
    Martyrdom() { stepCounter = 5; }
    int valueSelected = -100;

  protected:
    bool Step(int left) override;
};

// 03-2-001 Wet Work: Playable when a card of your rows 1 and 2 is worth 6 or more: kill up to seven cards.
// An own card worth 6 or more dies; three cards drawn to the staging area are dragged in.
class WetJob : public KillScript {
  public:
    WetJob() {
        form = StepForm::Stages;
        stepCounter = 7;
    }
    bool CanPlayRightNow() const override;

  protected:
    bool Step(int stage) override;
};

// 03-1-001 Loaded Chamber: Shuffle a row and kill the cards the shuffle picks.
// A chosen own row is shuffled, its first card dies and two cards are drawn into it.
class RussianRoulette : public KillScript {
  public:
    RussianRoulette() {
        form = StepForm::Stages;
        stepCounter = 5;
    }
    int selectedRow = -1;
    std::vector<CommunityCard*> shuffledCards;

  protected:
    bool Step(int stage) override;
    void AfterHeadTick() override;
};

// 03-2-002 Silent Sweep: Kill the lowest cards of both sides.
// The cards of rows 4 and 5 worth the two lowest values of 4 or more die, one per step.
class SilentWave : public KillScript {
  public:
    std::vector<CommunityCard*> possibleKills;
    std::array<int, 2> minimumValues{2000, 2000};

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 03-2-003 Cut the Head: Kill the highest card; if it was your own, strike again.
// One of the strongest inner cards dies; an own card killed is replaced by a draw into row 0.
class HeadOfTheSnake : public KillScript {
  public:
    int maxValue = -50;
    bool alreadyKilled = false;
    bool killedOwnCard = false;
    std::vector<CommunityCard*> possibleKills;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 03-2-004 Hollow Fall: Kill up to six cards of the inner rows.
// Two optional kills of changed cards, then the strongest and the weakest dead cards revived and
// dragged into row 1 or 5.
class Hollowfall : public KillScript {
  public:
    Hollowfall() {
        form = StepForm::Stages;
        stepCounter = 6;
    }

  protected:
    bool Step(int stage) override;
};

// 03-1-003 Strike and Advance: Kill two cards and advance the cards behind them.
// A kill in row 1 or 5, then a card of row 2 dragged into row 1 or 5.
class KillAndAdvance : public KillScript {
  public:
    KillAndAdvance() {
        form = StepForm::Stages;
        stepCounter = 2;
    }
    std::vector<CommunityCard*> possibleKills;
    std::vector<CommunityCard*> possibleMoves;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
};

// 02-4-022 Clean Sweep: Kill a card, then bring a card back from the afterlife.
// A kill in row 2 or 4, then a random dead card revived into row 2.
class KillAndRestore : public KillScript {
  public:
    KillAndRestore() { stepCounter = 2; }
    float AIValue() const override;

  protected:
    bool Step(int left) override;
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;
};

// 02-1-002 Red Notice, 02-1-003 Blue Notice, 02-1-004 Green Notice, 02-1-005 Orange Notice, 02-1-010 Purple
// Notice, 02-1-017 Black Notice, 03-1-026 Gray Notice: one class; the settings tell the cards apart.
// One kill per colour its settings list, among the inner cards unprotected when it was played.
class KillCard : public KillScript {
  public:
    std::vector<CardColors> colorsToKill;
    size_t nextKill = 0;
    std::vector<CommunityCard*> possibleKills;

    void ApplySettings(const std::string& settingsJson) override;
    float AIValue() const override;

  protected:
    void StartTick() override;
    void NextStep() override;
    bool HasComputerVersion() const override { return true; }
    void DecideForComputer() override;
};

// 02-4-003 Quota Cut: Kill up to three cards of the inner rows.
// Kills in rows 2 and 4, then rows 1 and 5, then the strongest card of row 2.
class KillingField : public KillScript {
  public:
    KillingField() { stepCounter = 3; }

  protected:
    bool Step(int left) override;
};

void RegisterKillCards();
