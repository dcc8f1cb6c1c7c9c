// The match screen headless: the banner's fixed-tick schedule, the caption sizes, the movement
// markers' queue, the turn-order picker's bar and time-out, the skip button's slides and the
// result report at the end of the match.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/actions/EndMatchActions.h"
#include "src/actions/TurnActions.h"
#include "src/actions/SelectionActions.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/presentation/FactionMiniList.h"
#include "src/presentation/hud/FactionBubble.h"
#include "src/presentation/hud/FactionCardRedrawer.h"
#include "src/presentation/hud/FactionCardScrollView.h"
#include "src/presentation/hud/NextMovement.h"
#include "src/presentation/hud/SkipButton.h"
#include "src/presentation/hud/TurnOrderPicker.h"
#include "src/presentation/hud/UIManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingSocket.h"

using kyx::GameObject;

namespace {

class MatchScreen : public ::testing::Test {
  protected:
    // The texts and the catalogue under the source tree, wherever the test program lies.
    MatchScreen() {
        kyx::Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
        texts->LoadLocalization(kyx::Languages::english);
        hub = GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
        hub->localPlayer.playerName = "Ann";
        hub->oponentPlayer.playerName = "Bob";
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        hud = UIManager::Create("Ann", "Bob");
        engine.RunFrames(1);
    }

    ~MatchScreen() override { kyx::Resources::SetRoot(""); }
    // A local deck of n named cards ("c0", "c1", ...) and a hand of the given ids for each player.
    FactionManager* MakeFactions(int deckSize, std::vector<std::string> localHand = {},
                                 std::vector<std::string> opponentHand = {}) {
        auto* fm = GameObject::Create("FactionManager")->AddComponent<FactionManager>();
        engine.RunFrames(1);
        auto make = [](const std::string& id, const std::string& owner) {
            auto* card = GameObject::Create(id)->AddComponent<FactionCard>();
            card->cardID = card->cardName = id;
            card->owner = card->currentOwner = owner;
            return card;
        };
        for (int i = 0; i < deckSize; ++i) fm->P1FactionDeck.push_back(make("c" + std::to_string(i), "Ann"));
        for (const auto& id : localHand) fm->P1Hand.push_back(make(id, "Ann"));
        for (const auto& id : opponentHand) fm->P2Hand.push_back(make(id, "Bob"));
        return fm;
    }

    kyx::Engine engine;
    kyx::PlayerData* hub = nullptr;
    GameManager* gm = nullptr;
    UIManager* hud = nullptr;
};

// Default 3 ticks a step: frames 1..5 at 3..15, held to 90, back down 4..1 at 90..99, gone at 102;
// the caption from tick 6 to tick 96. A new banner mid-way starts again from frame 0.
TEST_F(MatchScreen, TheBannerRunsItsFramesOnFixedTicksWithTheCaptionInTheMiddle) {
    struct Step {
        int tick, frame;
        bool caption, running;
    };
    const Step table[] = {{1, 0, false, true},  {3, 1, false, true},   {5, 1, false, true},
                          {6, 2, true, true},   {9, 3, true, true},    {12, 4, true, true},
                          {15, 5, true, true},  {89, 5, true, true},   {90, 4, true, true},
                          {93, 3, true, true},  {95, 3, true, true},   {96, 2, false, true},
                          {99, 1, false, true}, {101, 1, false, true}, {102, 0, false, false}};
    hud->YourTurnSprt("Overtime!");
    int at = 0;
    for (const Step& step : table) {
        engine.RunTicks(step.tick - at);
        at = step.tick;
        EXPECT_EQ(hud->bannerFrame, step.frame) << "tick " << step.tick;
        EXPECT_EQ(hud->CaptionShown(), step.caption) << "tick " << step.tick;
        EXPECT_EQ(hud->enableYourTurnSprite, step.running) << "tick " << step.tick;
    }
    hud->YourTurnSprt("Overtime!");
    engine.RunTicks(20);
    hud->YourTurnSprt("Your turn");  // restarts, whatever the frame
    EXPECT_EQ(hud->bannerFrame, 0);
    EXPECT_EQ(hud->yourTurnCounter, 0);
    engine.RunTicks(6);
    EXPECT_EQ(hud->bannerFrame, 2);
}

// The caption's size by its length in UTF-16 units; past 24 it keeps the size it had. Only the
// your-turn and opponent-turn captions step a round indicator, once per banner.
TEST_F(MatchScreen, TheCaptionSizeFollowsItsLengthAndOnlyTurnCaptionsStepTheIndicators) {
    const std::pair<std::string, float> table[] = {{std::string(11, 'a'), 43}, {std::string(12, 'a'), 35},
                                                   {std::string(16, 'a'), 35}, {std::string(17, 'a'), 25},
                                                   {std::string(24, 'a'), 25}, {std::string(25, 'a'), 25},
                                                   {"Ход игрока Bob", 35},  // 14 letters, 24 bytes
                                                   {std::string(8, 'a'), 43},  {std::string(30, 'a'), 43}};
    for (const auto& [caption, size] : table) {
        hud->YourTurnSprt(caption);
        EXPECT_EQ(hud->CaptionFontSize(), size) << caption.size() << " bytes";
    }
    const int self = hud->selfRoundStep, opp = hud->oppRoundStep;
    hud->YourTurnSprt(kyx::Localized("loc_tlt_match_turn_yourturn"));
    engine.RunTicks(60);
    hud->YourTurnSprt(kyx::Localized("loc_tlt_match_turn_oppturn"));
    hud->YourTurnSprt(kyx::Localized("loc_tlt_match_turn_overtime"));
    EXPECT_EQ(hud->selfRoundStep, self + 1);
    EXPECT_EQ(hud->oppRoundStep, opp + 1);
}

// Three markers at 95, 0 and -85; removing the front one moves the others to 50 and -50, then 0.
// A count of 2 reads "+2", then "1" without a sign, and at 0 the marker goes and with it the line.
TEST_F(MatchScreen, MovementMarkersQueueAtTheirHeightsCountDownAndSlideOut) {
    auto heights = [&] {
        std::vector<float> h;
        for (NextMovement* m : hud->Markers()) h.push_back(m->position);
        return h;
    };
    hud->CreateNextMovementUI(CardColors::purple, 1);
    hud->CreateNextMovementUI(CardColors::green, -2);
    hud->CreateNextMovementUI(CardColors::blue, 3);
    EXPECT_EQ(heights(), (std::vector<float>{95, 0, -85}));
    EXPECT_EQ(hud->Markers()[0]->state, NextMovement::Front);
    EXPECT_EQ(hud->Markers()[2]->state, NextMovement::Queued);
    EXPECT_EQ(hud->Markers()[1]->CountText(), "-2");
    EXPECT_EQ(hud->Markers()[2]->CountText(), "+3");
    EXPECT_EQ(hud->ActionText(), "Make your moves");
    NextMovement* leaving = hud->Markers()[0];
    hud->RemoveLastMovementUI();
    EXPECT_EQ(heights(), (std::vector<float>{50, -50}));
    EXPECT_EQ(leaving->state, NextMovement::Leaving);
    hud->RemoveLastMovementUI();
    EXPECT_EQ(heights(), (std::vector<float>{0}));
    EXPECT_EQ(MovementCountText(0), "-0");

    hud->RemoveAllMovementUI();
    EXPECT_EQ(hud->ActionText(), "");
    hud->CreateNextMovementUI(CardColors::red, 2);
    EXPECT_EQ(hud->MovementsText(), "+2");
    hud->ChangeRemainingMovements(-1);
    EXPECT_EQ(hud->MovementsText(), "1");
    hud->ChangeRemainingMovements(-1);
    EXPECT_TRUE(hud->Markers().empty());
    EXPECT_EQ(hud->ActionText(), "");
    hud->ChangeRemainingMovements(-1);  // no marker: nothing to change

    // A leaving marker is gone once it has slid past 200 units to the right.
    engine.RunFor(3);
    EXPECT_EQ(engine.FindObjectOfType<NextMovement>(), nullptr);
}

// The bar runs on the pick step's own ticks: full for the first second, half at 16 s, and at 31 s
// the opponent is chosen with the local message. During the end rounds' choice the bar is that
// step's share and the 31-second rule does not apply.
TEST_F(MatchScreen, ThePickerBarFollowsTheStepsTicksAndTheTimeOutChoosesTheOpponent) {
    TurnOrderPicker* picker = TurnOrderPicker::instance;
    ASSERT_NE(picker, nullptr);
    gm->active = false;  // the steps are moved by hand here
    MatchHub::Set(hub);
    auto step = std::make_shared<TurnOrderPickAction>();
    step->inProcess = true;
    gm->pendingActions.push_back(step);
    picker->OpenWindow();
    const std::pair<int, float> table[] = {{0, 1}, {50, 1}, {800, 0.5f}, {1549, 0.0006667f}};
    for (auto [ticks, bar] : table) {
        step->processTicks = step->initialProcessTicks - ticks;
        engine.RunFrames(1);
        EXPECT_NEAR(picker->BarScale(), bar, 1e-4) << ticks << " ticks";
        EXPECT_TRUE(picker->IsOpen());
    }
    step->processTicks = step->initialProcessTicks - 1550;
    engine.RunFrames(1);
    EXPECT_FALSE(picker->IsOpen());
    EXPECT_TRUE(gm->inverseTurnOrder) << "the opponent starts";
    EXPECT_EQ(hud->MessageText(), kyx::Localized("loc_txt_match_message_oppstart"));
    EXPECT_NE(hud->MessageText(), "Localized text not found");

    gm->pendingActions.clear();
    auto eog = std::make_shared<SelectEOGOrderAction>();
    eog->inProcess = true;
    eog->timeLeftNormalized = 0.25f;
    gm->pendingActions.push_back(eog);
    picker->OpenWindow();
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(picker->BarScale(), 0.25f);
    picker->PickSelf();
    EXPECT_TRUE(eog->alreadySelected);
    EXPECT_FALSE(picker->IsOpen());
    picker->PickOpponent();  // closed: ignored
    MatchHub::Set(nullptr);
}

// Two skippable steps in a row: the slide-out requested by the first step's end runs to closed
// before the second step's slide-in starts.
TEST_F(MatchScreen, TheSkipButtonSlidesOutCompletelyBeforeSlidingInAgain) {
    SkipButton* skip = SkipButton::instance;
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->state, MenuStates::closed);
    skip->OpenButton();
    engine.RunFor(2);
    ASSERT_EQ(skip->state, MenuStates::open);
    EXPECT_TRUE(skip->childObj->activeSelf());
    skip->CloseButton();
    skip->OpenButton();
    std::vector<MenuStates> seen;
    for (int i = 0; i < 240; ++i) {
        engine.RunFrames(1);
        if (seen.empty() || seen.back() != skip->state) seen.push_back(skip->state);
    }
    EXPECT_EQ(seen, (std::vector<MenuStates>{MenuStates::closing, MenuStates::closed, MenuStates::opening,
                                             MenuStates::open}));
}

// The host reports its result with its word, once; a client that is not the host reports
// nothing and still clears its waiting and ready flags.
TEST_F(MatchScreen, TheEndReportsTheHostsResultOnceAndClearsTheWaitingFlags) {
    auto* link = GameObject::Create("NetworkManager")->AddComponent<kyx::NetworkManager>();
    auto recording = std::make_unique<kyx::test::RecordingSocket>();
    recording->Open();
    kyx::test::RecordingSocket* socket = recording.get();
    link->manager = std::move(recording);
    const std::pair<GameResults, const char*> words[] = {{GameResults::Victory, "normalWin"},
                                                         {GameResults::TimeVictory, "timeWin"},
                                                         {GameResults::SurrenderVictory, "surrenderWin"},
                                                         {GameResults::Defeat, "normalDefeat"},
                                                         {GameResults::TimeDefeat, "timeDefeat"},
                                                         {GameResults::SurrenderDefeat, "surrenderDefeat"},
                                                         {GameResults::Draw, "tie"}};
    for (auto [result, word] : words) {
        GameObject::Destroy(&hud->gameObject());
        engine.RunFrames(1);
        hud = UIManager::Create("Ann", "Bob");
        hub->isHost = true;
        hub->isWaitingForPlayer = true;
        hub->localPlayer.isReady = hub->localPlayer.hasLoaded = true;
        const size_t before = socket->EmittedAs("end game").size();
        hud->EndGame(result);
        hud->EndGame(result);
        auto sent = socket->EmittedAs("end game");
        ASSERT_EQ(sent.size(), before + 1) << word;
        EXPECT_EQ(sent.back().args, nlohmann::ordered_json::array({word}));
        EXPECT_FALSE(hub->isWaitingForPlayer || hub->localPlayer.isReady || hub->localPlayer.hasLoaded);
        EXPECT_TRUE(hud->EndPanelShown());
    }
    GameObject::Destroy(&hud->gameObject());
    engine.RunFrames(1);
    hud = UIManager::Create("Ann", "Bob");
    hub->isHost = false;
    hub->isWaitingForPlayer = true;
    const size_t before = socket->EmittedAs("end game").size();
    hud->EndGame(GameResults::Victory);
    EXPECT_EQ(socket->EmittedAs("end game").size(), before);
    EXPECT_FALSE(hub->isWaitingForPlayer);
    EXPECT_EQ(hud->TurnText(), "");
}

TEST_F(MatchScreen, AnUnknownLessonPointerIsLoggedAndTheKnownOnesSwitch) {
    kyx::test::LogCapture log;
    EXPECT_TRUE(hud->SetHighlight("score2", true));
    EXPECT_TRUE(hud->HighlightShown("score2"));
    EXPECT_TRUE(hud->SetHighlight("score2", false));
    EXPECT_FALSE(hud->HighlightShown("score2"));
    EXPECT_FALSE(hud->SetHighlight("deck", true));
    EXPECT_TRUE(log.Has("Name of highlight does not exist: deck", kyx::LogLevel::Error));
}

// The local player's card shows on the left, another owner's on the right; hiding an older
// card's id leaves the bubble; the rule peeks in and goes, and a click brings it back fully.
TEST_F(MatchScreen, TheBubbleShowsOnItsOwnersSideAndHidesOnlyForItsCard) {
    MatchHub::Set(hub);
    FactionBubble* bubble = FactionBubble::instance;
    ASSERT_NE(bubble, nullptr);
    FactionManager* fm = MakeFactions(0, {"mine"}, {"theirs"});
    bubble->ShowAssignCard(*fm->P2Hand[0]);
    EXPECT_EQ(bubble->bubbleSide, FactionBubble::Side::Right);
    bubble->ShowAssignCard(*fm->P1Hand[0]);
    EXPECT_EQ(bubble->bubbleSide, FactionBubble::Side::Left);
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(bubble->Alpha(), 1);
    bubble->Hide("theirs");  // no longer shown: ignored
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(bubble->Alpha(), 1);
    engine.RunFor(1.5);
    EXPECT_TRUE(bubble->RuleShown()) << "the rule peeks in";
    engine.RunFor(6);
    EXPECT_FALSE(bubble->RuleShown()) << "and goes again";
    bubble->ToggleRule();
    engine.RunFor(0.5);
    EXPECT_TRUE(bubble->RuleShown());
    bubble->Hide("mine");
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(bubble->Alpha(), 0);

    std::vector<std::string> sent;
    hub->actionSender = [&](const std::string& wire) { sent.push_back(wire); };
    FactionBubble::RequestHide("mine", "Ann");
    EXPECT_EQ(sent, (std::vector<std::string>{"Ann/HideFactionBubble/mine/Ann"}));
    MatchHub::Set(nullptr);
}

// Three offered ids in six slots: slots 0..2 in the ids' order, the rest hidden with empty ids; the
// opponent's hand is read from the opponent's cards. Opening again while open slides out and in
// with the second list; a press hands the slot's id to the waiting choice.
TEST_F(MatchScreen, TheHandPanelFillsItsSlotsInOrderAndSlidesOutAndInForANewList) {
    MatchHub::Set(hub);
    FactionCardScrollView* view = FactionCardScrollView::Create(&hud->gameObject());
    engine.RunFrames(1);
    MakeFactions(0, {"a", "b", "c", "d"}, {"x", "y"});
    view->OpenHand("Ann", {"c", "a", "d"}, true, "Take");
    EXPECT_EQ(view->cardIDs, (std::vector<std::string>{"c", "a", "d", "", "", ""}));
    EXPECT_EQ(view->showing, FactionCardScrollView::Showing::hand1);
    EXPECT_EQ(view->designers[0]->nameLbl->text, "c");
    EXPECT_FALSE(view->designers[3]->gameObject().parent()->activeSelf());
    EXPECT_EQ(view->buttonTexts[1]->text, "Take");
    engine.RunFor(2);
    ASSERT_EQ(view->state, MenuStates::open);

    view->OpenHand("Bob", {"y"}, true, "Take");
    EXPECT_EQ(view->showing, FactionCardScrollView::Showing::hand2);
    EXPECT_EQ(view->cardIDs[0], "y");
    std::vector<MenuStates> seen;
    for (int i = 0; i < 300; ++i) {
        engine.RunFrames(1);
        if (seen.empty() || seen.back() != view->state) seen.push_back(view->state);
    }
    EXPECT_EQ(seen, (std::vector<MenuStates>{MenuStates::closing, MenuStates::closed, MenuStates::opening,
                                             MenuStates::open}));

    auto choice = std::make_shared<SelectFromHand>("Bob", std::vector<std::string>{"y"}, "Take");
    choice->inProcess = true;
    gm->active = false;
    gm->pendingActions.push_back(choice);
    view->PressedCardButton(0);
    ASSERT_NE(choice->selectedCard, nullptr);
    EXPECT_EQ(choice->selectedCard->cardID, "y");
    view->Reopen();  // open: nothing
    EXPECT_FALSE(view->open);
    MatchHub::Set(nullptr);
}

// The exchange and the hand-off on fixed ticks. Nothing marked: the text is 0-1-2, the counter
// jumps to 95 on the first tick and the hand-off starts on the sixth. Card 1 marked: it leaves
// for 24 ticks, comes back as the deck's former fourth card, is home at tick 49; the hand-off
// starts at 100, the cards fly one after another and at 200 the redraw step ends.
TEST_F(MatchScreen, TheRedrawExchangesTheMarkedCardsAndHandsOffOnFixedTicks) {
    for (bool markOne : {false, true}) {
        SCOPED_TRACE(markOne ? "card 1 marked" : "none marked");
        FactionManager* fm = MakeFactions(20);
        auto* root = &kyx::UIFactory::CreateCanvas("Panels")->gameObject();
        FactionCardRedrawer* redraw = FactionCardRedrawer::Create(root);
        gm->active = false;
        auto step = std::make_shared<RedrawAction>();
        step->inProcess = true;
        gm->pendingActions.push_back(step);
        engine.RunFrames(1);
        redraw->OpenPanel();
        EXPECT_FLOAT_EQ(redraw->BarScale(), 1);
        if (markOne) {
            redraw->ChangeStatus(1);
            redraw->ChangeStatus(0);
            redraw->ChangeStatus(2);  // a third mark is refused
            redraw->ChangeStatus(0);  // unmarked again
            EXPECT_EQ(redraw->changeCounter, 1);
        }
        FactionCard* fourth = fm->P1FactionDeck[3];
        redraw->ConfirmRedraw();
        redraw->ConfirmRedraw();  // once only
        const std::string text = hub->localPlayer.redrawCards;
        engine.RunTicks(1);
        ASSERT_EQ(redraw->state, MenuStates::loading);
        EXPECT_EQ(redraw->loadingCounter, 0);
        if (!markOne) {
            EXPECT_EQ(text, "0-1-2");
            engine.RunTicks(1);
            EXPECT_EQ(redraw->loadingCounter, 95);
            engine.RunTicks(4);
            EXPECT_EQ(redraw->state, MenuStates::loading);
            engine.RunTicks(1);
            EXPECT_EQ(redraw->state, MenuStates::unloading);
        } else {
            ASSERT_EQ(text.substr(0, 2), "0-");
            const int k = std::stoi(text.substr(2, text.find('-', 2) - 2));
            EXPECT_TRUE(k >= 4 && k < 18) << text;
            EXPECT_EQ(text.substr(text.rfind('-')), "-2");
            EXPECT_EQ(fm->P1FactionDeck[1], fourth) << "the former fourth card fills the slot";
            const kyx::Vector2 home = redraw->cardInPos[1], out = redraw->cardOutPos[1];
            engine.RunTicks(12);
            EXPECT_NEAR(redraw->CardPosition(1).y, home.y + (out.y - home.y) * 12 / 25.f, 0.01f);
            EXPECT_EQ(redraw->CardPosition(0).y, redraw->cardInPos[0].y) << "kept cards stay";
            engine.RunTicks(13);
            EXPECT_EQ(redraw->CardPosition(1).y, out.y);
            EXPECT_EQ(redraw->cards[1]->nameLbl->text, fourth->cardName);
            engine.RunTicks(24);
            EXPECT_EQ(redraw->CardPosition(1).y, home.y);
            engine.RunTicks(50);
            EXPECT_EQ(redraw->state, MenuStates::loading);
            engine.RunTicks(1);
            EXPECT_EQ(redraw->state, MenuStates::unloading);
        }
        // The hand-off: card 0 flies first, card 1 from the 130th count, card 2 from the 160th.
        engine.RunTicks(20);
        EXPECT_NE(redraw->CardPosition(0), redraw->cardInPos[0]);
        EXPECT_EQ(redraw->CardPosition(1), redraw->cardInPos[1]);
        engine.RunTicks(130 - redraw->loadingCounter);
        EXPECT_NE(redraw->CardPosition(1), redraw->cardInPos[1]);
        EXPECT_EQ(redraw->CardPosition(2), redraw->cardInPos[2]);
        engine.RunTicks(199 - redraw->loadingCounter);
        EXPECT_EQ(FactionCardRedrawer::instance, redraw);
        EXPECT_FALSE(gm->pendingActions.empty());
        engine.RunTicks(1);
        engine.RunFrames(1);
        EXPECT_EQ(FactionCardRedrawer::instance, nullptr);
        EXPECT_TRUE(gm->pendingActions.empty()) << "the redraw step has ended";
        GameObject::Destroy(&fm->gameObject());
        engine.RunFrames(1);
    }
}

// The countdown: full for the first second, and at 31 s the marks stand confirmed.
TEST_F(MatchScreen, TheRedrawConfirmsItselfAfterThirtyOneSeconds) {
    MakeFactions(10);
    FactionCardRedrawer* redraw =
        FactionCardRedrawer::Create(&kyx::UIFactory::CreateCanvas("Panels")->gameObject());
    engine.RunFrames(1);
    redraw->OpenPanel();
    engine.RunTicks(50);
    EXPECT_FLOAT_EQ(redraw->BarScale(), 1);
    engine.RunTicks(750);
    EXPECT_NEAR(redraw->BarScale(), 0.5f, 0.01f);
    EXPECT_FALSE(redraw->Confirmed());
    engine.RunTicks(750);
    EXPECT_TRUE(redraw->Confirmed());
    EXPECT_EQ(hub->localPlayer.redrawCards, "0-1-2");
}

}  // namespace
