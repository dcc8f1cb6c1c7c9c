#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/presentation/effects/CardEffects.h"

using namespace kyx;

namespace {

ParticleSystem* GlowPart(GameObject* parent, const char* name) {
    auto* p = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->settings.looping = true;
    p->settings.rateOverTime = 20;
    return p;
}

TEST(CardEffectsTest, WhiteAndYellowGlowWhileBlueRedAndNoneSwitchTheGlowOff) {
    Engine engine;
    GameObject::Create("Board")->AddComponent<CardManager>();
    GameObject* card = GameObject::Create("Card");
    auto* community = card->AddComponent<CommunityCard>();
    GameObject* glowObject = GameObject::Create("Glow", card);
    auto* glow = glowObject->AddComponent<CardParticleGeneric>();
    glow->relatedCard = community;
    glow->particles = {GlowPart(glowObject, "Edge"), GlowPart(glowObject, "Corners")};
    engine.RunFrames(1);
    struct Step {
        CardParticleState state;
        bool shown;
        float alpha;
        float blue;
    };
    for (const Step& s :
         {Step{CardParticleState::white, true, 0.22f, 1}, Step{CardParticleState::blue, false, 0, 0},
          Step{CardParticleState::yellow, true, 0.22f, 0.25f}, Step{CardParticleState::red, false, 0, 0},
          Step{CardParticleState::white, true, 0.22f, 1}, Step{CardParticleState::none, false, 0, 0}}) {
        community->cardParticleState = s.state;
        engine.RunFrames(1);
        for (ParticleSystem* p : glow->particles) {
            EXPECT_EQ(p->gameObject().activeSelf(), s.shown) << int(s.state);
            EXPECT_EQ(p->isEmitting(), s.shown) << int(s.state);
            if (s.shown) {
                EXPECT_FLOAT_EQ(p->startColor.a, s.alpha);
                EXPECT_FLOAT_EQ(p->startColor.b, s.blue);
            }
        }
    }
}

class StatusAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject::Create("Board")->AddComponent<CardManager>();
        GameObject* cardObject = GameObject::Create("Card");
        card = cardObject->AddComponent<CommunityCard>();
        GameObject* overlay = GameObject::Create("Frozen", cardObject);
        overlay->AddComponent<SpriteRenderer>();
        GameObject::Create("Sparkles", overlay);
        for (int i = 0; i < 4; ++i) frames.push_back(Sprite::Create(Texture::Solid(2, 2, Color::White())));
        // The frames are the designer's; set before the first tick as the template would.
        animation = overlay->AddComponent<StatusAnimation>();
        animation->animationFrames = frames;
        animation->animationType = StatusAnimationTypes::Freeze;
    }
    void Freeze(bool on) {
        if (on)
            card->statusManager.Add<FrozenStatus>(nullptr);
        else
            card->statusManager.RemoveIf(
                [](const CommCardStatus& s) { return s.Kind() == StatusKind::Frozen; });
        card->statusManager.UpdateStatus();
    }
    int Shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (animation->rend->sprite == frames[i]) return static_cast<int>(i);
        return animation->rend->sprite ? -2 : -1;
    }
    Engine engine;
    CommunityCard* card = nullptr;
    StatusAnimation* animation = nullptr;
    std::vector<std::shared_ptr<Sprite>> frames;
};

TEST_F(StatusAnimationTest, AStatusPlaysAFrameEveryFiveTicksAndRunsBackFromWhereItWasWhenItEnds) {
    Freeze(true);
    engine.RunTicks(5);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(animation->playedFreezeSound);
    engine.RunTicks(5);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(animation->particles->activeSelf());
    Freeze(false);  // halfway: back from frame 1
    engine.RunTicks(4);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(animation->particles->activeSelf());
    engine.RunTicks(1);
    EXPECT_EQ(Shown(), 0);
    engine.RunTicks(5);
    EXPECT_EQ(Shown(), -1);
    engine.RunTicks(20);
    EXPECT_EQ(Shown(), -1);
}

TEST_F(StatusAnimationTest, ABigCardKeepsItsFramesButHidesTheSparklesAndASecondFreezeIsSilent) {
    Freeze(true);
    card->SetDisplSize(DisplaySize::big);
    engine.RunTicks(40);
    EXPECT_EQ(Shown(), 3);  // held at the last frame
    EXPECT_FALSE(animation->particles->activeSelf());
    Freeze(false);
    engine.RunTicks(40);
    EXPECT_TRUE(animation->playedFreezeSound) << "never cleared in the card's life";
    Freeze(true);
    engine.RunTicks(5);
    EXPECT_TRUE(animation->playedFreezeSound);
    EXPECT_FALSE(animation->playedAlliesSound);
}

TEST(CardEffectsTest, TheDissolveTakesOneSecondEachTimeItIsEnabledAndEndsHidden) {
    Engine engine;
    GameObject* overlay = GameObject::Create("Dissolve");
    overlay->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Texture::Solid(4, 4, Color::White()));
    auto* dissolve = overlay->AddComponent<CommunityCardDissolve>();
    for (int round = 0; round < 2; ++round) {
        overlay->SetActive(true);
        EXPECT_EQ(dissolve->material->threshold, 0) << round;
        engine.RunFor(0.5);
        EXPECT_GT(dissolve->material->threshold, 0.3f) << round;
        EXPECT_LT(dissolve->material->threshold, 0.7f) << round;
        EXPECT_TRUE(overlay->activeSelf());
        engine.RunFor(0.6);
        EXPECT_EQ(dissolve->material->threshold, 1) << round;
        EXPECT_FALSE(overlay->activeSelf()) << round;
    }
}

TEST(CardEffectsTest, TheSmokeImageGrowsBothAxesAtOneSpeedAndStopsEachAtItsMaximum) {
    Engine engine;
    GameObject* smoke = GameObject::Create("Smoke");
    RectTransform::Of(smoke)->sizeDelta = {200, 900};
    auto* grow = smoke->AddComponent<SmokeParticleGrow>();
    grow->speed = 300;
    engine.RunFor(0.5);
    const Vector2 half = RectTransform::Of(smoke)->sizeDelta;
    EXPECT_NEAR(half.x - 200, half.y - 900, 15);  // the same growth on both axes
    EXPECT_GT(half.x, 300);
    engine.RunFor(5);
    EXPECT_EQ(RectTransform::Of(smoke)->sizeDelta, (Vector2{1050, 1050}));
    grow->canGrow = false;
    grow->maxSize = {2000, 2000};
    engine.RunFor(1);
    EXPECT_EQ(RectTransform::Of(smoke)->sizeDelta, (Vector2{1050, 1050}));
}

}  // namespace
