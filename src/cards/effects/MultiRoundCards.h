#pragma once
// Round-effect cards that act later than their owner's next turn start, at more than one moment,
// or without moment lists: each leads its moment lists on its owner's client and replays them on
// the other.

#include <array>
#include <vector>

#include "src/cards/effects/RoundEffectCard.h"

// Registers the multi-round and support round-effect cards.
void RegisterMultiRoundCards();

// 02-2-007 Prism Fund: Round effect: acts at the end of your next turn and lasts until the turn after.
// At its owner's turn end of the next round: revealed, a revived and a neutral card brought to the
// owner's side, one of them sent to an allies row and the other doubled and protected until the
// owner's turn start two rounds after the play, when it is destroyed.
class Prisma : public RoundEffectCard {
  public:
    Prisma() { stepCounter = 3; }
    std::array<int, 3> roundsToPlay{};
    std::vector<CommunityCard*> possibleAllies;
    std::vector<CommunityCard*> neutralsBeforeMove;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
    void MomentTick() override;

  private:
    bool TurnEndStage(int stage);
};

// 02-1-014 Hard Barrier: Round effect: acts at the start and the end of the opponent's next turn.
// At the opponent's next starting card: revealed, the neutral row frozen and the owner's highest
// card of rows 1 and 2 protected; destroyed at the end of that turn.
class Firewall : public RoundEffectCard {
  public:
    Firewall() { stepCounter = 2; }

  protected:
    bool Step(int stage) override;
    void MomentTick() override;

  private:
    bool StartCardStage(int stage);
};

// 04-2-009 Watcher Above: Round effect: acts when played, at your next turn start and at its end.
// Kills in the opponent's row 4 when played and in row 5 at its owner's next turn start; at that
// turn's end a card is drawn for both to see and placed in row 2 or 4, and the card is destroyed.
class ManyEyedOne : public RoundEffectCard {
  public:
    ManyEyedOne() { stepCounter = 3; }

  protected:
    void StartTick() override { stepCounter = 3; }
    bool Step(int stage) override;
    void MomentTick() override;
};

// 01-1-022 Drill Card: Acts at the start of your next turn.
// Kills the highest neutral card at its owner's next turn start without lying on the table.
class TestActionsCard : public RoundEffectCard {
  public:
    TestActionsCard();

  protected:
    void StartTick() override;
    bool Step(int stage) override;
    void MomentTick() override;
};

// 01-1-021 Field Medic: Lesson card: reacts to kills and leaves the table at the end of a faction play.
// A lesson card: lies on the table, collects the cards killed while it lies on the local side, and
// leaves the table at the end of a faction play that killed one.
class LifeDealer_TUTORIAL : public RoundEffectCard {
  public:
    std::vector<CommunityCard*> cardsToRevive;
    void OnPlayedAction() override { cardsToRevive.clear(); }
    void OnCommunityCardKilled(CommunityCard& card) override;
    void OnOwnerEndFactionPlay() override { ReviveCards(); }
    void OnOpponentEndFactionPlay() override { ReviveCards(); }
    void RoundCustomUpdate() override { TickBusyList(); }

  private:
    void ReviveCards();
};
