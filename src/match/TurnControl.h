#pragma once
// Draw, starting-card and interruption bookkeeping of one turn (TurnControl) and of the game-end
// round (EOGTurnControl). The turn graph's actions change these counters and its conditions read
// them; the match loop restarts and steps the graphs (TurnGraph.h).

#include <array>
#include <optional>
#include <string_view>

class CommunityCard;

// The moments a player may interrupt; GameEnd lives in EOGTurnControl.
enum class InterruptionMoment : int {
    GameEnd = -1,
    TurnStart = 0,
    StartingCard = 1,
    MovePhaseEnd = 2,
    FactionPhaseStart = 3,
    TurnEnd = 4,
};

// During whose turn an interruption card may be (or was) activated, seen from its owner's side.
enum class InterruptionTurn : int { Self = 0, Opponent = 1, Both = 2 };

// Both travel on the wire and in the turn graphs by these names.
std::string_view InterruptionMomentName(InterruptionMoment moment);
std::optional<InterruptionMoment> InterruptionMomentFromName(std::string_view name);
std::string_view InterruptionTurnName(InterruptionTurn turn);
std::optional<InterruptionTurn> InterruptionTurnFromName(std::string_view name);

class TurnControl {
  public:
    enum class DrawPhase : int { draws0 = 0, draws1 = 1, draws2 = 2 };

    bool startingCardHasFaction = false;
    CommunityCard* startingCard = nullptr;
    std::array<int, 8> startingCardMovements{};  // by CardColors number
    int draws0 = 0;
    int draws1 = 0;
    int draws2 = 1;
    std::array<bool, 5> skippedInterrupt{};
    std::array<bool, 5> opponentSkippedInterrupt{};
    std::array<bool, 5> opponentInterruptTurn{};
    int drawPhase = static_cast<int>(DrawPhase::draws0);  // a DrawPhase number
    // Round 0 only: the first player's choice has been received, so a client that lost the
    // leader draw must not start waiting for it.
    bool firstPlayerChosen = false;

    virtual ~TurnControl() = default;

    // The turn's starting card: its movements and faction draws become the turn's.
    void SetStartingCard(CommunityCard* card);
    // Draws left in the current draw phase; 0 for a phase that does not exist.
    int GetDrawsByPhase() const;
};

class EOGTurnControl {
  public:
    int draws = 0;
    bool skippedInterrupt = false;
    bool opponentSkippedInterrupt = false;
    // True when the opponent plays its game-end interruptions first.
    bool opponentInterruptTurn = false;
    virtual ~EOGTurnControl() = default;
};

#include "src/match/TurnGraph.h"
