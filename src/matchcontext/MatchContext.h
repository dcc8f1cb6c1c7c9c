#pragma once
// One match, assembled by one call: the match objects (board, faction, round-effect, timer and
// flow managers, the turn graphs read from a folder, a random source seeded alike on both
// clients), the start-of-match steps, the opponent's placeholder card, and every seam the match
// reaches the rest of the client through: the hub, the match, card, turn, dispatcher,
// board-action and faction hooks, the recorder, the dispatcher's constructors, the card scripts and the turn
// graph's makers. The client's match scene and every
// test build their match with it; nothing else sets those seams.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"

class AIPlayerNew;
class ActionRecording;
namespace kyx {
class TutorialManagerNew;
}
class BoardActionHooks;
class CardHooks;
class CardManager;
class FactionHooks;
class FactionManager;
class GameManager;
class InGameEvents;
class InterruptionMenu;
class LocalTimerManager;
class MatchHooks;
class MatchHub;
class MatchSteps;
class MoveDispatcherHooks;
class RandomColorGenerator;
class RoundEffectManager;
class TurnActionHooks;
class TestModePlayer;
class TurnGraph;

// What the client (or a test) provides; a null hook keeps the no-op defaults.
struct MatchSeams {
    MatchHub* hub = nullptr;
    MatchHooks* match = nullptr;
    CardHooks* cards = nullptr;
    TurnActionHooks* turns = nullptr;
    MoveDispatcherHooks* dispatcher = nullptr;
    BoardActionHooks* boardActions = nullptr;
    FactionHooks* factions = nullptr;
    // The match recorder: every hook's recorder calls reach it.
    ActionRecording* recorder = nullptr;
};

struct MatchContextSettings {
    MatchContextSettings();
    ~MatchContextSettings();
    MatchContextSettings(MatchContextSettings&&) noexcept;
    MatchContextSettings& operator=(MatchContextSettings&&) noexcept;

    // Holds "standard_turn.json" and "game_end.json"; empty runs without turn graphs (tests that
    // queue their own steps).
    std::string graphFolder;
    // The computer's difficulty profile ("computer_profile.json"); empty: the built-in profile.
    std::string computerProfileFile;
    // The start-of-match steps; null: the turn family's.
    std::unique_ptr<MatchSteps> steps;
    // Empty: MatchSeed of the hub, the same on both clients.
    std::optional<uint64_t> seed;
    // A second client in the same engine gets its own event hub instead of sharing the first.
    bool ownEvents = false;
};

// Same on both clients of a match: a hash of the community deck and the two player names.
uint64_t MatchSeed(const MatchHub& hub);

// Lives on the "Match" object; gives its seams back when it goes.
class MatchContext : public kyx::Component {
  public:
    MatchContext();
    ~MatchContext() override;

    // Installs the seams, then creates "InGameEvents" (unless one is shared) and "Match" in the
    // active scene. A refused graph is logged and named in graphError; the managers are made all
    // the same so the board still shows, but the flow manager then has no graphs to run.
    static MatchContext* Create(const MatchSeams& seams, MatchContextSettings settings = {});

    // Makes this match the current one again (its seams and its managers), for two clients that
    // take turns in one engine.
    void Activate();
    void OnDestroy() override;

    MatchSeams seams;
    InGameEvents* events = nullptr;
    GameManager* game = nullptr;
    CardManager* board = nullptr;
    FactionManager* factions = nullptr;
    InterruptionMenu* interruptionMenu = nullptr;
    RoundEffectManager* roundEffects = nullptr;
    LocalTimerManager* timers = nullptr;
    RandomColorGenerator* colors = nullptr;
    AIPlayerNew* computer = nullptr;            // in a match against the computer
    kyx::TutorialManagerNew* lesson = nullptr;  // while a lesson is played
    TestModePlayer* testPlayer = nullptr;       // in the automated test mode
    std::unique_ptr<TurnGraph> turnGraph, gameEndGraph;
    std::unique_ptr<MatchSteps> steps;
    // Why a graph was refused; empty when both loaded.
    std::string graphError;

    // Graphs are ready, or the match runs without them by choice.
    bool Ready() const { return game && graphError.empty(); }

  private:
    void InstallSeams();
};
