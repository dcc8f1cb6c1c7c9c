// The deck editor on the whole catalogue: opening it on a full deck of the faction with the most
// cards (every card unlocked), and one frame drawn offscreen at 1280x720 while a card is carried
// across the list toward the deck.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "src/menus/DeckScreens.h"
#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCardData.h"
#include "src/menus/DeckBuilder.h"
#include "src/menus/DeckBuilderCard.h"
#include "src/services/localization/LocalizationManager.h"

namespace {

// The engine with the offscreen renderer, the texts, a hub owning every card and one deck of the
// biggest faction holding all of its slots' worth, and the editor built as the menu builds it.
struct EditorScene {
    kyx::Engine engine;
    kyx::RenderSystem render;
    kyx::EventSystem events;
    kyx::PlayerData* hub = nullptr;
    kyx::DeckBuilder* editor = nullptr;
    bool ok = false;

    EditorScene() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        kyx::Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        kyx::PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        if (!render.Open({kyx::RenderMode::Offscreen, 1280, 720})) return;
        engine.AddSystem(&events);
        engine.AddSystem(&render);
        hub = kyx::GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
        hub->localPlayer.playerName = "Ann";
        auto* texts =
            kyx::GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
        texts->LoadLocalization(kyx::Languages::english);
        ::Factions biggest = ::Factions::alphaguard;
        size_t most = 0;
        for (::Factions f :
             {::Factions::alphaguard, ::Factions::razorcorp, ::Factions::shadowcell, ::Factions::dawnlight}) {
            auto cards = hub->FactionCatalogue(f);
            for (const FactionCardData* card : cards) hub->unlockedCards.push_back(card->cardID);
            if (cards.size() > most) most = cards.size(), biggest = f;
        }
        std::vector<std::string> deck;
        int taken[4] = {};
        const int slots[4] = {18, 5, 5, 2};  // by Rarities value: action, neutral, epic, legendary
        for (const FactionCardData* card : hub->FactionCatalogue(biggest)) {
            const int r = static_cast<int>(card->rarity);
            if (!card->notInPlayerDecks && r >= 0 && r < 4 && taken[r] < slots[r]) {
                ++taken[r];
                deck.push_back(card->cardID);
            }
        }
        hub->KyxDecks.push_back({1, "Whole", biggest, deck});
        kyx::Canvas* canvas = kyx::UIFactory::CreateCanvas("Canvas", {1280, 720});
        editor = kyx::BuildDeckEditor(&canvas->gameObject());
        engine.RunFrames(2);
        ok = true;
    }
    ~EditorScene() {
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&events);
    }
};

void BM_DeckEditorOpen(benchmark::State& state) {
    EditorScene scene;
    if (!scene.ok) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    for (auto _ : state) {
        scene.editor->OpenDeckSelector(0);
        scene.engine.RunFrames(1);  // laid out and drawn once
        state.PauseTiming();
        scene.editor->CloseDeckBuilder();
        scene.engine.RunFrames(1);  // the closed list's cards are gone
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(scene.hub->unlockedCards.size());
}
BENCHMARK(BM_DeckEditorOpen)->Unit(benchmark::kMillisecond);

void BM_DeckEditorDragFrame(benchmark::State& state) {
    EditorScene scene;
    if (!scene.ok) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    scene.hub->KyxDecks[0].factionCardsID.clear();  // every card of the faction in the list
    scene.editor->OpenDeckSelector(0);
    scene.engine.RunFrames(2);
    kyx::DeckBuilderCard* card = scene.editor->instantiatedCards.front();
    const kyx::Vector2 from = card->ScreenPosition();
    scene.events.InjectPointerMove(from);
    scene.events.InjectPointerDown(from);
    scene.engine.RunFrames(1);
    // Picked up: carried 300 pixels to the right, then back and forth below the drop line.
    scene.events.InjectPointerMove({from.x + 300, from.y});
    scene.engine.RunFrames(1);
    if (!card->draggingRight) {
        state.SkipWithError("the card was not picked up");
        return;
    }
    float dx = 0;
    for (auto _ : state) {
        dx = dx > 200 ? 0 : dx + 7;
        scene.events.InjectPointerMove({from.x + 300 + dx, from.y + dx / 4});
        scene.engine.RunFrames(1);
    }
}
BENCHMARK(BM_DeckEditorDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
