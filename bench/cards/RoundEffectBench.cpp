// Round-effect cards: making one with all its moment lists, and one tick of a moment on a full
// board while four round-effect cards stand pending in it.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/support/MatchHarness.h"

namespace {

FactionCardData Gabriel() {
    FactionCardData data;
    data.cardID = "01-2-007";
    data.className = "Gabriel";
    data.kind = FactionCardKind::roundEffect;
    return data;
}

void BM_RoundEffectCreate(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    kyx::test::CardBoard c;
    const FactionCardData data = Gabriel();
    int made = 0;
    for (auto _ : state) {
        FactionCard* card = c.factions().MakeCard(data);
        benchmark::DoNotOptimize(card);
        kyx::GameObject::Destroy(&card->gameObject());
        if (++made % 256 == 0) {
            state.PauseTiming();
            c.Tick();  // the destroyed cards go at the end of the frame
            state.ResumeTiming();
        }
    }
}

void BM_RoundEffectMomentTick(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    kyx::test::CardBoard c;
    CardManager& board = c.board();
    for (int i = 0; !board.deckCards.empty(); ++i) c.DealId(i % 7, board.deckCards.front()->cardID);
    RoundEffectManager& table = c.roundEffects();
    const std::string opponent = c.client().config.opponentName;
    for (int i = 0; i < 4; ++i) {
        FactionCard* card = c.factions().MakeCard(Gabriel());
        card->owner = card->currentOwner = opponent;
        table.AddRoundEffect(opponent, card, Face::up);
        table.PendingList(RoundEffectMode::TurnSt2, c.game().round)->push_back(card);
    }
    // The opponent's cards replay on this client: each tick serves the first one's moment list.
    for (auto _ : state) {
        table.mode = RoundEffectMode::TurnSt2;
        table.CustomUpdate();
    }
    state.counters["standing"] = static_cast<double>(table.roundEffects2.size());
}

}  // namespace

BENCHMARK(BM_RoundEffectCreate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RoundEffectMomentTick)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
