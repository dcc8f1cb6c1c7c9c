// The card viewers: one fixed tick of the afterlife grid filler (a batch of twenty full faces),
// and a round-effect viewer's list rebuilt over a table of eight round-effect cards (four face up,
// four face down), as it is twice a second while a match runs.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "src/match/CardManager.h"
#include "src/match/FactionCard.h"
#include "src/match/RoundEffectManager.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/viewers/AfterlifeViewerFiller.h"
#include "src/presentation/viewers/MatchViewers.h"
#include "src/presentation/viewers/RoundEffectsViewer.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TestCards.h"

namespace {

// The test catalogue with enough copies for an afterlife of eighty cards.
kyx::test::MatchConfig LongAfterlife() {
    kyx::test::MatchConfig config = kyx::test::CardBoard::Config("Alice", "Bob", true);
    config.catalogue = kyx::test::DefaultCatalogue();
    for (CommunityCardValues& card : config.catalogue)
        card.numberOfCopies = 10;  // the most a one-digit copy number allows
    return config;
}

void BM_ViewerFiller(benchmark::State& state) {
    CardDesignerManager::spriteFolder = KYX_CARD_FACES_DIR;
    kyx::test::CardBoard board{LongAfterlife()};
    CardDesignerManager::Ensure();
    CardManager& cards = board.board();
    while (cards.afterlifeCards.size() < AfterlifeViewerFiller::kFaces && !cards.deckCards.empty()) {
        cards.afterlifeCards.push_back(cards.deckCards.back());
        cards.deckCards.pop_back();
    }
    kyx::Canvas* canvas = kyx::UIFactory::CreateCanvas("Grid");
    AfterlifeViewerFiller* filler = AfterlifeViewerFiller::Create(&canvas->gameObject());
    board.engine().RunFrames(2);
    for (auto _ : state) {
        // A fresh filling each time: other cards on the faces, which start hidden.
        state.PauseTiming();
        std::reverse(cards.afterlifeCards.begin(), cards.afterlifeCards.end());
        filler->ClearAfterlifeViewer();
        state.ResumeTiming();
        filler->state = FillerStates::loading;
        filler->loaderCounter = 1;
        filler->FixedUpdate();  // the first batch: faces 0 to 19
    }
    state.counters["afterlife"] = static_cast<double>(cards.afterlifeCards.size());
    state.counters["faces_table"] = CardDesignerManager::Instance() ? 1 : 0;
}
BENCHMARK(BM_ViewerFiller)->Unit(benchmark::kMillisecond);

void BM_ViewerUpdateList(benchmark::State& state) {
    kyx::test::CardBoard board;
    RoundEffectManager& table = *RoundEffectManager::instance;
    for (int i = 0; i < 8; ++i) {
        auto* card = kyx::GameObject::Create("RoundEffect" + std::to_string(i))->AddComponent<FactionCard>();
        card->cardID = "01-1-00" + std::to_string(i + 1);
        card->cardName = "Card " + std::to_string(i);
        card->facePlayed = i % 2 ? Face::down : Face::up;
        table.roundEffects2.push_back(card);
    }
    MatchViewers* viewers = MatchViewers::Create();
    board.engine().RunFrames(2);
    RoundEffectsViewer& viewer = *viewers->roundEffectsViewer2;
    for (auto _ : state) {
        viewer.UpdateList();
        benchmark::DoNotOptimize(viewer.Listed().data());
    }
    state.counters["listed"] = static_cast<double>(viewer.Listed().size());
}
BENCHMARK(BM_ViewerUpdateList)->Unit(benchmark::kMicrosecond);

}  // namespace
