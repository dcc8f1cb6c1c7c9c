// One fixed tick of a busy match: every row and the plateau filled, 20 statuses on the board's
// cards and 10 actions queued, the head moving a card each tick (board layout, scores, statuses).

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "tests/support/MatchHarness.h"

namespace {

// Moves the front card of row 1 to row 2 on one update and the front card of row 2 back on the
// next. Starting from four cards each, the rows go to 3 and 5, then to 4 and 4, so the board keeps
// changing without draining. front() needs the source row to hold a card.
class Shuttle : public KyXAction {
  public:
    void CustomUpdate() override {
        CardManager& board = *CardManager::instance;
        CommunityCard* card = board.cardsOnBoard[forward_ ? 1 : 2].front();
        board.MoveCard(card, forward_ ? 2 : 1);
        forward_ = !forward_;
    }

  private:
    bool forward_ = true;
};

// Overrides nothing, so it only lengthens the queue.
class Idle : public KyXAction {};

void BM_MatchTickFullBoard(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    kyx::test::MatchConfig config;
    kyx::test::MatchHarness match(config);
    match.RunUntil(kyx::test::MatchStep::DeckFilled, 10);
    CardManager& board = match.board();
    GameManager& gm = match.game();
    // The harness was run only as far as the filled deck, so the round, turn and phase are set by
    // hand before the cards are drawn.
    gm.round = 1;
    gm.turn = 1;
    gm.phase = 1;
    gm.prevTurn = 1;

    // 32 cards: 4 in each of rows 0 to 6 and 4 on the plateau.
    for (int row = 0; row <= 7; ++row)
        for (int i = 0; i < 4 && !board.deckCards.empty(); ++i)
            row == 7 ? (void)board.DrawCommunity(true, 0, "null", false)
                     : (void)board.DrawCommunity(false, row, "null", false);
    int statuses = 0;
    for (int row = 1; row <= 5 && statuses < 20; ++row)
        for (CommunityCard* card : board.cardsOnBoard[row]) {
            // This break leaves only the current row; the outer loop's own test on statuses then
            // ends the search.
            if (statuses >= 20) break;
            // The running count picks the kind, so 20 statuses make five of each. With four cards
            // in a row, every row from 1 to 5 gets all four kinds.
            switch (statuses % 4) {
                case 0:
                    card->statusManager.Add<AddToValueStatus>(nullptr, 2.0f);
                    break;
                case 1:
                    card->statusManager.Add<MultiplyValueStatus>(nullptr, 1.5f);
                    break;
                case 2:
                    card->statusManager.Add<ColorChangeStatus>(nullptr, CardColors::red);
                    break;
                case 3:
                    card->statusManager.Add<FrozenStatus>(nullptr);
                    break;
            }
            ++statuses;
        }
    gm.pendingActions.push_back(std::make_shared<Shuttle>());
    for (int i = 0; i < 9; ++i) gm.pendingActions.push_back(std::make_shared<Idle>());

    for (auto _ : state) match.Tick();
    state.counters["statuses"] = statuses;
    // Counted from the board after the loop, so the counter shows the cards really there even if
    // the deck ran out before 32.
    size_t placed = board.plateauCards.size();
    for (const auto& row : board.cardsOnBoard) placed += row.size();
    state.counters["cards"] = static_cast<double>(placed);
    state.counters["queued"] = static_cast<double>(gm.pendingActions.size());
}

}  // namespace

// The whole function, setup included, runs again for each repetition, and only the statistics over
// the five are printed.
BENCHMARK(BM_MatchTickFullBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
