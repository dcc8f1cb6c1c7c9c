// One kill on a full board, tick by tick: the request, its echo through the dispatcher, the kill
// animation's ticks and the card's way into the afterlife, with the board effects installed (the
// particle manager and its hooks: bursts, holes, dust). Each benchmark iteration is one fixed tick
// of the match; when a kill is over the victim goes back to its row and the next one starts.

#include <benchmark/benchmark.h>

#include <array>

#include "engine/core/Log.h"
#include "src/actions/KillReviveActions.h"
#include "src/presentation/effects/EffectHooks.h"
#include "src/presentation/effects/ParticleManager.h"
#include "tests/actions/board/BoardChangeFixture.h"

namespace {

void BM_KillOnFullBoard(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    kyx::test::BoardChange c;
    CardManager& board = c.board();
    std::array<kyx::Rect, 7> rows{};
    for (size_t r = 0; r < rows.size(); ++r)
        rows[r] = {board.xDivisions[r], -25, board.xDivisions[r + 1] - board.xDivisions[r], 50};
    ParticleManager::Create(rows, {}, 1);
    EffectBoardActionHooks effects;
    BoardActionHooks::Set(&effects);
    // Every deck card on the board: rows 0 to 6 in turn, every eighth on the staging row.
    for (int i = 0; !board.deckCards.empty(); ++i) c.Deal(i % 8);
    const auto mode = static_cast<KillMode>(state.range(0));
    int next = 0, kills = 0, row = 1;
    CommunityCard* victim = nullptr;
    for (auto _ : state) {
        if (c.F().empty()) {
            if (victim) board.ReviveCard(victim, row);
            row = 1 + next % 5;
            auto& cards = board.cardsOnBoard[static_cast<size_t>(row)];
            victim = cards[static_cast<size_t>(next++) % cards.size()];
            c.Queue<CardKillRequest>(victim->cardID, mode);
            ++kills;
        }
        c.b.Tick();
    }
    size_t placed = board.plateauCards.size();
    for (const auto& r : board.cardsOnBoard) placed += r.size();
    state.counters["cards"] = static_cast<double>(placed);
    state.counters["kills"] = kills;
    BoardActionHooks::Set(nullptr);
}

}  // namespace

BENCHMARK(BM_KillOnFullBoard)
    ->Arg(static_cast<int>(KillMode::Normal))
    ->Arg(static_cast<int>(KillMode::DarkScar))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
