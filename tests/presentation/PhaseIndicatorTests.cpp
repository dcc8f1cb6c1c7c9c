/*
 * Checks the strip of phase icons for both sides and the bubbles that count the draws due. Turn
 * and phase calls start animations, so alpha and scale are read after Settle has let them finish.
 * The bubbles get no call: they follow the turn control's numbers and need a single frame. An
 * icon's scale marks the current phase and its alpha tells whether it is available.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/match/GameManager.h"
#include "src/match/TurnControl.h"
#include "src/presentation/hud/PhaseIndicator.h"
#include "tests/support/LogCapture.h"

using kyx::GameObject;

namespace {

class PhaseIndicatorTest : public ::testing::Test {
  protected:
    PhaseIndicatorTest() {
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        indicator = PhaseIndicator::Create(&kyx::UIFactory::CreateCanvas("Hud")->gameObject());
        engine.RunFrames(1);
    }
    float Alpha(int i) { return indicator->self.iconGroup.at(static_cast<size_t>(i))->alpha; }
    float Scale(int i) { return indicator->self.iconTf.at(static_cast<size_t>(i))->transform().localScale.x; }
    // A tenth of a second beyond the animation, so that the values read afterwards are final.
    void Settle() { engine.RunFor(indicator->animationTime + 0.1); }

    kyx::Engine engine;
    GameManager* gm = nullptr;
    PhaseIndicator* indicator = nullptr;
};

TEST_F(PhaseIndicatorTest, ATurnShowsItsSideWithPhaseFourUnavailableAndThePhasesMoveTheHighlight) {
    ASSERT_EQ(indicator->self.iconTf.size(), PhaseIndicator::kPhases);
    indicator->StartTurn(true);
    Settle();
    EXPECT_FLOAT_EQ(indicator->self.group->alpha, 1);
    EXPECT_FLOAT_EQ(indicator->opp.group->alpha, 0);
    EXPECT_FLOAT_EQ(Alpha(4), 0.25f);
    EXPECT_FLOAT_EQ(Scale(0), 1.2f);

    indicator->StartPhase(true, 1);
    Settle();
    // Jumps from phase 1 to 3. Icon 2 was never current, yet it must dim with the others behind
    // the highlight.
    indicator->StartPhase(true, 3);
    Settle();
    for (int i : {0, 1, 2}) {
        EXPECT_FLOAT_EQ(Alpha(i), 0.25f) << i;
        EXPECT_FLOAT_EQ(Scale(i), 1) << i;
    }
    EXPECT_FLOAT_EQ(Alpha(3), 1);
    EXPECT_FLOAT_EQ(Scale(3), 1.2f);
    EXPECT_FLOAT_EQ(Alpha(4), 0.25f);  // later icons are left alone
    EXPECT_FLOAT_EQ(Alpha(5), 1);

    indicator->ActivatePhase(true, 4);
    Settle();
    EXPECT_FLOAT_EQ(Alpha(4), 1);
    // A mark set by hand: activating the phase a second time would animate the alpha back to 1 and
    // wipe it out.
    indicator->self.iconGroup[4]->alpha = 0.5f;
    indicator->ActivatePhase(true, 4);  // already available: nothing happens
    Settle();
    EXPECT_FLOAT_EQ(Alpha(4), 0.5f);
}

TEST_F(PhaseIndicatorTest, PhasesOutsideTheStripAreLoggedAndChangeNoIcon) {
    indicator->StartTurn(true);
    Settle();
    kyx::test::LogCapture log;
    // StartPhase accepts 1 to 5, so 0 and 6 fall just outside either end. The highlight must
    // remain on icon 0, where StartTurn put it.
    indicator->StartPhase(true, 0);
    indicator->StartPhase(true, 6);
    indicator->ActivatePhase(true, 7);
    Settle();
    EXPECT_TRUE(log.Has("TRYING TO START NONEXISTANT PHASE: 0", kyx::LogLevel::Error));
    EXPECT_TRUE(log.Has("TRYING TO START NONEXISTANT PHASE: 6", kyx::LogLevel::Error));
    EXPECT_TRUE(log.Has("TRYING TO ACTIVATE NONEXISTANT PHASE: 7", kyx::LogLevel::Error));
    EXPECT_FLOAT_EQ(Scale(0), 1.2f);
    indicator->StartPhase(true, 5);  // the last icon is a phase
    Settle();
    EXPECT_FLOAT_EQ(Scale(5), 1.2f);
}

TEST_F(PhaseIndicatorTest, TheBubblesOfTheSideInTurnFollowTheDrawsDue) {
    // Turn 1 belongs to the local side and turn 2 to the opponent. Bubble i shows draws i, and a
    // count of zero hides it.
    gm->turn = 1;
    gm->turnControl->draws0 = 2;
    gm->turnControl->draws1 = 0;
    gm->turnControl->draws2 = 1;
    engine.RunFrames(1);
    EXPECT_TRUE(indicator->self.drawBubbleObj[0]->activeSelf());
    EXPECT_EQ(indicator->self.drawBubbleTxt[0]->text, "2");
    EXPECT_FALSE(indicator->self.drawBubbleObj[1]->activeSelf());
    gm->turnControl->draws0 = 0;
    engine.RunFrames(1);
    EXPECT_FALSE(indicator->self.drawBubbleObj[0]->activeSelf());
    gm->turnControl->draws0 = 1;
    engine.RunFrames(1);
    EXPECT_TRUE(indicator->self.drawBubbleObj[0]->activeSelf());

    gm->turn = 2;  // the opponent's turn: the local bubbles keep their values
    // The new count of 3 may appear only on the opponent's strip; the local bubble keeps the 1
    // from its own last turn.
    gm->turnControl->draws0 = 3;
    engine.RunFrames(1);
    EXPECT_EQ(indicator->opp.drawBubbleTxt[0]->text, "3");
    EXPECT_EQ(indicator->self.drawBubbleTxt[0]->text, "1");
}

}  // namespace
