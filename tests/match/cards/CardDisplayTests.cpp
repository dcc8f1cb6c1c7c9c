/*
 * Steps a single card through its display update and checks position, scale, angles and display
 * state after known amounts of time. The fixture supplies an engine, a board and a card outside
 * the deck; a test sets a target or a state and then calls FrameUpdate by hand, or runs the engine
 * where a timed sequence is involved. The presentation hooks are installed through a global
 * pointer, so an installed object has to be taken out before it dies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"

using kyx::Vector3;

namespace {

constexpr float kFrame = 1.f / 30;

class CardDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        CardHooks::Set(&hooks);
        board = kyx::GameObject::Create("Board")->AddComponent<CardManager>();
        card = kyx::GameObject::Create("Card")->AddComponent<CommunityCard>();
        card->isInDeck = false;
        card->displayFace = DisplayFace::front;
        card->displayRotation = DisplayRotation::straight;
    }
    // hooks dies with the fixture, so the global pointer is cleared first. engine is declared
    // before hooks and is therefore destroyed after it.
    void TearDown() override { CardHooks::Set(nullptr); }
    Vector3 At() const { return card->transform().position(); }
    Vector3 Scale() const { return card->transform().localScale; }

    kyx::Engine engine;
    CardHooks hooks;
    CardManager* board = nullptr;
    CommunityCard* card = nullptr;
};

// Being in the deck outranks the rest: target, size, face and rotation all ask for a change, yet
// ten frames leave position and angles as they were.
TEST_F(CardDisplay, ACardInTheDeckNeitherMovesNorTurns) {
    card->isInDeck = true;
    card->position = {30, 0, 0};
    card->displaySize = DisplaySize::big;
    card->transform().localEulerAngles = {0, 180, 90};
    for (int i = 0; i < 10; ++i) card->FrameUpdate(kFrame);
    EXPECT_EQ(At(), (Vector3{0, 0, 0}));
    EXPECT_EQ(card->transform().localEulerAngles, (Vector3{0, 180, 90}));
}

TEST_F(CardDisplay, AtRestScaleTheCardEasesProportionallyOtherwiseItGlidesAtConstantSpeed) {
    card->position = {30, 0, 0};
    card->FrameUpdate(kFrame);
    // Rate 6.5 at 30 frames a second: a fixed share of the remaining distance.
    EXPECT_NEAR(At().x, 30 * 6.5f * kFrame, 1e-3);

    card->transform().SetPosition({0, 0, 0});
    // The enlarged scale of a released card selects the constant speed: 325 / 30 is about 10.83
    // per frame, whatever distance is left.
    card->transform().localScale = {1.25f, 1.25f, 1.25f};
    card->FrameUpdate(kFrame);
    EXPECT_NEAR(At().x, 325 * kFrame, 1e-3);
    card->FrameUpdate(kFrame);
    EXPECT_NEAR(At().x, 2 * 325 * kFrame, 1e-3);
    // It arrives exactly, and its scale with it.
    for (int i = 0; i < 30; ++i) card->FrameUpdate(kFrame);
    // Exact equality needs the last step to be cut short: after 10.83 and 21.67, a full third step
    // would reach 32.5, past the target at 30.
    EXPECT_EQ(At(), card->position);
    EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));
}

TEST_F(CardDisplay, ADroppedCardGoesDownFromTheNextFrameAndSettlesToNormal) {
    card->position = {15, 10, -1};
    card->transform().SetPosition({15, 10, -10});
    card->displaySize = DisplaySize::droppedInRow;
    card->FrameUpdate(kFrame);
    EXPECT_EQ(card->displaySize, DisplaySize::downAnim);
    EXPECT_EQ(At(), (Vector3{15, 10, -10}));  // nothing moves in the frame of the drop
    int frames = 0;
    while (card->displaySize == DisplaySize::downAnim && frames < 300) {
        card->FrameUpdate(kFrame);
        ++frames;
    }
    EXPECT_EQ(card->displaySize, DisplaySize::normal);
    // The goal's depth follows from its height: 10 / 25 - 8 = -7.6. The check compares distances
    // from the origin, not positions: the card starts at about 20.6 and the goal lies at about
    // 19.6, so a card that never moved would fail the 0.5 tolerance.
    Vector3 goal{15, 10, 10.f / 25 - 8};
    EXPECT_LT(std::abs(goal.Length() - At().Length()), 0.5f);
}

TEST_F(CardDisplay, ABigCardGrowsToTheZoomScaleAtTheFrontPosition) {
    card->displaySize = DisplaySize::big;
    for (int i = 0; i < 120; ++i) card->FrameUpdate(kFrame);
    EXPECT_NEAR(Scale().x, Card::bigCardScale, 1e-3);
    EXPECT_NEAR((At() - board->frontPosition).Length(), 0, 1e-3);
    // A highlight set on a big card is cleared by its next frame.
    card->cardParticleState = CardParticleState::white;
    card->FrameUpdate(kFrame);
    EXPECT_EQ(card->cardParticleState, CardParticleState::none);
}

TEST_F(CardDisplay, FaceAndRotationTakeTheShorterWayRound) {
    card->transform().localEulerAngles = {0, 350, 80};
    card->displayFace = DisplayFace::front;           // 0: ten degrees forward, not 350 back
    card->displayRotation = DisplayRotation::turned;  // 90
    card->FrameUpdate(kFrame);
    // The angle may be stored just under 360 or wrapped past 0, so both are accepted; turning the
    // long way would bring it below 350.
    float y = card->transform().localEulerAngles.y;
    EXPECT_TRUE(y > 350 || y < 1) << y;
    EXPECT_GT(card->transform().localEulerAngles.z, 80);
    EXPECT_LT(card->transform().localEulerAngles.z, 90);
}

TEST_F(CardDisplay, SmallSlowSettlesIntoTheRowSizeOfACommunityCard) {
    card->transform().localScale = {2, 2, 2};
    card->displaySize = DisplaySize::smallSlow;
    // The loop ends at the state change; the cap of 60 frames makes a stuck card fail the check
    // instead of hanging the test.
    for (int i = 0; i < 60 && card->displaySize == DisplaySize::smallSlow; ++i) card->FrameUpdate(kFrame);
    EXPECT_EQ(card->displaySize, DisplaySize::smallCommRow);
}

TEST_F(CardDisplay, InPhantomModeAReleasedCardTeleportsToAnOuterRowOnlyOnce) {
    hooks.SetEffectMode(EffectMode::PhantomEffect);
    card->transform().localScale = {1.25f, 1.25f, 1.25f};
    card->position = {45, 0, -1};
    card->FrameUpdate(kFrame);
    EXPECT_TRUE(card->teleportStarted);
    // The teleport is a timed sequence, so the engine has to run it; further calls to FrameUpdate
    // alone are not used here.
    engine.RunFor(2);  // smoke, hide, place, smoke, show
    EXPECT_EQ(At(), (Vector3{45, 0, -1}));
    EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));

    // Released again off rest scale: it stays until the mode changes, then glides.
    card->transform().localScale = {1.25f, 1.25f, 1.25f};
    card->position = {-45, 0, -1};
    card->FrameUpdate(kFrame);
    EXPECT_EQ(At(), (Vector3{45, 0, -1}));
    hooks.SetEffectMode(EffectMode::Normal);
    card->FrameUpdate(kFrame);
    // Back in normal mode the pending target is followed at once: 45 - 10.83 is about 34.17 after
    // one frame.
    EXPECT_NEAR(At().x, 45 - 325 * kFrame, 1e-3);
}

// Mode and scale match the teleport case, so the target's row alone makes the difference: x 20 is
// reached by gliding, 10.83 in the first frame.
TEST_F(CardDisplay, AnInnerRowInPhantomModeIsReachedByGliding) {
    hooks.SetEffectMode(EffectMode::PhantomEffect);
    card->transform().localScale = {1.25f, 1.25f, 1.25f};
    card->position = {20, 0, 0};
    card->FrameUpdate(kFrame);
    EXPECT_FALSE(card->teleportStarted);
    EXPECT_NEAR(At().x, 325 * kFrame, 1e-3);
}

// While the computer plays, a requested state is not shown directly: the next frame swaps iaDrag
// for upAnim and a later normal for downAnim. The lift hands iaDrag back when it is done.
TEST_F(CardDisplay, TheComputersMovesLiftAndLowerTheCardThroughTheAnimationStates) {
    auto* gm = kyx::GameObject::Create("Match")->AddComponent<GameManager>();
    gm->waitingForAI = true;
    card->FrameUpdate(kFrame);
    card->displaySize = DisplaySize::iaDrag;
    card->FrameUpdate(kFrame);
    EXPECT_EQ(card->displaySize, DisplaySize::upAnim);
    int frames = 0;
    while (card->displaySize == DisplaySize::upAnim && frames++ < 60) card->FrameUpdate(kFrame);
    EXPECT_EQ(card->displaySize, DisplaySize::iaDrag);  // once turned far enough about its vertical axis
    card->displaySize = DisplaySize::normal;
    card->FrameUpdate(kFrame);
    EXPECT_EQ(card->displaySize, DisplaySize::downAnim);
    gm->waitingForAI = false;
}

struct DustCounter : CardHooks {
    int dust = 0;
    void CastDustParticle(Vector3) override { ++dust; }
};

// Five frames give one puff. Recharging alone is not enough: the 30 frames after it stay quiet,
// and the second puff comes within the next two.
TEST_F(CardDisplay, TheLandingDustPlaysOnceUntilItIsRechargedAndThirtyFramesHavePassed) {
    DustCounter counter;
    CardHooks::Set(&counter);
    for (int i = 0; i < 5; ++i) card->FrameUpdate(kFrame);
    EXPECT_EQ(counter.dust, 1);
    card->RechargeDust();
    for (int i = 0; i < 30; ++i) card->FrameUpdate(kFrame);
    EXPECT_EQ(counter.dust, 1);
    card->FrameUpdate(kFrame);
    card->FrameUpdate(kFrame);
    EXPECT_EQ(counter.dust, 2);
    // counter is a local and dies before TearDown runs, so the global pointer has to go back to
    // the fixture's hooks here.
    CardHooks::Set(&hooks);
}

TEST_F(CardDisplay, TheBlinkTrailLeavesSpacedCopiesOnTheWayAndClearsThemOnArrival) {
    auto* trail = kyx::GameObject::Create("Trail");
    card->blinkTrail = trail;
    card->transform().localScale = {1.25f, 1.25f, 1.25f};  // released from a drag: it glides
    card->position = {30, 0, 0};
    card->ShowBlinkTrail();
    card->StartBlinkClone();
    size_t most = 0;
    bool spaced = true;
    for (int frame = 0; frame < 60; ++frame) {
        engine.RunFrames(1);
        const auto& copies = card->BlinkClones();
        most = std::max(most, copies.size());
        // Starts at 1 so that a copy is compared with its predecessor. The path runs along x, so
        // the difference in x is the spacing. With fewer than two copies nothing is compared,
        // which is why the largest count is checked as well.
        for (size_t i = 1; i < copies.size(); ++i)
            spaced = spaced && std::abs(copies[i]->transform().position().x -
                                        copies[i - 1]->transform().position().x) >= 0.8f;
    }
    EXPECT_GE(most, 2u);
    EXPECT_TRUE(spaced);
    EXPECT_TRUE(card->BlinkClones().empty());
    EXPECT_FALSE(trail->activeSelf());
}

// A card that has come to rest does no work while nothing it rests on changes, and follows every
// change at once: its target, its transform moved from outside (a tween), its parent, its face,
// its size state, the board's places, a longer frame, and the hook it calls at rest.
TEST_F(CardDisplay, ACardAtRestFollowsEveryChangeOfWhatItRestsOn) {
    // change is applied once to a card at rest, then the given number of frames runs before check.
    // The defaults amount to five seconds; cases that override the count must succeed within a
    // single frame.
    struct Case {
        const char* name;
        std::function<void(CommunityCard&, CardManager&)> change;
        std::function<void(CommunityCard&, CardManager&)> check;
        float frame = kFrame;
        int frames = 150;
    };
    auto near = [](Vector3 a, Vector3 b) { return (a - b).Length() < 1e-3f; };
    const Case cases[] = {
        {"the target moves",
         [](CommunityCard& c, CardManager&) {
             c.position = {-20, 5, -1};
         },
         [&](CommunityCard& c, CardManager&) {
             EXPECT_TRUE(near(c.transform().position(), {-20, 5, -1}));
         }},
        {"a tween moves the card",
         [](CommunityCard& c, CardManager&) {
             c.transform().SetPosition({10, 10, 0});
         },
         [&](CommunityCard& c, CardManager&) { EXPECT_TRUE(near(c.transform().position(), c.position)); }},
        {"its parent moves",
         [](CommunityCard& c, CardManager&) {
             // The card's target is a world position, so shifting the parent carries the card off
             // by (5, -5, 0) and it has to travel back although the target itself is unchanged.
             c.transform().parent()->localPosition = {5, -5, 0};
         },
         [&](CommunityCard& c, CardManager&) { EXPECT_TRUE(near(c.transform().position(), c.position)); }},
        {"its face turns", [](CommunityCard& c, CardManager&) { c.displayFace = DisplayFace::back; },
         [](CommunityCard& c, CardManager&) { EXPECT_NEAR(c.transform().localEulerAngles.y, 180, 1e-2); }},
        {"it is shown big", [](CommunityCard& c, CardManager&) { c.displaySize = DisplaySize::big; },
         [&](CommunityCard& c, CardManager& b) {
             EXPECT_NEAR(c.transform().localScale.x, Card::bigCardScale, 1e-3);
             EXPECT_TRUE(near(c.transform().position(), b.frontPosition));
         }},
        {"the board's front place moves under a big card",
         [](CommunityCard& c, CardManager& b) {
             // The card is brought to rest big first, so that the moved front place is the one
             // change left to notice. The board is shared, so the new place also stays for the
             // cases that follow.
             c.displaySize = DisplaySize::big;
             for (int i = 0; i < 150; ++i) c.FrameUpdate(kFrame);
             b.frontPosition = {3, 4, -10};
         },
         [&](CommunityCard& c, CardManager&) {
             EXPECT_TRUE(near(c.transform().position(), {3, 4, -10}));
         }},
        {"a longer frame than the rest was found in", [](CommunityCard&, CardManager&) {},
         [](CommunityCard& c, CardManager&) { EXPECT_EQ(c.transform().position(), c.position); }, 1.f, 1},
        {"its button is shown", [](CommunityCard& c, CardManager&) { c.buttonShown = true; },
         [](CommunityCard& c, CardManager&) { EXPECT_FALSE(c.buttonShown); }, kFrame, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyx::GameObject* parent = kyx::GameObject::Create("Row");
        auto* resting = kyx::GameObject::Create("Resting", parent)->AddComponent<CommunityCard>();
        resting->isInDeck = false;
        resting->displayFace = DisplayFace::front;
        resting->displayRotation = DisplayRotation::straight;
        resting->position = {30, 2, -1};
        // Five seconds bring the card to rest; with a shorter run the change could hit a card
        // still moving and the case would prove nothing.
        for (int i = 0; i < 150; ++i) resting->FrameUpdate(kFrame);
        c.change(*resting, *board);
        for (int i = 0; i < c.frames; ++i) resting->FrameUpdate(c.frame);
        c.check(*resting, *board);
    }
}

TEST(CommunityName, ColoursOutsideTheEightHaveNoGroup) {
    EXPECT_STREQ(CommunityCard::CommunityName(CardColors::blue), "LawEnforcer");
    EXPECT_STREQ(CommunityCard::CommunityName(CardColors::purple), "Activist");
    // EXPECT_STREQ tells a null pointer from an empty string, so a colour without a group must
    // yield real, empty text.
    EXPECT_STREQ(CommunityCard::CommunityName(CardColors::none), "");
}

}  // namespace
