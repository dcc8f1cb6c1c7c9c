// The computer player's decisions on a full board with a full hand, and a whole seeded match
// against it on the virtual clock.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/computer/AIPlayerNew.h"
#include "tests/support/BoardText.h"
#include "tests/support/ComputerMatch.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TestCards.h"

namespace {

// Every row of the board holds cards (the whole default deck dealt), the neutral row four, and
// the computer holds five kill-family and movement cards.
std::unique_ptr<kyx::test::CardBoard> FullBoard() {
    kyx::test::MatchConfig config = kyx::test::CardBoard::Config("Alice", "Machine", true);
    config.opponent = kyx::test::OpponentKind::Computer;
    config.initialCommunityCardsToDraw = 0;
    config.factionCards = kyx::test::TestFactionCards();
    auto board = std::make_unique<kyx::test::CardBoard>(config);
    CardManager& cards = board->board();
    int row = 0;
    while (!cards.deckCards.empty() && cards.DrawCommunity(false, row % 7, "null", false)) ++row;
    FactionManager& fm = board->factions();
    for (int i = 0; i < 5; ++i) {
        FactionCard* card =
            fm.MakeCard(config.factionCards[static_cast<size_t>(i) % config.factionCards.size()]);
        card->owner = card->currentOwner = "Machine";
        fm.P2Hand.push_back(card);
    }
    return board;
}

}  // namespace

// The turn's decision: the best starting card with its movements and its faction draw.
static void BM_ComputerDecision(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    auto board = FullBoard();
    AIPlayerNew& ai = *AIPlayerNew::instance;
    for (auto _ : state) {
        float value = 0;
        benchmark::DoNotOptimize(ai.GetBestStartingCard(value));
        benchmark::DoNotOptimize(ai.GetBestFactionInHand(value));
    }
    kyx::Debug::SetTerminalEnabled(true);
}
BENCHMARK(BM_ComputerDecision)->Unit(benchmark::kMicrosecond);

// The movement search of one colour moving three rows.
static void BM_ComputerMovementSearch(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    auto board = FullBoard();
    AIPlayerNew& ai = *AIPlayerNew::instance;
    for (auto _ : state) {
        float value = 0;
        benchmark::DoNotOptimize(ai.GetBestMovementsOfColor(CardColors::blue, 3, value, nullptr));
    }
    kyx::Debug::SetTerminalEnabled(true);
}
BENCHMARK(BM_ComputerMovementSearch)->Unit(benchmark::kMicrosecond);

// A whole seeded match against the computer, from the first tick to the result.
static void BM_WholeMatchVsComputer(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    int ticks = 0;
    for (auto _ : state) {
        kyx::test::ComputerMatch match(kyx::test::ComputerMatchConfig(true));
        if (!match.PlayUntilFinished()) state.SkipWithError("the match did not finish");
        ticks = match.ticks();
    }
    state.counters["match_ticks"] = ticks;
    kyx::Debug::SetTerminalEnabled(true);
}
BENCHMARK(BM_WholeMatchVsComputer)->Unit(benchmark::kMillisecond);
