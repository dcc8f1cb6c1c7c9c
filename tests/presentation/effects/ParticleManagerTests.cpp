/*
 * Drives the board's particle manager and the effects it owns or creates: row and slot highlights,
 * landing dust, the arrow, bursts, holes, hammers, smoke and the slot glows. The manager is asked
 * for an effect, the engine is stepped, and the test then counts the BoardEffect instances left or
 * reads the manager's handles. Destroyed objects leave the scene only as frames run, so a frame is
 * stepped between a removal and its count. The last tests need no manager and run a line glow and
 * a projectile alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/match/FactionManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/presentation/effects/CardEffects.h"
#include "src/presentation/effects/EffectComponents.h"
#include "src/presentation/effects/ParticleManager.h"
#include "tests/support/LogCapture.h"

using namespace kyx;

namespace {

// Creates a manager on a board of seven rows and four slots and runs one frame, so every test
// starts with the components already started. The engine member comes first because the manager's
// objects live in it.
class ParticleManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::array<Rect, 7> rows;
        // Rows are 15 wide and touch, so row 0 spans x -52.5 to -37.5, row 3 is centred on 0 and
        // row 6 ends at 52.5.
        for (int r = 0; r < 7; ++r) rows[size_t(r)] = {-52.5f + 15 * r, -25, 15, 50};
        std::array<Rect, 4> slots;
        // Each slot is 9 wide and starts 15 after the one before. Slot 0 spans x -34.5 to -25.5,
        // inside row 1 with 3 to spare on either side.
        for (int s = 0; s < 4; ++s) slots[size_t(s)] = {-34.5f + 15 * s, -24, 9, 11};
        manager = ParticleManager::Create(rows, slots, 42);
        engine.RunFrames(1);
    }
    // Rows whose highlight of the list is shown.
    static std::vector<int> Shown(const std::array<GameObject*, 7>& list) {
        std::vector<int> rows;
        for (int r = 0; r < 7; ++r)
            if (list[size_t(r)]->activeSelf()) rows.push_back(r);
        return rows;
    }
    // Active effect instances in the scene (the manager's fixed highlights aside).
    size_t LiveEffects() const { return engine.FindObjectsOfType<BoardEffect>().size(); }

    Engine engine;
    ParticleManager* manager = nullptr;
};

// The area range leaves out its end: 2 to 5 lights rows 2, 3 and 4, a reversed range lights none,
// and -3 to 9 is cut to all seven rows. For the hover a negative row means none, while 9 is cut to
// the last row, 6.
TEST_F(ParticleManagerTest, AreaHighlightsClampTheirRangeAndTheHoverShowsOneRowAtMost) {
    struct Case {
        int from, to;
        std::vector<int> lit;
    };
    for (const Case& c : {Case{2, 5, {2, 3, 4}}, Case{5, 2, {}}, Case{-3, 9, {0, 1, 2, 3, 4, 5, 6}}}) {
        // Puts out the rows of the case before, so each expected list holds only its own range.
        manager->ClearAreaParticles();
        manager->ShowAreaParticles(c.from, c.to, CardParticleState::blue);
        EXPECT_EQ(Shown(manager->basicAreaParticles), c.lit) << c.from << ".." << c.to;
    }
    struct Hover {
        int asked;
        std::vector<int> shown;
    };
    // These cases run on from one another without a clear: asking for -1 must put out the hover on
    // row 3.
    for (const Hover& h : {Hover{3, {3}}, Hover{-1, {}}, Hover{-5, {}}, Hover{9, {6}}}) {
        manager->ShowAreaHover(h.asked);
        EXPECT_EQ(Shown(manager->areaHoverParticles), h.shown) << h.asked;
    }
}

// Unlike the range form, the call for a single row does not cut a bad row to the nearest one. The
// four calls below must give four warnings in all, with no highlight lit and no effect created.
TEST_F(ParticleManagerTest, ABadRowOrSlotLogsAndLightsNothing) {
    test::LogCapture log;
    manager->ClearAreaParticles();
    manager->ShowAreaParticles(7, CardParticleState::blue);
    manager->ShowAreaParticles(-1, CardParticleState::blue);
    manager->ShowRowParticles(4);
    manager->ShowLastingEffectVFX(3, true);
    EXPECT_TRUE(Shown(manager->basicAreaParticles).empty());
    for (GameObject* slot : manager->basicRowParticles) EXPECT_FALSE(slot->activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    EXPECT_EQ(LiveEffects(), 0u);
}

// Rows 0, 3 and 6 fall back to slot 0, and row 1 reaches the same glow. That is why the test can
// start the glow through row 3 and stop it through row 1.
TEST_F(ParticleManagerTest, TheTriggerGlowOfAnyRowWithoutASlotIsSlotZerosAndStopsOnTheEleventhFrame) {
    for (int row : {0, 3, 6}) EXPECT_EQ(ParticleManager::SlotOfRow(row), 0) << row;
    rowTriggerParticles* glow = manager->basicRowTriggerParticles[0];
    // Asked to stop while idle: left alone.
    manager->ClearRowTriggerParticles(1);
    EXPECT_FALSE(glow->StoppingParticleSystem);
    manager->ShowRowTriggerParticles(3);
    engine.RunFrames(25);  // past the delay of its creation
    ASSERT_TRUE(glow->particleSystem->isEmitting());
    manager->ClearRowTriggerParticles(1);
    // The stop is delayed: the glow still emits after ten frames and goes off on the next one,
    // even though another start was asked for in between.
    engine.RunFrames(10);
    EXPECT_TRUE(glow->particleSystem->isEmitting());
    manager->ShowRowTriggerParticles(1);  // a start in between keeps the stop
    engine.RunFrames(1);
    EXPECT_FALSE(glow->particleSystem->isEmitting());
    EXPECT_TRUE(glow->alreadyStopped);
}

// Idle dust objects are taken from the pool first; only when all are busy is an extra made from
// the template. When done, pooled dust is switched off and parked for the next cast, while the
// extra is destroyed, so the pool keeps its size.
TEST_F(ParticleManagerTest, LandingDustReusesItsPoolAndAnExtraIsDestroyedWhenDone) {
    const size_t pool = manager->dustsCardParticles.size();
    ASSERT_GT(pool, 0u);
    // Runs to i == pool on purpose, one cast more than the pool can serve.
    for (size_t i = 0; i <= pool; ++i) manager->CastDustParticle({float(i), 0, 0});
    engine.RunFrames(1);
    EXPECT_EQ(LiveEffects(), pool + 1);  // the pool, busy, and one extra
    ASSERT_TRUE(engine.RunUntil([&] { return LiveEffects() == 0; }, 5));
    ASSERT_EQ(manager->dustsCardParticles.size(), pool);
    for (GameObject* dust : manager->dustsCardParticles) {
        EXPECT_FALSE(dust->activeSelf());
        EXPECT_EQ(dust->transform().position(), ParticleCardDust::kParkPosition);
    }
    // Without the extra's template a busy pool shows nothing more, with a line saying so.
    manager->dustCardParticle = nullptr;
    // Makes the whole pool busy again before the log is captured, so the one error counted belongs
    // to the single cast after it.
    for (size_t i = 0; i < pool; ++i) manager->CastDustParticle({});
    test::LogCapture log;
    manager->CastDustParticle({});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The line stores its end in positions[0] and its start in positions[1]. Once the end has been
// set, a new start is ignored, so (30, 30, 0) must not show up. A second show keeps the arrow that
// is already there.
TEST_F(ParticleManagerTest, TheArrowTakesItsStartOnlyBeforeItsEndMovedAndOneExistsAtATime) {
    manager->SetBlinkArrowEndPos({1, 1, 0});  // no arrow: nothing happens
    manager->ShowBlinkArrow();
    LineRenderer* arrow = manager->blinkArrow();
    ASSERT_TRUE(arrow);
    manager->ShowBlinkArrow();
    EXPECT_EQ(manager->blinkArrow(), arrow);
    manager->SetBlinkArrowStartPos({-15, -5, 0});
    manager->SetBlinkArrowEndPos({15, 5, 0});
    manager->SetBlinkArrowStartPos({30, 30, 0});
    EXPECT_EQ(arrow->positions[1], (Vector3{-15, -5, 0}));
    EXPECT_EQ(arrow->positions[0], (Vector3{15, 5, 0}));
    manager->SetBlinkArrowColor({0, 1, 1, 1});
    EXPECT_EQ(arrow->material->tint, (Color{0, 1, 1, 1}));
    // The manager drops its handle at once, but the object itself is gone only after the next
    // frame.
    manager->HideBlinkArrow();
    EXPECT_EQ(manager->blinkArrow(), nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(LiveEffects(), 0u);
}

// Everything is cast at once and sorted out by what remains after three seconds: bursts have
// removed themselves, and the rest stays until the manager is told to remove it.
TEST_F(ParticleManagerTest, BurstsEndByThemselvesWhileHolesHammersAndSmokeWaitForTheirRemoval) {
    manager->CastSlashParticle({0, 0, 0});
    manager->CastKillDustParticle({0, 0, 0});
    manager->CastHammerParticle({0, 0, 0});
    manager->CastRessParticle({0, 0, 0});
    manager->CastBlinkParticles({0, 0, 0});
    manager->CastPMoonSmokePrefab({0, 0, 0});
    manager->CastBlasterParticle({5, 5, 0});
    manager->blasterParticlePrefab = nullptr;  // a missing burst still leaves its hole
    manager->CastBlasterParticle({6, 6, 0});
    manager->CastMinigunParticle({7, 7, 0});
    // Two blaster casts and one minigun cast leave a hole each, in order of casting. Holes are
    // placed at z -3 whatever z the cast was given.
    ASSERT_EQ(manager->bulletHoles().size(), 3u);
    EXPECT_EQ(manager->bulletHoles()[1]->transform().position(), (Vector3{6, 6, -3}));
    manager->ShowHammer({0, -9, 0});
    // The second show makes a new hammer without removing this one. The manager then follows only
    // the new one, so HideHammer leaves the first in the scene.
    GameObject* first = manager->hammerObj();
    manager->ShowHammer({0, -9, 0});
    EXPECT_NE(manager->hammerObj(), first);
    manager->AutoStartParticleEffect("Third Eye");
    // Asking for the same effect twice must not create a second smoke container.
    manager->AutoStartParticleEffect("Third Eye");
    EXPECT_EQ(manager->currentEffectMode, EffectMode::ThirdEyeEffect);
    EXPECT_EQ(engine.FindObjectsOfType<SmokeSpriteController>().size(), 1u);

    engine.RunFor(3);
    // Left: three holes, two hammers, the smoke container.
    EXPECT_EQ(LiveEffects(), 6u);
    // Takes the six down to two: three holes and the tracked hammer go within a frame. The
    // repeated HideHammer finds nothing to hide and must do no harm.
    manager->DestroyAllBulletHoles();
    manager->HideHammer();
    manager->HideHammer();
    manager->DestroySmokeContainer();
    engine.RunFrames(1);
    EXPECT_TRUE(manager->bulletHoles().empty());
    EXPECT_EQ(manager->hammerObj(), nullptr);
    EXPECT_EQ(LiveEffects(), 2u);  // the first hammer, and the smoke until its particles are gone
    ASSERT_TRUE(engine.RunUntil([&] { return !manager->smokeContainer(); }, 10));
    EXPECT_EQ(LiveEffects(), 1u);
    manager->AutoStartParticleEffect("Quattro");
    EXPECT_EQ(manager->currentEffectMode, EffectMode::QuattroEffect);
    // A name that is not known sets the mode back to normal and does not keep the previous one.
    manager->AutoStartParticleEffect("Anything");
    EXPECT_EQ(manager->currentEffectMode, EffectMode::Normal);
}

// The container must wait for the last of its two particle systems, not the first. One is
// therefore emptied by hand while the other lives on, and the delay is measured from the end of
// the longer one.
TEST_F(ParticleManagerTest, TheSmokeContainerGoesHalfASecondToASecondAfterItsLastEffectEnds) {
    manager->CastSmokeContainer();
    SmokeSpriteController* smoke = manager->smokeContainer();
    ASSERT_TRUE(smoke);
    ASSERT_EQ(smoke->particleRender.size(), 2u);
    engine.RunFor(2);
    smoke->StopParticlesAndDelete();
    ParticleSystem* longer = smoke->particleRender[1];
    smoke->particleRender[0]->Clear();  // one ends at once; the other lives on
    double lastEnded = -1;
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            // The time is taken once, on the first check that finds the system ended. After that
            // the left side is false and the pointer is no longer read, which matters because the
            // system may be destroyed along with its container.
            if (lastEnded < 0 && !longer->IsAlive(false)) lastEnded = Time::time();
            return !manager->smokeContainer();
        },
        20));
    ASSERT_GE(lastEnded, 0);
    // The half second to a second, with 0.05 s of slack at both ends because time moves in whole
    // frames.
    EXPECT_GE(Time::time() - lastEnded, 0.45);
    EXPECT_LE(Time::time() - lastEnded, 1.05);
}

// The first cast settles the size, the maximum and the growth switch. The second, which asks for
// growth, returns the same image with all of them unchanged. Both images must take index 0
// although the card was among the children before them.
TEST_F(ParticleManagerTest, TheEpicSmokeAndShineExistOnceFirstAmongTheirSiblingsAndTakeTheirTint) {
    GameObject* screen = GameObject::Create("EpicScreen");
    GameObject::Create("Card", screen);
    manager->CastSmokeParticle({10, 20, 0}, screen, false, {200, 900}, {1050, 1050});
    Image* smoke = manager->imgSmoke();
    ASSERT_TRUE(smoke);
    manager->CastSmokeParticle({0, 0, 0}, screen, true);
    EXPECT_EQ(manager->imgSmoke(), smoke);
    EXPECT_EQ(smoke->gameObject().SiblingIndex(), 0);
    EXPECT_EQ(RectTransform::Of(&smoke->gameObject())->sizeDelta, (Vector2{200, 900}));
    auto* grow = smoke->gameObject().GetComponent<SmokeParticleGrow>();
    ASSERT_TRUE(grow);
    EXPECT_FALSE(grow->canGrow);
    EXPECT_EQ(grow->maxSize, (Vector2{1050, 1050}));
    manager->SetSmokeColor({1, 0, 0, 1});
    EXPECT_EQ(smoke->material->tint, (Color{1, 0, 0, 1}));
    manager->CastShine({0, 0, 0}, screen);
    ASSERT_TRUE(manager->imgShine());
    EXPECT_EQ(manager->imgShine()->gameObject().SiblingIndex(), 0);
    manager->SetShineColor({0, 1, 0, 1});
    EXPECT_EQ(manager->imgShine()->material->tint, (Color{0, 1, 0, 1}));
    // The images go with their parent, without the manager being told. Its getters must then give
    // null and not a stale pointer.
    GameObject::Destroy(screen);
    engine.RunFrames(1);
    EXPECT_EQ(manager->imgSmoke(), nullptr);
    EXPECT_EQ(manager->imgShine(), nullptr);
}

// The slot glows follow the slots' cards each frame: a card that drew its community card glows in
// that community's colour, any other card (one that draws nothing, or has drawn none yet) in the
// colour for none, and a slot left empty goes dark at once, its particles cleared.
TEST_F(ParticleManagerTest, EachSlotGlowsInTheColourItsCardDrewAndAnEmptiedSlotClearsAtOnce) {
    LastingEffectParticlesManager* glows = LastingEffectParticlesManager::instance;
    ASSERT_TRUE(glows);
    auto* factions = GameObject::Create("FactionManager")->AddComponent<FactionManager>();
    struct Slot {
        bool requiresDraw;
        CardColors drew;
        Color glow;
    };
    // Slot 1 is the telling case: it carries green but does not require a draw, so it glows in the
    // colour for none. Slot 2 requires a draw but has none yet and gets the same colour.
    const Slot slots[4] = {{true, CardColors::red, glows->communityColors[size_t(CardColors::red)]},
                           {false, CardColors::green, glows->noCommunityColor},
                           {true, CardColors::none, glows->noCommunityColor},
                           {true, CardColors::blue, glows->communityColors[size_t(CardColors::blue)]}};
    for (size_t i = 0; i < 4; ++i) {
        auto* card = GameObject::Create("Lasting " + std::to_string(i))->AddComponent<LastingEffectBase>();
        card->requiresDraw = slots[i].requiresDraw;
        card->colorDrown = slots[i].drew;
        factions->rowEffectsCards[i] = card;
    }
    // Gives particles time to build up, so the zero count checked later shows a real clearing.
    engine.RunFor(0.5);
    for (size_t i = 0; i < 4; ++i) {
        ParticleSystem* p = glows->particles[i];
        EXPECT_TRUE(p->isEmitting()) << i;
        EXPECT_GT(p->particleCount(), 0) << i;
        EXPECT_EQ(p->startColor, slots[i].glow) << i;
    }
    // Only slot 3 is emptied. Stopping its emission alone would leave living particles behind, so
    // both the emission and the count are checked after a single frame, and slot 0 must go on as
    // before.
    factions->rowEffectsCards[3] = nullptr;
    engine.RunFrames(1);
    EXPECT_FALSE(glows->particles[3]->isEmitting());
    EXPECT_EQ(glows->particles[3]->particleCount(), 0);
    EXPECT_TRUE(glows->particles[0]->isEmitting());
}

// A line glow recolours itself and its first child when its state changes to white, blue or red,
// keeps its colours for yellow and none, and plays again after each change.
TEST(ParticleLineGenericTest, WhiteBlueAndRedRecolourTheLineAndItsChildWhileYellowAndNoneKeepTheirs) {
    Engine engine;
    GameObject* o = GameObject::Create("Line");
    auto* own = o->AddComponent<ParticleSystem>();
    auto* child = GameObject::Create("Core", o)->AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {own, child}) {
        p->settings.looping = true;
        p->settings.rateOverTime = 30;
        p->startColor = {0.5f, 0.5f, 0.5f, 1};
    }
    auto* line = o->AddComponent<ParticleLineGeneric>();
    engine.RunFrames(1);
    EXPECT_EQ(line->particleSystemChild, child);
    struct Step {
        CardParticleState state;
        Color rgb;
    };
    const Color grey{0.5f, 0.5f, 0.5f, 1}, red{1, 0.26f, 0.26f, 1};
    // Yellow comes first to show that the original grey is kept, and none and yellow come again
    // after red to show that the last colour is kept too, not reset to grey.
    for (const Step& s : {Step{CardParticleState::yellow, grey}, Step{CardParticleState::white, {1, 1, 1, 1}},
                          Step{CardParticleState::blue, {0, 0.3f, 1, 1}}, Step{CardParticleState::red, red},
                          Step{CardParticleState::none, red}, Step{CardParticleState::yellow, red}}) {
        // Stopped by hand before each change, so the emission seen a frame later proves that the
        // change started it again.
        own->Stop();
        line->state = s.state;
        engine.RunFrames(1);
        EXPECT_TRUE(own->isEmitting()) << int(s.state);
        // Grey means no recolouring has happened yet, so both alphas are still the 1 set above.
        // Once recoloured, the line has 0.22 and its child 0.7, and these stay through none and
        // yellow.
        const bool kept = s.rgb == grey;
        for (auto [p, alpha] : {std::pair{own, kept ? 1 : 0.22f}, std::pair{child, kept ? 1 : 0.7f}}) {
            EXPECT_EQ(p->startColor, (Color{s.rgb.r, s.rgb.g, s.rgb.b, alpha})) << int(s.state);
        }
        EXPECT_EQ(line->lastState, s.state);
    }
}

// A projectile starts at its speed along its direction, its acceleration acting along that
// direction and gravity pulling it down: after one second it lies where the motion puts it.
TEST(GenericBulletMovementTest, EachDirectionMovesAtItsSpeedWithItsAccelerationAndGravityDown) {
    // k is about 1 / sqrt(2), so the diagonals have unit length and the bullet covers the same
    // distance along each direction.
    constexpr float k = 0.7071f, v = 10, a = 4, g = 2;
    struct Case {
        DirectionOfMovement direction;
        Vector2 along;  // unit direction of the speed and the acceleration
    };
    for (const Case& c :
         {Case{DirectionOfMovement::Horizontal, {1, 0}}, Case{DirectionOfMovement::Vertical, {0, 1}},
          Case{DirectionOfMovement::Diagonal1, {k, k}}, Case{DirectionOfMovement::Diagonal2, {k, -k}}}) {
        // A new engine for each case starts the clock again, which lets Time::time() serve below
        // as the bullet's time in flight.
        Engine engine;
        GameObject* o = GameObject::Create("Bullet");
        o->transform().localPosition = {5, 5, 2};
        auto* bullet = o->AddComponent<GenericBulletMovement>();
        bullet->directionOfMovement = c.direction;
        bullet->speed = v;
        bullet->acceleration = a;
        bullet->gravity = g;
        engine.RunFor(1);
        // The time really reached is used and not a flat 1, since the run advances in whole
        // frames.
        const double t = Time::time();
        // Distance under constant acceleration, with gravity taken off y only. At t = 1 a
        // horizontal bullet has moved 10 + 2 = 12 in x and -1 in y, a vertical one 12 - 1 = 11 in
        // y, and the falling diagonal about 8.5 in x and -9.5 in y.
        const auto expected = [&](float along, float down) {
            return static_cast<float>(along * v * t + along * a * t * t / 2 - down * g * t * t / 2);
        };
        const Vector3 at = o->transform().localPosition;
        // Each frame's step moves on the speed it has just reached: a frame's worth ahead at most.
        EXPECT_NEAR(at.x - 5, expected(c.along.x, 0), 0.15f) << int(c.direction);
        EXPECT_NEAR(at.y - 5, expected(c.along.y, 1), 0.15f) << int(c.direction);
        // The movement stays in the plane; z keeps the exact value it was placed with.
        EXPECT_EQ(at.z, 2);
    }
}

}  // namespace
