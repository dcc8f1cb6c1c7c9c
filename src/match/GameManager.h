#pragma once
// The flow controller of one match: round, turn and phase counters, the match's own action
// queue, and the fixed-rate loop that serves exactly one queue per tick.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "src/match/EndReasonLabel.h"
#include "src/match/KyXAction.h"
#include "src/match/MatchEvent.h"
#include "src/match/MatchTypes.h"
#include "src/match/TurnControl.h"

class CommunityCard;
class FactionCard;
class CardManager;
class MatchSteps;

class GameManager : public kyx::Component {
  public:
    using GameResults = ::GameResults;

    static inline GameManager* instance = nullptr;
    static inline MatchEvent<bool> OnEndTurn;
    static inline MatchEvent<GameResults> OnEndGame;

    GameManager();
    ~GameManager() override;

    bool active = true;
    GameResults gameResult = GameResults::Victory;
    TurnGraph* turnGraph = nullptr;
    TurnGraph* gameEndTurnGraph = nullptr;
    std::unique_ptr<TurnControl> turnControl = std::make_unique<TurnControl>();
    std::unique_ptr<EOGTurnControl> gameEndTurnControl = std::make_unique<EOGTurnControl>();
    int initialCommunityCardsToDraw = 3;
    int roundLimit = 8;
    int round = 0;
    int turn = 0;
    int phase = 0;
    int realRound = 0;
    int subPhase = 0;
    int prevTurn = 0;
    bool alreadyDrawn = false;
    ActionList pendingActions;
    int timeCounter = 500;
    int leader = 0;
    bool inverseTurnOrder = false;
    std::vector<CommunityCard*> possiblePicks;
    bool waitingForAI = false;
    bool alreadyEndedMovePhase = false;
    int roundToStartMusic = 8;
    bool alreadyPlayedEndgameSound = false;
    // The community deck could not be built: the match was ended instead of started.
    bool setupRefused = false;
    // The host's start of the shared colour sequence has arrived; a second one is refused.
    bool colorGeneratorsSynced = false;

    // Scene values: the placeholder faction card of the opponent's turn and the queued steps of
    // the start of the match.
    std::function<FactionCard*()> emptyCardPF;
    MatchSteps* steps = nullptr;

    // Every random choice of the match comes from here; the seed is logged when the match starts.
    kyx::RandomSource random;
    void SetSeed(uint64_t seed) { random.Reseed(seed); }

    // Properties
    // A lesson's own graph for the side on turn and the round, else the match's.
    TurnGraph* CurrentTurnGraph() const;
    TurnGraph* GameEndTurnGraph() const;
    int RoundLimit() const;
    int InitialCommunityCardsToDraw() const;
    bool LocalIsLeader() const { return leader == 1; }
    static bool IsAITurn();
    bool IsLocalTurn() const { return turn == 1; }
    // The end-reason label: setting it refreshes it, and the finished match refreshes it again.
    EndReasonLabel* EndGameReasonText() const { return endGameReasonText_; }
    void SetEndGameReasonText(EndReasonLabel* label);
    // IsLocalTurn of the running match; false without one.
    static bool LocalTurnNow() { return instance && instance->IsLocalTurn(); }

    void EndTurnEvent(bool yourTurn) { OnEndTurn.Raise(yourTurn); }
    void TriggerOnEndGameEvent(GameResults result) { OnEndGame.Raise(result); }
    void PickTurnOrder(bool inverse);
    // The action being resolved now; a non-empty sender asks for a report in the debug log.
    KyXAction* GetCurrentAction(std::string_view sender = {});
    void AddDrawsToTurnControl(int drawsToAdd);
    void FinishGame(GameResults result);

    // The queue that the loop serves this tick, for tests and diagnostics.
    enum class ServedQueue { None, RoundEffects, FactionCard, MatchQueue, Sequence };
    ServedQueue lastServed = ServedQueue::None;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    EndReasonLabel* endGameReasonText_ = nullptr;
    bool MatchQueueMayRun() const;
    void Music();
    void StartOfMatchStep();
    void LeaderDrawStep();
    // One side's leader card: drawn on its step's first tick, shown big until normalAt ticks are
    // left; true once the step is over (overAt ticks left), the next draw allowed again.
    bool LeaderDrawTick(CardManager& board, bool local, int normalAt, int overAt);
    void DrawLeaderCard(CardManager& board, bool local);
    void DecideLeader();
    void TurnStep();
    void GameEndStep();
    void Banner(const std::string& key, const std::string& replayKey, const std::string& name);
};
