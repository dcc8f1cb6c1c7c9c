// The board effects in a two-client match: the host plays a kill card of each kill mode, both
// clients show the mode's effects through their own particle manager, both boards agree after
// every move, and once the kill is over no effect object is left on either client. The chained
// kill is drawn offscreen: its chains and its dissolving cube are saved as pictures and checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <iostream>
#include <set>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "src/match/CardManager.h"
#include "src/matchcontext/MatchContext.h"
#include "src/presentation/effects/Chains.h"
#include "src/presentation/effects/EffectComponents.h"
#include "src/presentation/effects/EffectHooks.h"
#include "src/presentation/effects/ParticleManager.h"
#include "tests/cards/faction/KillScenario.h"

using kyx::test::CardScenario;
using Particle = BoardActionHooks::Particle;

namespace {

// The effect hooks, noting which effects a client was asked for.
class WatchedEffects : public EffectBoardActionHooks {
  public:
    std::set<Particle> cast;
    bool hammer = false, chains = false, holesRemoved = false;
    void CastParticle(Particle p, kyx::Vector3 at) override {
        cast.insert(p);
        EffectBoardActionHooks::CastParticle(p, at);
    }
    void ShowHammer(bool shown, kyx::Vector3 at) override {
        hammer = hammer || shown;
        EffectBoardActionHooks::ShowHammer(shown, at);
    }
    void CastChains(const Chain& one, const Chain& two) override {
        chains = true;
        EffectBoardActionHooks::CastChains(one, two);
    }
    void RemoveBulletHoles() override {
        holesRemoved = true;
        EffectBoardActionHooks::RemoveBulletHoles();
    }
};

// Each client gets its manager (resting with the client) and the effect hooks.
struct ClientEffects {
    WatchedEffects board;
    EffectMatchHooks match;
    EffectDispatcherHooks dispatcher;
    ParticleManager* manager = nullptr;

    void Install(kyx::test::MatchClient& client, uint64_t seed) {
        const CardManager& b = client.board();
        std::array<kyx::Rect, 7> rows{};
        for (size_t r = 0; r < 7; ++r)
            rows[r] = {b.xDivisions[r], -25, b.xDivisions[r + 1] - b.xDivisions[r], 50};
        std::array<kyx::Rect, 4> slots{};
        const size_t slotRows[4] = {1, 2, 4, 5};
        for (size_t s = 0; s < 4; ++s)
            slots[s] = {b.xPositions[slotRows[s]] - 4.5f, b.rowEffectCardY - 5.5f, 9, 11};
        manager = ParticleManager::Create(rows, slots, seed, &client.context->gameObject());
        client.context->seams.boardActions = &board;
        client.context->seams.match = &match;
        client.context->seams.dispatcher = &dispatcher;
    }
};

struct Mode {
    const char* name;
    std::function<std::shared_ptr<CardScenario>()> make;  // shared: it deletes the scenario as made
    std::function<void(CardScenario&)> kill;              // the moves up to the end of the kills
    std::set<Particle> effects;
};

// The chained card's play up to its kill: a neutral card placed in the neutral row offers card 9.
void ChainedUpToItsKill(kyx::test::GameCardScenario& s) {
    s.SetBoard("1: 9 | 4: 10 11 | 5: 12");
    s.DrawNext({"9.1", "10.1", "11.1", "12.1"});
    s.Play();
    s.Drop("9.1", 3);
}

std::vector<Mode> Modes() {
    using kyx::test::KillScenario;
    return {
        {"normal",
         [] {
             return std::make_shared<KillScenario>(std::vector<std::string>(3, "01-1-012"),
                                                   Factions::alphaguard);
         },
         [](CardScenario& s) {
             s.SetBoard("0: 9 | 2: 5 | 4: 7");
             s.Play("01-1-012");
             s.Pick("7");
         },
         {Particle::Slash, Particle::KillDust}},
        {"dark scar",
         [] {
             return std::make_shared<KillScenario>(std::vector<std::string>(3, "01-2-001"),
                                                   Factions::alphaguard);
         },
         [](CardScenario& s) {
             s.SetBoard("2: 5 | 4: 7");
             s.Play("01-2-001");
             s.Pick("5");
             s.Pick("7");
         },
         {Particle::Blaster, Particle::KillDust}},
        {"azrael",
         [] {
             return std::make_shared<KillScenario>(std::vector<std::string>(3, "01-3-001"),
                                                   Factions::alphaguard);
         },
         [](CardScenario& s) {
             s.SetBoard("2: 5 | 4: 7");
             s.Play("01-3-001");
             s.Pick("5");
             s.Pick("7");
         },
         {Particle::Hammer, Particle::KillDust}},
        {"cobalt",
         [] {
             return std::make_shared<KillScenario>(std::vector<std::string>(3, "03-4-001"),
                                                   Factions::shadowcell);
         },
         [](CardScenario& s) {
             s.SetBoard("1: 9 | 4: 5 | 5: 6 7");
             s.Play("03-4-001");
             s.Pick("6");
         },
         {Particle::Minigun, Particle::KillDust}},
        {"chained",
         [] { return std::make_shared<kyx::test::GameCardScenario>("04-1-013"); },
         [](CardScenario& s) {
             ChainedUpToItsKill(static_cast<kyx::test::GameCardScenario&>(s));
             s.Pick("9");
         },
         {Particle::ChainsCube}},
    };
}

// Effect instances left on either client, resting or running (an idle pooled dust is switched off).
size_t Left(const kyx::GameObject& o) {
    size_t n = o.activeSelf() && !o.destroyed() && o.GetComponent<BoardEffect>() ? 1 : 0;
    for (auto& child : o.children()) n += Left(*child);
    return n;
}
size_t LiveEffects(kyx::Engine& engine) {
    size_t n = 0;
    for (auto& root : engine.activeScene().roots()) n += Left(*root);
    return n;
}

TEST(BoardEffects, EachKillModeShowsItsEffectsOnBothClientsAndLeavesNoEffectBehind) {
    for (const Mode& mode : Modes()) {
        SCOPED_TRACE(mode.name);
        std::shared_ptr<CardScenario> s = mode.make();
        ClientEffects host, guest;
        host.Install(s->host(), 1);
        guest.Install(s->guest(), 2);
        mode.kill(*s);
        ASSERT_TRUE(s->match.Settle());
        ASSERT_TRUE(s->match.AssertAgree(mode.name));
        for (ClientEffects* client : {&host, &guest}) {
            for (Particle p : mode.effects) EXPECT_TRUE(client->board.cast.count(p)) << int(p);
            EXPECT_EQ(client->board.hammer, std::string(mode.name) == "azrael");
            EXPECT_EQ(client->board.chains, std::string(mode.name) == "chained");
            EXPECT_TRUE(client->manager->bulletHoles().empty() || client->board.holesRemoved);
        }
        // Every burst ends by itself; what the kills placed, they removed.
        ASSERT_TRUE(s->match.RunUntil([&] { return LiveEffects(s->match.engine()) == 0; }, 500))
            << LiveEffects(s->match.engine()) << " effects left";
    }
}

// The chained kill drawn on the host: the two chains reach from the bubble's side to the card, and
// the lock cube dissolves in over it; both frames are saved for looking at.
TEST(BoardEffects, TheChainedKillDrawsItsChainsAndTheDissolvingCube) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    kyx::test::GameCardScenario s("04-1-013");
    ClientEffects host, guest;
    host.Install(s.host(), 1);
    guest.Install(s.guest(), 2);
    kyx::Engine& engine = s.match.engine();
    kyx::RenderSystem render;
    ASSERT_TRUE(render.Open({kyx::RenderMode::Offscreen, 640, 360}));
    kyx::GameObject* eye = kyx::GameObject::Create("Main Camera");
    auto* camera = eye->AddComponent<kyx::Camera>();
    camera->orthographicSize = 40;
    camera->backgroundColor = kyx::Color::Black();
    eye->transform().SetPosition({0, 2, -50});
    ChainedUpToItsKill(s);

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kyx-board-effects";
    std::filesystem::create_directories(folder);
    bool chainsSaved = false, cubeSaved = false;
    kyx::Color chainPixel;
    int cubeShown = -1;  // of 100 points over the cube
    // Looks once per frame, on the host's manager, for the moments it saves.
    struct Photographer : kyx::Component {
        std::function<void()> look;
        void LateUpdate() override { look(); }
    };
    auto* photographer = kyx::GameObject::Create("Photographer")->AddComponent<Photographer>();
    photographer->look = [&] {
        if (ParticleManager::instance != host.manager) return;
        const auto& chains = host.manager->chains();
        if (!chainsSaved && !chains.empty() && chains[0]) {
            render.Render();
            const auto& path = chains[0]->lrChains->positions;
            const kyx::Vector3 middle = path[path.size() / 2];
            const kyx::Vector2 at = camera->WorldToScreenPoint(middle);
            chainPixel = render.ReadPixel(int(at.x), int(at.y));
            chainsSaved = render.SaveScreenshot((folder / "chained-kill-chains.png").string());
        }
        ChainsCube* cube = engine.FindObjectOfType<ChainsCube>();
        if (!cubeSaved && cube && cube->material->dissolveAmount < 0.6f &&
            cube->material->dissolveAmount > 0.2f) {
            render.Render();
            cubeShown = 0;
            for (int i = 0; i < 100; ++i) {
                const kyx::Vector3 p = cube->transform().position() +
                                       kyx::Vector3{(i % 10 - 4.5f) * 0.7f, (i / 10 - 4.5f) * 0.7f, 0};
                const kyx::Vector2 at = camera->WorldToScreenPoint(p);
                const kyx::Color c = render.ReadPixel(int(at.x), int(at.y));
                cubeShown += c.r + c.g + c.b > 0.15f;
            }
            cubeSaved = render.SaveScreenshot((folder / "chained-kill-cube-dissolving.png").string());
        }
    };
    s.Pick("9");
    ASSERT_TRUE(s.match.Settle());
    ASSERT_TRUE(chainsSaved);
    ASSERT_TRUE(cubeSaved);
    std::cout << "[ pictures ] " << folder.string() << std::endl;
    // The chain's steel grey in the middle of the first chain.
    EXPECT_NEAR(chainPixel.r, 0.72f, 0.08f);
    EXPECT_NEAR(chainPixel.b, 0.8f, 0.08f);
    // Partly dissolved: some of the cube shows, not all of it.
    EXPECT_GT(cubeShown, 20);
    EXPECT_LT(cubeShown, 95);
}

}  // namespace
