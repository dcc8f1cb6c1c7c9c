// The card faces: one community face's build, a palette switch over forty faces, and a whole
// rendered frame of a board with forty community faces and sixteen faction faces at 1280x720.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/services/settings/SettingsManager.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TestCards.h"

namespace {

// The test catalogue with three copies of each card: enough community cards for forty faces.
kyx::test::MatchConfig DeckOfForty() {
    kyx::test::MatchConfig config = kyx::test::CardBoard::Config("Alice", "Bob", true);
    config.catalogue = kyx::test::DefaultCatalogue();
    for (CommunityCardValues& card : config.catalogue) card.numberOfCopies = 3;
    return config;
}

// Deals and dresses the community faces the benchmarks share. The board member is constructed
// before the constructor body runs, so its engine exists when the settings object is created. The
// sprite folder is set before Ensure, and the faces are dressed only after both.
struct FacesFixture {
    FacesFixture() {
        CardDesignerManager::spriteFolder = KYX_CARD_FACES_DIR;
        settings = kyx::GameObject::Create("Settings")->AddComponent<kyx::SettingsManager>();
        // The settings component reaches the faces through this callback, which the recolour
        // benchmark relies on.
        settings->recolorCards = [] { CardDesignerManager::RecolorBoardFaces(); };
        CardDesignerManager::Ensure();
        const CardColors colours[] = {CardColors::blue,  CardColors::black, CardColors::brown,
                                      CardColors::green, CardColors::red,   CardColors::orange,
                                      CardColors::gray,  CardColors::purple};
        // Colours in turn, skipping those the deck has run out of, up to forty faces (the counter
        // says how many were drawn).
        for (int i = 0; faces.size() < 40 && i < 400; ++i) {
            // Rows cycle by 7 and colours by 8, so a row and colour pair repeats only after 56
            // tries: i = 8 gives row 1 with the first colour again. A null card uses up a try, and
            // the limit of 400 ends the loop when the deck cannot supply forty.
            CommunityCard* card = board.Deal(i % 7, colours[i % 8]);
            if (!card) continue;
            card->RefreshCard();
            faces.push_back(CommCardDesigner::Dress(*card));
        }
        board.engine().RunFrames(2);
    }
    kyx::test::CardBoard board{DeckOfForty()};
    kyx::SettingsManager* settings = nullptr;
    // Plain pointers to components on the dealt cards; the fixture does not delete them.
    std::vector<CommCardDesigner*> faces;
};

void BM_CommunityFaceBuild(benchmark::State& state) {
    FacesFixture f;
    CommCardDesigner* face = f.faces.front();
    for (auto _ : state) {
        // The same, already dressed face is built again on every pass, so dealing and the first
        // dressing are not timed.
        face->BuildCard(face);
        benchmark::DoNotOptimize(face->squareAspect.valueText.text.data());
    }
}
BENCHMARK(BM_CommunityFaceBuild);

void BM_RecolourFaces(benchmark::State& state) {
    FacesFixture f;
    bool deuteranopia = false;
    for (auto _ : state) {
        // Flipped before use, so every pass asks for a different palette from the pass before:
        // Deuteranopia first, then Default.
        deuteranopia = !deuteranopia;
        f.settings->ChangedCommunityCardsDropdown(deuteranopia ? kyx::CommunitySettings::Deuteranopia
                                                               : kyx::CommunitySettings::Default);
    }
    state.counters["faces"] = static_cast<double>(f.faces.size());
}
BENCHMARK(BM_RecolourFaces)->Unit(benchmark::kMicrosecond);

void BM_MatchFrameWithFaces(benchmark::State& state) {
    // Set before the renderer opens, because SDL reads its driver choice from the environment when
    // video starts; the dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    FacesFixture f;
    kyx::RenderSystem render;
    if (!render.Open({kyx::RenderMode::Offscreen, 1280, 720})) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    f.board.engine().AddSystem(&render);
    kyx::GameObject* eye = kyx::GameObject::Create("Main Camera");
    eye->transform().localPosition = {0, 8, 0};
    eye->AddComponent<kyx::Camera>()->orthographicSize = 30;
    for (int i = 0; i < 16; ++i) {
        auto* card = kyx::GameObject::Create("Faction")->AddComponent<FactionCard>();
        // i % 4 and i / 4 together give each pair of faction and rarity values from 0 to 3 once: i
        // = 6 is faction 2, rarity 1. The first eight cards, rarities 0 and 1, go to one hand and
        // the rest to the other.
        card->faction = static_cast<Factions>(i % 4);
        card->rarity = static_cast<Rarities>(i / 4);
        card->cardName = "Card " + std::to_string(i);
        card->rule = "Kill a card of value 3 or less in a row of your side.";
        (i < 8 ? FactionManager::instance->P1Hand : FactionManager::instance->P2Hand).push_back(card);
        FactionCardDesigner::Dress(*card);
    }
    // Called once both hands are full, so the layout covers all sixteen cards.
    FactionManager::instance->AlignHands();
    // Sixty frames pass untimed, so first-frame work stays out of the result.
    f.board.engine().RunFrames(60);
    for (auto _ : state) f.board.engine().RunFrames(1);
    // Counts the community faces only; the sixteen faction faces are drawn as well.
    state.counters["faces"] = static_cast<double>(f.faces.size());
    // The renderer is a local declared after the fixture and is destroyed before it, so the engine
    // must let go of it here.
    f.board.engine().RemoveSystem(&render);
}
BENCHMARK(BM_MatchFrameWithFaces)->Unit(benchmark::kMillisecond);

}  // namespace
