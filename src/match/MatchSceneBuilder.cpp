#include "src/match/MatchSceneBuilder.h"

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraph.h"
#include "src/match/TurnGraphLoader.h"

MatchSceneRoot::MatchSceneRoot() = default;
MatchSceneRoot::~MatchSceneRoot() = default;

namespace {

// FNV-1a: stable across builds and platforms, unlike std::hash.
void Mix(uint64_t& h, const std::string& text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= 0xff;  // separator, so "ab"+"c" differs from "a"+"bc"
    h *= 1099511628211ull;
}

std::unique_ptr<TurnGraph> Load(const std::string& path, TurnGraphKind kind, std::string& error) {
    TurnGraphLoad load = LoadTurnGraphFile(path, kind);
    if (!load.graph) {
        kyx::Debug::LogError("Turn graph " + path + " refused: " + load.error);
        if (error.empty()) error = path + ": " + load.error;
    }
    return std::move(load.graph);
}

}  // namespace

uint64_t MatchSeed(const MatchHub& hub) {
    uint64_t h = 14695981039346656037ull;
    for (const auto& id : hub.CommunityDeck()) Mix(h, id);
    // Each client sees the names the other way round: order them.
    const std::string& a = hub.LocalPlayerName();
    const std::string& b = hub.OpponentName();
    Mix(h, a < b ? a : b);
    Mix(h, a < b ? b : a);
    return h;
}

MatchSceneRoot* BuildMatchObjects(MatchHub& hub, const MatchSceneSettings& settings) {
    if (!InGameEvents::instance) kyx::GameObject::Create("InGameEvents")->AddComponent<InGameEvents>();
    kyx::GameObject* match = kyx::GameObject::Create("Match");
    auto* root = match->AddComponent<MatchSceneRoot>();
    root->turnGraph =
        Load(settings.graphFolder + "/standard_turn.json", TurnGraphKind::Turn, root->graphError);
    root->gameEndGraph =
        Load(settings.graphFolder + "/game_end.json", TurnGraphKind::GameEnd, root->graphError);
    root->board = match->AddComponent<CardManager>();
    root->factions = match->AddComponent<FactionManager>();
    root->roundEffects = match->AddComponent<RoundEffectManager>();
    root->timers = match->AddComponent<LocalTimerManager>();
    root->game = match->AddComponent<GameManager>();
    root->game->SetSeed(MatchSeed(hub));
    root->game->steps = settings.steps;
    root->game->turnGraph = root->turnGraph.get();
    root->game->gameEndTurnGraph = root->gameEndGraph.get();
    return root;
}
