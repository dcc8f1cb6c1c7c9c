/*
 * Times both directions of the move strings. Decoding cycles through five sample lines of
 * different actions, while encoding builds the same drag move again and again. No match or board
 * is set up, so the figures cover the string work alone.
 */
#include <benchmark/benchmark.h>

#include "src/actions/MoveEncoders.h"

using namespace MoveWire;

namespace {

// Field counts differ, and the set includes an empty field (None//2/1) and one holding a single
// space.
const std::string kSamples[] = {
    "Player_One/CommDragConsequence/01-1-0043/2/4/faction/None/0",
    "Player_One/CommDrawAction/3/null/gameManager/None//2/1",
    "Player_Two/CardKillAction/0110270/faction/None/3",
    "Player_Two/CardShuffleAction/faction/1/None/0110270/0110121/0220052",
    "Player_One/LocalTimerOrder/8/12,40,40,1/ /False",
};

void BM_WireDecode(benchmark::State& state) {
    size_t i = 0, fields = 0;
    for (auto _ : state) {
        auto move = Decode(kSamples[i++ % std::size(kSamples)]);
        // A line that gives no move adds 0 but still counts as an item.
        fields += move ? move->size() : 0;
        benchmark::DoNotOptimize(move);
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(fields);
}
BENCHMARK(BM_WireDecode);

void BM_WireEncode(benchmark::State& state) {
    for (auto _ : state) {
        auto s = CommDragConsequence("Player_One", "01-1-0043", 2, 4, ActionOrigins::faction,
                                     RoundEffectMode::None, EffectMode::Normal);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WireEncode);

}  // namespace
