#pragma once
// The match objects of one match scene, made for a hub: the board, faction, round-effect, timer
// and flow managers, the turn graphs read from a folder, and a random source seeded from the
// match itself so that both clients draw the same sequence. Used by the client's match scene and
// by tests that need the whole match as the client builds it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"

class CardManager;
class FactionManager;
class GameManager;
class LocalTimerManager;
class MatchHub;
class MatchSteps;
class RoundEffectManager;
class TurnGraph;

// Lives on the match object and owns the turn graphs the flow manager points at, so they go away
// with the scene.
class MatchSceneRoot : public kyx::Component {
  public:
    MatchSceneRoot();
    ~MatchSceneRoot() override;

    GameManager* game = nullptr;
    CardManager* board = nullptr;
    FactionManager* factions = nullptr;
    RoundEffectManager* roundEffects = nullptr;
    LocalTimerManager* timers = nullptr;
    std::unique_ptr<TurnGraph> turnGraph, gameEndGraph;
    // Why a graph was refused; empty when both loaded.
    std::string graphError;

    bool Ready() const { return game && turnGraph && gameEndGraph; }
};

struct MatchSceneSettings {
    // Holds "standard_turn.json" and "game_end.json".
    std::string graphFolder;
    // The start-of-match steps (the turn family's); null leaves them out.
    MatchSteps* steps = nullptr;
};

// Same on both clients of a match: a hash of the community deck and the two player names.
uint64_t MatchSeed(const MatchHub& hub);

// Creates "InGameEvents" (unless one exists) and "Match" in the active scene. A refused graph is
// logged and named in graphError; the managers are made all the same so the board still shows,
// but the flow manager then has no graphs to run.
MatchSceneRoot* BuildMatchObjects(MatchHub& hub, const MatchSceneSettings& settings);
