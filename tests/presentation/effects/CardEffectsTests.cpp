/*
 * Checks the visual effects attached to cards: glows, status overlays, the dissolve, the growing
 * smoke image and the screen copy. Most tests drive a component through the state it watches, such
 * as a card's particle state or its status list, then step the engine and read what is displayed.
 * Status animations are counted in ticks and the dissolve and growth in seconds, while the screen
 * copy needs a real offscreen render whose pixels can be read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/RectTransform.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/presentation/effects/CardEffects.h"

using namespace kyx;

namespace {

// Makes a looping emitter that does not start by itself, so any emission seen later was started by
// the glow component under test. Looping keeps it from running out between steps.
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
    // Every lit state is followed by a dark one and white comes twice, so the glow has to come
    // back after being switched off. The blue channel tells the two lit colours apart: 1 for
    // white, 0.25 for yellow.
    for (const Step& s :
         {Step{CardParticleState::white, true, 0.22f, 1}, Step{CardParticleState::blue, false, 0, 0},
          Step{CardParticleState::yellow, true, 0.22f, 0.25f}, Step{CardParticleState::red, false, 0, 0},
          Step{CardParticleState::white, true, 0.22f, 1}, Step{CardParticleState::none, false, 0, 0}}) {
        community->cardParticleState = s.state;
        engine.RunFrames(1);
        for (ParticleSystem* p : glow->particles) {
            EXPECT_EQ(p->gameObject().activeSelf(), s.shown) << int(s.state);
            EXPECT_EQ(p->isEmitting(), s.shown) << int(s.state);
            // Colours are compared only while the glow is lit; the zeros in the dark steps are
            // placeholders.
            if (s.shown) {
                EXPECT_FLOAT_EQ(p->startColor.a, s.alpha);
                EXPECT_FLOAT_EQ(p->startColor.b, s.blue);
            }
        }
    }
}

// Builds a card with a freeze overlay below it, holding a sprite renderer, a child for the
// sparkles and four frames. The engine is a member, so it exists before SetUp creates the first
// object and outlives the frames, which are released before it.
class StatusAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject::Create("Board")->AddComponent<CardManager>();
        GameObject* cardObject = GameObject::Create("Card");
        card = cardObject->AddComponent<CommunityCard>();
        GameObject* overlay = GameObject::Create("Frozen", cardObject);
        overlay->AddComponent<SpriteRenderer>();
        GameObject::Create("Sparkles", overlay);
        // The four sprites look alike; Shown() tells them apart by pointer, so each needs its own
        // instance.
        for (int i = 0; i < 4; ++i) frames.push_back(Sprite::Create(Texture::Solid(2, 2, Color::White())));
        // The frames are the designer's; set before the first tick as the template would.
        animation = overlay->AddComponent<StatusAnimation>();
        animation->animationFrames = frames;
        animation->animationType = StatusAnimationTypes::Freeze;
    }
    // Adds or removes the frozen status and then calls UpdateStatus in both cases, so the overlay
    // reacts to the changed list on the ticks that follow.
    void Freeze(bool on) {
        if (on)
            card->statusManager.Add<FrozenStatus>(nullptr);
        else
            card->statusManager.RemoveIf(
                [](const CommCardStatus& s) { return s.Kind() == StatusKind::Frozen; });
        card->statusManager.UpdateStatus();
    }
    // Gives the index of the displayed frame, -1 when no sprite is set and -2 for a sprite that is
    // not one of the four, so a failed check shows which of these happened.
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

// Frame 0 is up by tick 5 and frame 1 by tick 10. Once the status ends, frame 1 stays for four
// more ticks, the fifth brings frame 0 and another five bring none. The last twenty ticks show
// that the animation does not start over.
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

// Forty ticks are eight steps of five, twice what four frames need, so the animation must hold
// frame 3 and not wrap to 0. The big display size hides only the sparkles.
TEST_F(StatusAnimationTest, ABigCardKeepsItsFramesButHidesTheSparklesAndASecondFreezeIsSilent) {
    Freeze(true);
    card->SetDisplSize(DisplaySize::big);
    engine.RunTicks(40);
    EXPECT_EQ(Shown(), 3);  // held at the last frame
    EXPECT_FALSE(animation->particles->activeSelf());
    Freeze(false);
    engine.RunTicks(40);
    EXPECT_TRUE(animation->playedFreezeSound) << "never cleared in the card's life";
    // The flag set by the first freeze is still set here, after the status was removed and the
    // frames ran back.
    Freeze(true);
    engine.RunTicks(5);
    EXPECT_TRUE(animation->playedFreezeSound);
    EXPECT_FALSE(animation->playedAlliesSound);
}

// The second round matters: the overlay hid itself at the end of the first, so enabling it again
// must restart the threshold from 0 and not leave it at 1.
TEST(CardEffectsTest, TheDissolveTakesOneSecondEachTimeItIsEnabledAndEndsHidden) {
    Engine engine;
    GameObject* overlay = GameObject::Create("Dissolve");
    overlay->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Texture::Solid(4, 4, Color::White()));
    auto* dissolve = overlay->AddComponent<CommunityCardDissolve>();
    for (int round = 0; round < 2; ++round) {
        overlay->SetActive(true);
        // Read before any frame runs, so the reset has to come from the enabling itself.
        EXPECT_EQ(dissolve->material->threshold, 0) << round;
        engine.RunFor(0.5);
        EXPECT_GT(dissolve->material->threshold, 0.3f) << round;
        EXPECT_LT(dissolve->material->threshold, 0.7f) << round;
        EXPECT_TRUE(overlay->activeSelf());
        // Brings the round to 1.1 s, just past the one second the dissolve takes.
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
    // At 300 units a second this adds about 150 to each axis: x goes from 200 to about 350, and y
    // from 900 to about 1050, right at its maximum. The tolerance of 15 allows for whole frames.
    engine.RunFor(0.5);
    const Vector2 half = RectTransform::Of(smoke)->sizeDelta;
    EXPECT_NEAR(half.x - 200, half.y - 900, 15);  // the same growth on both axes
    EXPECT_GT(half.x, 300);
    // Long enough for x, which needs 850 / 300, about 2.8 s in all. The axis that arrived first
    // has to wait at its maximum meanwhile.
    engine.RunFor(5);
    EXPECT_EQ(RectTransform::Of(smoke)->sizeDelta, (Vector2{1050, 1050}));
    // With the maximum raised to 2000 there is room to grow again, so only the switch can be
    // holding the size.
    grow->canGrow = false;
    grow->maxSize = {2000, 2000};
    engine.RunFor(1);
    EXPECT_EQ(RectTransform::Of(smoke)->sizeDelta, (Vector2{1050, 1050}));
}

// The screen copy takes the pixels under its rectangle the right way up, wherever a canvas scaled
// to the window puts that rectangle on the screen.
TEST(CardEffectsTest, TheScreenCopyTakesThePixelsUnderItsRectangleTheRightWayUpAtAnyWindowSize) {
    // Must come before the render system opens; the dummy driver lets SDL start on a machine
    // without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The second size is half the canvas's own 1280x720, so the rectangle of 200x100 units covers
    // 200x100 pixels in the first case and 100x50 in the second.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{640, 360}}) {
        Engine engine;
        RenderSystem render;
        ASSERT_TRUE(render.Open({RenderMode::Offscreen, width, height}));
        engine.AddSystem(&render);
        GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::Black();
        Canvas* canvas = UIFactory::CreateCanvas("Cards", {1280, 720});
        // Red over blue, 200 x 100 canvas units from (800, 450) up.
        UIFactory::CreateImage(&canvas->gameObject(), "Top", {1, 0, 0, 1},
                               {{0, 0}, {800, 500}, {200, 50}, {0, 0}});
        // Covers y 450 to 500, with the red image on 500 to 550, so the copied rectangle holds
        // exactly the two halves. Canvas y grows upward while texture rows are read from the top,
        // hence red is expected in the first rows.
        UIFactory::CreateImage(&canvas->gameObject(), "Bottom", {0, 0, 1, 1},
                               {{0, 0}, {800, 450}, {200, 50}, {0, 0}});
        RectTransform* area = UIFactory::CreateRect(&canvas->gameObject(), "CardImage",
                                                    {{0, 0}, {800, 450}, {200, 100}, {0, 0}});
        auto* copy = GameObject::Create("ScreenCopy")->AddComponent<CardEffect>();
        copy->rectT = area;
        copy->sprite = GameObject::Create("Copied")->AddComponent<SpriteRenderer>();
        engine.RunFrames(3);
        const std::string at = std::to_string(width) + "x" + std::to_string(height);
        ASSERT_TRUE(copy->sprite->sprite && copy->sprite->sprite->texture) << at;
        const Texture& picture = *copy->sprite->sprite->texture;
        const float k = static_cast<float>(width) / 1280;
        EXPECT_EQ(picture.width(), static_cast<int>(200 * k)) << at;
        EXPECT_EQ(picture.height(), static_cast<int>(100 * k)) << at;
        // Samples stay one pixel inside the border, where an edge blended with the black
        // background cannot disturb the colour.
        for (int x : {1, picture.width() / 2, picture.width() - 2}) {
            const Color top = picture.GetPixel(x, 1), bottom = picture.GetPixel(x, picture.height() - 2);
            EXPECT_GT(top.r, 0.9f) << at << " x " << x;
            EXPECT_LT(top.b, 0.1f) << at << " x " << x;
            EXPECT_GT(bottom.b, 0.9f) << at << " x " << x;
            EXPECT_LT(bottom.r, 0.1f) << at << " x " << x;
        }
        // The render system is declared after the engine and so is destroyed first; the engine
        // must not keep a pointer to it.
        engine.RemoveSystem(&render);
    }
}

}  // namespace
