#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "src/presentation/effects/Chains.h"
#include "src/presentation/effects/EffectComponents.h"
#include "src/presentation/effects/ParticleManager.h"

using namespace kyx;

namespace {

std::vector<Vector3> Path(Vector3 source, Vector3 target, CurveDirection direction, Vector3 increment) {
    Engine engine;
    auto* chain = GameObject::Create("Chain")->AddComponent<ChainLineRendererController>();
    ChainData data(source, target, 9, direction, increment);
    chain->SetStartPos(&data);
    return chain->ChainPath();
}

// The curve points from the first to the last (the path holds them reversed between T and S).
std::vector<Vector3> Points(const std::vector<Vector3>& path) {
    return {path.rbegin() + 1, path.rend() - 1};
}

TEST(ChainsTest, APathRunsFromTheTargetThroughNinePointsToTheSource) {
    const Vector3 S{-20, 30, 0}, T{10, -5, 0};
    const std::vector<Vector3> path = Path(S, T, CurveDirection::Left, {0, 1, 0.5f});
    ASSERT_EQ(path.size(), 11u);
    EXPECT_EQ(path.front(), T);
    EXPECT_EQ(path.back(), S);
}

TEST(ChainsTest, TheFirstHalfBowsEachWayAndTheSourcesSideAloneSetsTheXStep) {
    struct Case {
        const char* what;
        Vector3 source, target;
        CurveDirection direction;
        int bentPoints;  // points 0.. that step by the first half's rule
        float yStep;     // per point, with d the even step and I the increment below
        float zStep;
    };
    const Vector3 I{0, 1, 0.5f};
    // d = |T - S| / 9 on each axis.
    const Vector3 S{-20, 30, 0}, T{10, -6, 9};
    const float dy = 36.f / 9, dz = 9.f / 9;
    for (const Case& c : {Case{"left", S, T, CurveDirection::Left, 4, -(dy + I.y), -(dz + I.z)},
                          // More than 8 from the target's y: y steps by I.y - d.y, z by d.z + I.z.
                          Case{"right, far", S, T, CurveDirection::Right, 5, I.y - dy, dz + I.z}}) {
        const std::vector<Vector3> points = Points(Path(c.source, c.target, c.direction, I));
        Vector3 previous = c.source;
        for (int i = 0; i < c.bentPoints; ++i) {
            const Vector3 p = points[size_t(i)];
            EXPECT_NEAR(p.y - previous.y, c.yStep, 1e-4f) << c.what << " point " << i;
            EXPECT_NEAR(p.z - previous.z, c.zStep, 1e-4f) << c.what << " point " << i;
            EXPECT_NEAR(p.x - previous.x, 30.f / 9, 1e-4f) << c.what << " point " << i;
            previous = p;
        }
    }
    // A negative source x and a target at smaller x still step in +x, away from the target.
    const std::vector<Vector3> away = Points(Path({-10, 0, 0}, {-40, -3, 0}, CurveDirection::Left, {}));
    EXPECT_GT(away.back().x, -10);
    // A positive source x steps in -x.
    const std::vector<Vector3> back = Points(Path({10, 0, 0}, {40, -3, 0}, CurveDirection::Left, {}));
    EXPECT_LT(back.back().x, 10);
}

TEST(ChainsTest, InTheSecondHalfACoordinateInsideTheTargetBandStaysThere) {
    // Below the target after the first half, so the second half climbs back to it.
    const Vector3 S{-20, 0, 0}, T{10, 0, 0};
    const std::vector<Vector3> points = Points(Path(S, T, CurveDirection::Left, {0, 0.2f, 0.1f}));
    bool inside = false;
    float kept = 0;
    for (size_t i = 5; i < points.size(); ++i) {
        if (inside) EXPECT_EQ(points[i].y, kept) << "point " << i;
        if (!inside && std::fabs(points[i].y - T.y) < 1) {
            inside = true;
            kept = points[i].y;
        }
    }
    EXPECT_TRUE(inside) << "the chain closes on the card's y";
}

class ChainCastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = ParticleManager::Create({}, {}, 1);
        engine.RunFrames(1);
    }
    Engine engine;
    ParticleManager* manager = nullptr;
};

TEST_F(ChainCastTest, ChainsDeletedBeforeTheCubeHasFadedInLetItFinishThenFadeOut) {
    manager->DeleteChains();  // before any cast: harmless
    manager->CastChains({ChainData({-10, 20, 0}, {0, 0, 0}, 9, CurveDirection::Left, {0, 1, 1}),
                         ChainData({-10, 20, 0}, {0, 0, 0}, 9, CurveDirection::Right, {0, 0.5f, 0.1f})});
    ASSERT_EQ(manager->chains().size(), 2u);
    EXPECT_FALSE(manager->deletedChains());
    ASSERT_TRUE(manager->chains()[0]);
    EXPECT_EQ(manager->chains()[0]->lrChains->positions.size(), 11u);
    manager->CastChainsCubePrefab({0, 0, 0});
    engine.RunFrames(3);
    ChainsCube* cube = engine.FindObjectOfType<ChainsCube>();
    ASSERT_TRUE(cube);
    const float fadingIn = cube->material->dissolveAmount;
    EXPECT_GT(fadingIn, 0);
    EXPECT_LT(fadingIn, 1);
    manager->DeleteChains();
    engine.RunFrames(1);
    EXPECT_TRUE(manager->chains()[0] == nullptr && manager->chains()[1] == nullptr);
    // It keeps fading in to whole, then fades out and goes.
    float lowest = 1;
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            if (ChainsCube* c = engine.FindObjectOfType<ChainsCube>()) {
                lowest = std::min(lowest, c->material->dissolveAmount);
                return false;
            }
            return true;
        },
        3));
    EXPECT_EQ(lowest, 0);
    EXPECT_TRUE(engine.FindObjectsOfType<BoardEffect>().empty());
}

TEST_F(ChainCastTest, WithoutTheChainTemplateACastStillReplacesTheChainsAndClearsTheDeletion) {
    manager->DeleteChains();
    manager->ChainsPrefab = nullptr;
    manager->CastChains({ChainData(), ChainData(), ChainData()});
    EXPECT_EQ(manager->chains().size(), 3u);
    EXPECT_FALSE(manager->deletedChains());
    EXPECT_TRUE(engine.FindObjectsOfType<BoardEffect>().empty());
}

}  // namespace
