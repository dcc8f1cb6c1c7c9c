// The match screen: the HUD's own work of one frame (its components' frame and tick updates with
// a banner running, three movement markers, the bubble, the picker and the skip button, the
// frame's ornament, the your-turn sparks and the board's sign), a whole rendered frame of a dealt
// board with its card faces and the HUD at 1280x720, and the client's own frame of that screen as
// the headless client runs it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/presentation/hud/BoardTextAnim.h"
#include "src/presentation/hud/FactionBubble.h"
#include "src/presentation/hud/HudController.h"
#include "src/presentation/hud/NextMovement.h"
#include "src/presentation/hud/SkipButton.h"
#include "src/presentation/hud/TurnOrderPicker.h"
#include "src/presentation/hud/UIManager.h"
#include "tests/support/MatchHarness.h"

namespace {

// One frame on its own, so that callgrind's --toggle-collect counts the measured frames alone.
[[gnu::noinline]] void MeasuredFrame(kyx::Engine& engine) {
    engine.RunFrames(1);
}

struct HudFixture {
    HudFixture() {
        CardDesignerManager::spriteFolder = KYX_CARD_FACES_DIR;
        CardDesignerManager::Ensure();
        const CardColors colours[] = {CardColors::blue,  CardColors::black, CardColors::brown,
                                      CardColors::green, CardColors::red,   CardColors::orange,
                                      CardColors::gray,  CardColors::purple};
        for (int i = 0; faces < 40 && i < 400; ++i) {
            CommunityCard* card = board.Deal(i % 7, colours[i % 8]);
            if (!card) continue;
            card->RefreshCard();
            CommCardDesigner::Dress(*card);
            ++faces;
        }
        for (int i = 0; i < 16; ++i) {
            auto* card = kyx::GameObject::Create("Faction")->AddComponent<FactionCard>();
            card->faction = static_cast<Factions>(i % 4);
            card->rarity = static_cast<Rarities>(i / 4);
            card->cardName = "Card " + std::to_string(i);
            card->rule = "Kill a card of value 3 or less in a row of your side.";
            (i < 8 ? FactionManager::instance->P1Hand : FactionManager::instance->P2Hand).push_back(card);
            FactionCardDesigner::Dress(*card);
        }
        FactionManager::instance->AlignHands();
        hud = UIManager::Create("Alice", "Bob");
        sign = BoardTextAnim::Create({60, -29, 0}, 1);
        sign->maxFramesDelay = 201;  // it runs its pictures every few seconds
        board.engine().RunFrames(2);
        ornament = hud->gameObject().FindChild("HudFrame")->GetComponent<HudController>();
        hud->CreateNextMovementUI(CardColors::red, 2);
        hud->CreateNextMovementUI(CardColors::blue, 1);
        hud->CreateNextMovementUI(CardColors::green, -1);
        hud->selectingCardBackground = true;
        FactionBubble::instance->ShowAssignCard(*FactionManager::instance->P1Hand.front());
        SkipButton::instance->OpenButton();
    }
    // The banner is kept running: it restarts before it would end.
    void KeepBanner() {
        if (hud->yourTurnCounter > 90) hud->YourTurnSprt("Your turn");
    }
    kyx::test::CardBoard board;
    UIManager* hud = nullptr;
    BoardTextAnim* sign = nullptr;
    HudController* ornament = nullptr;
    int faces = 0;
};

void BM_HudFrame(benchmark::State& state) {
    HudFixture f;
    std::vector<NextMovement*> markers = f.hud->Markers();
    f.hud->YourTurnSprt("Your turn");
    f.hud->StartTurnParticles();
    for (auto _ : state) {
        f.KeepBanner();
        f.hud->FixedUpdate();
        f.hud->Update();
        for (NextMovement* m : markers) m->Update();
        FactionBubble::instance->Update();
        TurnOrderPicker::instance->Update();
        SkipButton::instance->Update();
        f.ornament->Update();
        f.sign->Update();
        f.hud->yourTurnParticles->Update();
        benchmark::DoNotOptimize(f.hud->DimmerAlpha());
    }
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_MatchFrameWithHud(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    HudFixture f;
    kyx::RenderSystem render;
    if (!render.Open({kyx::RenderMode::Offscreen, 1280, 720})) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    f.board.engine().AddSystem(&render);
    kyx::GameObject* eye = kyx::GameObject::Create("Main Camera");
    eye->transform().localPosition = {0, 8, 0};
    eye->AddComponent<kyx::Camera>()->orthographicSize = 30;
    f.hud->YourTurnSprt("Your turn");
    f.hud->StartTurnParticles();
    f.board.engine().RunFrames(60);
    for (auto _ : state) {
        f.KeepBanner();
        MeasuredFrame(f.board.engine());
    }
    state.counters["faces"] = f.faces + 16;
    f.board.engine().RemoveSystem(&render);
}
BENCHMARK(BM_MatchFrameWithHud)->Unit(benchmark::kMillisecond);

// The same screen through the null renderer, with the event system and the mouse resting on the
// board: what the headless client's frame costs beside the drawing.
void BM_ClientFrameMatchWithHud(benchmark::State& state) {
    HudFixture f;
    kyx::Engine& engine = f.board.engine();
    kyx::RenderSystem render;
    render.Open({kyx::RenderMode::Null, 1280, 720});
    kyx::EventSystem events;
    engine.AddSystem(&events);
    engine.AddSystem(&render);
    kyx::GameObject* eye = kyx::GameObject::Create("Main Camera");
    eye->transform().localPosition = {0, 8, 0};
    eye->AddComponent<kyx::Camera>()->orthographicSize = 30;
    f.hud->YourTurnSprt("Your turn");
    f.hud->StartTurnParticles();
    events.InjectPointerMove({640, 400});
    engine.RunFrames(60);
    for (auto _ : state) {
        f.KeepBanner();
        MeasuredFrame(engine);
    }
    engine.RemoveSystem(&render);
    engine.RemoveSystem(&events);
}
BENCHMARK(BM_ClientFrameMatchWithHud)->Unit(benchmark::kMillisecond);

}  // namespace
