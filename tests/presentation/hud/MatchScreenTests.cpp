// The match screen headless: the banner's fixed-tick schedule, the caption sizes, the movement
// markers' queue, the turn-order picker's bar and time-out, the skip button's slides and the
// result report at the end of the match.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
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
#include "src/match/LocalTimerManager.h"
#include "src/menus/KyXButton.h"
#include "src/lessons/TutorialData.h"
#include "src/match/MatchHub.h"
#include "src/presentation/faces/FactionMiniList.h"
#include "src/presentation/hud/BoardTextAnim.h"
#include "src/presentation/hud/FactionBubble.h"
#include "src/presentation/hud/HudController.h"
#include "src/presentation/hud/NextActions.h"
#include "src/presentation/hud/SelectTurnOrder.h"
#include "src/presentation/hud/FactionCardRedrawer.h"
#include "src/presentation/hud/FactionCardScrollView.h"
#include "src/presentation/hud/NextMovement.h"
#include "src/presentation/hud/SkipButton.h"
#include "src/presentation/hud/TurnOrderPicker.h"
#include "src/presentation/hud/UIManager.h"
#include "src/recording/MatchRecorderManager.h"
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
        // The catalogues too: without them an alert would cover the screen and take the pointer.
        kyx::PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
        texts->LoadLocalization(kyx::Languages::english);
        hub = GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
        hub->localPlayer.playerName = "Ann";
        hub->oponentPlayer.playerName = "Bob";
        engine.AddSystem(&events);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        hud = UIManager::Create("Ann", "Bob");
        engine.RunFrames(1);
    }

    ~MatchScreen() override {
        kyx::Resources::SetRoot("");
        kyx::PlayerData::dataFolder = savedDataFolder_;
    }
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

    std::string savedDataFolder_ = kyx::PlayerData::dataFolder;
    kyx::Engine engine;
    kyx::EventSystem events;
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

// The bubble's ring and seconds follow the bubble clock: full and hidden when a card shows, "30"
// as the clock starts, the seconds and the ring's share once under 30, and "0", an empty ring and
// no seconds when it runs out.
TEST_F(MatchScreen, TheBubblesRingAndSecondsFollowTheBubbleClock) {
    FactionBubble* bubble = FactionBubble::instance;
    FactionManager* fm = MakeFactions(0, {}, {"theirs"});
    auto* timers = GameObject::Create("LocalTimerManager")->AddComponent<LocalTimerManager>();
    engine.RunFrames(1);
    bubble->ShowAssignCard(*fm->P2Hand[0]);
    engine.RunFrames(1);
    EXPECT_EQ(bubble->TimerText(), "");
    EXPECT_FLOAT_EQ(bubble->TimerFill(), 1);
    timers->IsTimerStopped = false;
    timers->StartBubbleTimer();
    engine.RunFrames(1);
    EXPECT_EQ(bubble->TimerText(), "30");
    EXPECT_FLOAT_EQ(bubble->TimerFill(), 1);
    auto seconds = [&](int n) {
        for (int i = 0; i < n * LocalTimerManager::kTicksPerSecond; ++i) timers->CountTick();
        engine.RunFrames(1);
    };
    seconds(4);
    EXPECT_EQ(bubble->TimerText(), "30") << "it starts four seconds over its length";
    seconds(1);
    EXPECT_EQ(bubble->TimerText(), "29");
    EXPECT_NEAR(bubble->TimerFill(), 29.f / 30, 1e-4);
    seconds(22);
    EXPECT_EQ(bubble->TimerText(), "07");
    timers->BubbleTimerOut();
    engine.RunFrames(1);
    EXPECT_EQ(bubble->TimerText(), "") << "hidden";
    EXPECT_EQ(bubble->timerTxt->text, "0");
    EXPECT_FLOAT_EQ(bubble->TimerFill(), 0);
    bubble->ShowAssignCard(*fm->P2Hand[0]);  // a new card: full again, the finished clock stays away
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(bubble->TimerFill(), 1);
    EXPECT_EQ(bubble->TimerText(), "");
}

// A sign with two frames a picture: the first pause lasts at least 200 frames, then each picture
// stays two frames, and after the last one the first comes back for a new pause.
TEST_F(MatchScreen, TheSignRunsItsPicturesAfterItsPause) {
    BoardTextAnim* sign = BoardTextAnim::Create({0, 0, 0}, 7);
    sign->ticksPerFrame = 2;
    sign->maxFramesDelay = 300;
    std::vector<int> changes;  // the frame numbers where the picture changed
    auto shown = [&] { return sign->spriteRen->sprite; };
    auto last = shown();
    for (int frame = 1; frame <= 320; ++frame) {
        engine.RunFrames(1);
        if (shown() != last) changes.push_back(frame);
        last = shown();
        if (changes.size() == sign->spritesAnim.size()) break;
    }
    ASSERT_EQ(changes.size(), sign->spritesAnim.size()) << "five pictures on and back to the first";
    EXPECT_GE(changes.front(), 200);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 2) << i;
    EXPECT_EQ(shown(), sign->spritesAnim.front());
    EXPECT_EQ(sign->actualFrame, 0);
    EXPECT_GE(sign->actualDelay, 0) << "a new pause";
}

// Hints glide to their x and grow to their size; a leaving one sinks and is gone below -100.
TEST_F(MatchScreen, HintsGlideToTheirPlaceAndALeavingOneSinksAway) {
    GameObject* o = GameObject::Create("Hint");
    o->transform().SetPosition({0, 20, 5});
    auto* hint = o->AddComponent<NextDraw>();
    hint->position = 12;
    hint->state = NextActions::Queued;
    engine.RunFor(2);
    EXPECT_NEAR(o->transform().position().x, 12, 0.01f);
    EXPECT_FLOAT_EQ(o->transform().position().y, 20);
    EXPECT_NEAR(o->transform().localScale.x, 0.8f, 0.01f);
    hint->state = NextActions::Front;
    engine.RunFor(2);
    EXPECT_NEAR(o->transform().localScale.x, 1, 0.01f);
    bool gone = false;
    hint->state = NextActions::Leaving;
    for (int i = 0; i < 2000 && !gone; ++i) {
        const float y = o->transform().position().y;
        engine.RunFrames(1);
        gone = GameObject::Find("Hint") == nullptr;
        if (!gone) {
            EXPECT_LT(o->transform().position().y, y);
            EXPECT_GE(o->transform().position().y, NextActions::kGoneBelow - 7);
        }
    }
    EXPECT_TRUE(gone);
}

// The frame's dial turns at its speeds (hands and inner ring one way, outer ring the other) and
// its shines fade out and back in.
TEST_F(MatchScreen, TheHudFrameTurnsItsDialAndPulsesItsShines) {
    GameObject* frame = hud->gameObject().FindChild("HudFrame");
    ASSERT_NE(frame, nullptr);
    auto* deco = frame->GetComponent<HudController>();
    const float hand = deco->clock[0]->transform().localEulerAngles.z;
    const float in = deco->bigCircleIn->transform().localEulerAngles.z;
    const float out = deco->bigCircleOut->transform().localEulerAngles.z;
    engine.RunFor(1);
    EXPECT_NEAR(deco->clock[0]->transform().localEulerAngles.z, hand - deco->clockSpeed, 1);
    EXPECT_NEAR(deco->bigCircleIn->transform().localEulerAngles.z, in - deco->bigCircleSpeed, 1);
    EXPECT_NEAR(deco->bigCircleOut->transform().localEulerAngles.z, out + deco->bigCircleSpeed, 1);
    // Out over 1 / (2 x 0.7) s, then back in, and so on.
    int outs = 0, ins = 0;
    bool fadingOut = true;
    for (int i = 0; i < 150; ++i) {
        engine.RunFor(0.02);
        const float a = deco->shineObjs[0]->color.a;
        if (fadingOut && a < 0.02f) ++outs, fadingOut = false;
        if (!fadingOut && a > 0.98f) ++ins, fadingOut = true;
    }
    EXPECT_GE(outs, 2);
    EXPECT_GE(ins, 1);
}

// For the match's first pick the board's pictures come with the window. A hovered picture grows,
// comes 10 units toward the camera and puts the other behind it, unless a menu is open; leaving
// restores its depth. A click on the opponent's picture lets the opponent start; the window closes
// with the pictures.
TEST_F(MatchScreen, TheStartPicturesGrowWhenHoveredAndClickingOneMakesTheChoice) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<kyx::Camera>();
    camera->transform().SetPosition({0, 2, -50});
    camera->orthographicSize = 40;
    gm->active = false;
    MatchHub::Set(hub);
    auto step = std::make_shared<TurnOrderPickAction>();
    step->inProcess = true;
    gm->pendingActions.push_back(step);
    ASSERT_FALSE(SelectTurnOrder::PairShown());
    TurnOrderPicker::instance->OpenWindow();
    engine.RunFor(1);
    ASSERT_TRUE(SelectTurnOrder::PairShown());
    SelectTurnOrder *mine = SelectTurnOrder::alpha, *theirs = SelectTurnOrder::razor;
    EXPECT_NEAR(mine->transform().localScale.x, mine->smallSize.x, 0.01f) << "grown in";

    const kyx::Vector2 over = kyx::EventSystem::WorldToScreen(theirs->transform().position());
    const kyx::Vector2 away = kyx::EventSystem::WorldToScreen({0, -30, 0});
    kyx::KyXButton::menuOpen = true;
    events.InjectPointerMove(over);
    engine.RunFor(0.5);
    EXPECT_FALSE(theirs->mouseOver) << "a menu takes the pointer";
    kyx::KyXButton::menuOpen = false;
    engine.RunFor(1);
    EXPECT_TRUE(theirs->mouseOver);
    EXPECT_FLOAT_EQ(theirs->transform().localPosition.z, theirs->initialZ - 10);
    EXPECT_EQ(mine->rend->sortingOrder, -1);
    EXPECT_GT(theirs->transform().localScale.x,
              theirs->smallSize.x + 0.5f * (theirs->bigSize.x - theirs->smallSize.x) - 0.5f);
    events.InjectPointerMove(away);
    engine.RunFor(1);
    EXPECT_FALSE(theirs->mouseOver);
    EXPECT_FLOAT_EQ(theirs->transform().localPosition.z, theirs->initialZ);
    EXPECT_EQ(mine->rend->sortingOrder, 0);
    EXPECT_NEAR(theirs->transform().localScale.x, theirs->smallSize.x, 0.05f);

    events.InjectPointerMove(over);
    events.InjectClick(over);
    engine.RunFrames(2);
    EXPECT_TRUE(gm->inverseTurnOrder) << "the opponent starts";
    EXPECT_LT(step->processTicks, 0);
    engine.RunFrames(2);
    EXPECT_FALSE(TurnOrderPicker::instance->IsOpen()) << "the pick step was answered";
    EXPECT_FALSE(SelectTurnOrder::PairShown());
    MatchHub::Set(nullptr);
}

// The pointer held down (no menu open) makes the open window see-through; released, it is whole.
TEST_F(MatchScreen, HoldingThePointerLetsTheBoardShowThroughTheWindow) {
    TurnOrderPicker* picker = TurnOrderPicker::instance;
    gm->active = false;
    picker->OpenWindow();
    engine.RunFor(0.5);
    auto* group = picker->gameObject().GetComponent<kyx::CanvasGroup>();
    events.InjectPointerDown({20, 20});
    engine.RunFrames(2);
    EXPECT_TRUE(HideTurnOrderPicker::hidden);
    EXPECT_FLOAT_EQ(group->alpha, TurnOrderPicker::kSeeThrough);
    events.InjectPointerUp({20, 20});
    engine.RunFrames(2);
    EXPECT_FALSE(HideTurnOrderPicker::hidden);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    kyx::KyXButton::menuOpen = true;
    events.InjectPointerDown({20, 20});
    engine.RunFrames(2);
    EXPECT_FALSE(HideTurnOrderPicker::hidden) << "a menu takes the press";
    events.InjectPointerUp({20, 20});
    kyx::KyXButton::menuOpen = false;
}

// The your-turn caption starts the sparks over the local hand, but not in a lesson; the
// opponent-turn caption stops them, in a lesson too; other captions leave them. They take the
// local faction's colour and keep their own opacity.
TEST_F(MatchScreen, TheYourTurnSparksFollowTheTurnCaptionsAndTheLocalColour) {
    auto* lessons = GameObject::Create("TutorialData")->AddComponent<kyx::TutorialData>();
    MatchHub::Set(hub);
    struct Step {
        bool lesson;
        const char* key;
        bool before, after;
    };
    const Step table[] = {{false, "loc_tlt_match_turn_yourturn", false, true},
                          {false, "loc_tlt_match_turn_overtime", true, true},
                          {false, "loc_tlt_match_turn_oppturn", true, false},
                          {true, "loc_tlt_match_turn_yourturn", false, false},
                          {false, "loc_tlt_match_turn_yourturn", false, true},
                          {true, "loc_tlt_match_turn_oppturn", true, false}};
    for (const Step& step : table) {
        lessons->tutorialLevels.clear();
        if (step.lesson) lessons->tutorialLevels.emplace_back(kyx::TutorialLevel{});
        hub->currentMatch.type = step.lesson ? TypeOfMatch::AI : TypeOfMatch::casual;
        hub->tutorialNumber = step.lesson ? 0 : -1;
        ASSERT_EQ(hud->TurnParticlesPlaying(), step.before) << step.key;
        hud->YourTurnSprt(kyx::Localized(step.key));
        EXPECT_EQ(hud->TurnParticlesPlaying(), step.after) << step.key << (step.lesson ? " in a lesson" : "");
    }
    FactionManager* fm = MakeFactions(0);
    hud->StartTurnParticles();
    engine.RunFrames(2);
    const kyx::Vector3 over = fm->hand1Position + kyx::Vector3{0, 10, 0};
    EXPECT_EQ(hud->yourTurnParticles->transform().position(), over);
    hud->yourTurnParticles->transform().SetPosition({0, 0, 0});
    engine.RunFrames(1);
    EXPECT_EQ(hud->yourTurnParticles->transform().position(), over) << "put back";
    EXPECT_GT(hud->yourTurnParticles->particleCount(), 0);
    hub->factionColors = {kyx::Color{0.1f, 0.2f, 0.3f, 1}, kyx::Color{0.9f, 0.8f, 0.7f, 1},
                          kyx::Color{0.5f, 0.5f, 0.5f, 1}, kyx::Color{0, 1, 0, 1}};
    const float alpha = hud->yourTurnParticles->startColor.a;
    hud->ColorizeUI(1);
    const kyx::Color own = hub->factionColors[static_cast<size_t>(hub->LocalDeckFaction())];
    EXPECT_EQ(hud->yourTurnParticles->startColor, (kyx::Color{own.r, own.g, own.b, alpha}));
    MatchHub::Set(nullptr);
}

// A replay's own side is the recorded player's: its colours are that faction's, not those of the
// viewer's selected deck.
TEST_F(MatchScreen, AReplayColoursTheOwnSideInTheRecordedPlayersFaction) {
    hub->factionColors = {kyx::Color{0.1f, 0.2f, 0.3f, 1}, kyx::Color{0.9f, 0.8f, 0.7f, 1},
                          kyx::Color{0.5f, 0.5f, 0.5f, 1}, kyx::Color{0, 1, 0, 1}};
    hub->selectedDeck.factions = Factions::razorcorp;
    hub->currentMatch.type = TypeOfMatch::record;
    hub->recordedLocalFaction = Factions::dawnlight;
    hud->ColorizeUI(2);
    const kyx::Color recorded = hub->factionColors[3];
    EXPECT_EQ(hud->yourTurnParticles->startColor.g, recorded.g) << "the sparks";
    kyx::GameObject* bar = hud->gameObject().FindChild("FactionDeckOwn")->FindChild("FactionBar");
    EXPECT_EQ(bar->GetComponent<kyx::Image>()->color, recorded) << "the own deck's bar";
    hub->currentMatch.type = TypeOfMatch::casual;
    hud->ColorizeUI(2);
    EXPECT_EQ(bar->GetComponent<kyx::Image>()->color, hub->factionColors[1])
        << "a live match: the selected deck";
}

// Each faction deck counter shows the cards left in its deck and follows the deck.
TEST_F(MatchScreen, TheFactionDeckCountersFollowBothDecks) {
    FactionManager* fm = MakeFactions(5);
    fm->P2FactionDeck = {fm->P1FactionDeck[0], fm->P1FactionDeck[1]};
    engine.RunFrames(2);
    auto shown = [&](const char* name) {
        return hud->gameObject().FindChild(name)->GetComponentInChildren<kyx::Text>()->text;
    };
    EXPECT_EQ(shown("FactionDeckOwn"), "5");
    EXPECT_EQ(shown("FactionDeckOpp"), "2");
    fm->P1FactionDeck.pop_back();
    fm->P2FactionDeck.clear();
    engine.RunFrames(1);
    EXPECT_EQ(shown("FactionDeckOwn"), "4");
    EXPECT_EQ(shown("FactionDeckOpp"), "0");
}

// A match can play every round; a replay shows the not-played mark on every round until its
// steps are read, then only on the rounds after the record's last (an overtime's end at round 9
// clears all eight, a record without an end marks all).
TEST_F(MatchScreen, AReplayMarksTheRoundsAfterTheRecordsLastRound) {
    auto marked = [&] {
        std::string marks;
        for (int i = 0; i < UIManager::kRounds; ++i) marks += hud->RoundMarked(i) ? 'x' : '.';
        return marks;
    };
    EXPECT_EQ(marked(), "........");
    MatchHub::Set(hub);
    hub->currentMatch.type = TypeOfMatch::record;
    const std::pair<int, const char*> table[] = {
        {5, ".....xxx"}, {8, "........"}, {9, "........"}, {0, "xxxxxxxx"}};
    for (auto [lastRound, marks] : table) {
        GameObject::Destroy(&hud->gameObject());
        engine.RunFrames(1);
        hud = UIManager::Create("Ann", "Bob");
        engine.RunFrames(2);
        EXPECT_EQ(marked(), "xxxxxxxx") << "before the replay starts, last round " << lastRound;
        kyx::RecordDataContainer record({"Ann", Factions::razorcorp, 0, 1, 0, 0, {}},
                                        {"Bob", Factions::dawnlight, 0, 1, 0, 0, {}}, TypeOfMatch::casual);
        record.matchActions.emplace();
        if (lastRound > 0)
            record.matchActions->emplace_back(lastRound, 1, kyx::RecordActionType::MatchEnd, 0, 0, 0, 0);
        auto* recorder =
            GameObject::Create("MatchRecorderManager")->AddComponent<kyx::MatchRecorderManager>();
        recorder->record = record;
        engine.RunFrames(2);
        ASSERT_NE(recorder->replay(), nullptr);
        EXPECT_EQ(marked(), marks) << "last round " << lastRound;
        GameObject::Destroy(&recorder->gameObject());
    }
    MatchHub::Set(nullptr);
}

}  // namespace
