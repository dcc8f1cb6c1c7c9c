// The client's "OnlineMatch" scene built for a hub as it stands after "received cards": the real
// managers, turn graphs, start-of-match steps and HUD, with a loopback standing in for the server
// (own strings come back as relayed; the opponent's ready and turn-order choice are fed).
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>

#include "app/AppOptions.h"
#include "src/presentation/match/BoardDrawing.h"
#include "src/presentation/match/MatchClocks.h"
#include "src/presentation/match/MatchScene.h"
#include "app/Presentation.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include <nlohmann/json.hpp>

#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/CardHooks.h"
#include "src/actions/RoundEffectActions.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CardManager.h"
#include "src/match/FactionCardServices.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/FactionHooks.h"
#include "src/match/GameManager.h"
#include "src/match/KYX_InputManager.h"
#include "src/match/MatchHooks.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/presentation/effects/ParticleManager.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/endgame/EndGamePanel.h"
#include "src/presentation/hud/FactionBubble.h"
#include "src/presentation/hud/FactionCardScrollView.h"
#include "src/presentation/hud/SkipButton.h"
#include "src/presentation/hud/TurnOrderPicker.h"
#include "src/presentation/hud/UIManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/cards/effects/RoundEffectCard.h"
#include "src/cards/effects/SelectRoundEffectAction.h"
#include "src/presentation/viewers/AfterlifeDiscardViewer.h"
#include "src/presentation/viewers/AfterlifeViewer.h"
#include "src/presentation/viewers/DiscardViewer.h"
#include "src/presentation/viewers/CardInfoWindow.h"
#include "src/presentation/viewers/CardTooltip.h"
#include "src/presentation/viewers/MatchViewers.h"
#include "src/presentation/viewers/RoundEffectsViewer.h"
#include "src/recording/MatchRecorder.h"
#include "src/computer/AIPlayerNew.h"
#include "engine/audio/Audio.h"
#include "src/match/RandomBoard.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/audio/MusicManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/KyxAlertManager.h"
#include "src/menus/Widgets.h"
#include "src/services/settings/SettingsManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "src/actions/FactionFlowActions.h"
#include "engine/ui/Selectable.h"
#include "src/services/localization/LocalizedText.h"
#include "src/presentation/viewers/Tooltips.h"
#include "src/presentation/hud/PanelDisplayButton.h"
#include "src/menus/mainmenu/MainMenuScene.h"
#include "src/menus/Menu.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/account/SocialLink.h"
#include "src/services/settings/SettingsPanel.h"
#include "tests/support/RecordingSocket.h"

namespace {

using kyx::GameObject;
using Json = nlohmann::ordered_json;

class MatchSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { kyx::PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data"; }
    void TearDown() override {
        presentation.reset();
        engine.reset();
        EXPECT_FALSE(Installed<MatchHooks>() || Installed<CardHooks>() || Installed<TurnActionHooks>())
            << "the scene left hooks installed";
        EXPECT_EQ(MatchHub::Get(), nullptr) << "the scene left its hub installed";
    }
    // Whether an implementation is set (the default one answers when none is).
    template <class Hooks>
    static bool Installed() {
        Hooks* now = &Hooks::Get();
        Hooks::Set(nullptr);
        bool installed = now != &Hooks::Get();
        if (installed) Hooks::Set(now);
        return installed;
    }

    // The hub after "received cards": both names, the catalogue's community deck shuffled.
    void MakeEngine(bool withScreenshot = false, TypeOfMatch type = TypeOfMatch::casual,
                    bool withLink = false) {
        engine = std::make_unique<kyx::Engine>(kyx::EngineOptions{});
        if (withScreenshot) {
            kyx::AppOptions options;
            options.headless = true;
            options.screenshot = (std::filesystem::temp_directory_path() /
                                  ("match-scene-" + std::to_string(::getpid()) + ".png"))
                                     .string();
            screenshot = options.screenshot;
            presentation = std::make_unique<kyx::PresentationSystems>(*engine, options);
        }
        engine->RegisterScene("OnlineMatch", kyx::BuildMatchScene);
        engine->RegisterScene("MainMenuNew", [](kyx::Scene&) {});
        // The HUD's texts in English.
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
        GameObject::DontDestroyOnLoad(&texts->gameObject());
        texts->LoadLocalization(kyx::Languages::english);
        GameObject* hubObject = GameObject::Create("PlayerData");
        GameObject::DontDestroyOnLoad(hubObject);
        hub = hubObject->AddComponent<kyx::PlayerData>();
        hub->localPlayer.playerName = localName;
        hub->oponentPlayer.playerName = opponentName;
        hub->localPlayer.cards = localDeck;
        hub->oponentPlayer.cards = opponentDeck;
        hub->isHost = true;
        hub->currentMatch.type = type;
        hub->communityDeck = kyx::Matchmaking::BuildCommunityDeck(*hub);
        kyx::RandomSource(7).Shuffle(hub->communityDeck);
        // The other client: ready at once, and it lets Ann start whenever it wins the leader draw.
        hub->oponentPlayer.isReady = true;
        if (withLink) {
            link = GameObject::Create("NetworkManager")->AddComponent<kyx::NetworkManager>();
            GameObject::DontDestroyOnLoad(&link->gameObject());
            auto recording = std::make_unique<kyx::test::RecordingSocket>();
            recording->Open();
            socket = recording.get();
            link->manager = std::move(recording);
            kyx::Matchmaking::Install(*link);
        }
        hub->actionSender = [this](const std::string& wire) { relay.push_back(wire); };
        if (beforeMatch) beforeMatch();
        engine->LoadScene("OnlineMatch");
    }

    void Tick() {
        engine->RunTicks(1);
        while (!relay.empty()) {
            std::string wire = relay.front();
            relay.pop_front();
            delivered.push_back(wire);
            MoveDispatcher::handleActions(wire);
        }
        GameManager* gm = GameManager::instance;
        if (gm && hub->isWaitingForPlayer && !fedChoice) {
            fedChoice = true;
            relay.push_back("Bob/SelectedTurnOrderAction/Ann");
        }
    }
    bool RunUntil(const std::function<bool()>& done, int maxTicks = 6000) {
        for (int i = 0; i < maxTicks && !done(); ++i) Tick();
        return done();
    }

    // The leader draw passed (Ann lets the other start when she wins it), until Ann's starting card
    // waits to be dragged: that card, or null.
    CommunityCard* RunUntilLocalPick() {
        CommunityCard* card = nullptr;
        RunUntil([&] {
            GameManager& gm = *GameManager::instance;
            if (PickerShown()) gm.PickTurnOrder(false);
            auto* pick = gm.pendingActions.empty()
                             ? nullptr
                             : dynamic_cast<CommDragBase*>(gm.pendingActions.front().get());
            if (gm.turn == 1 && pick && pick->inProcess && !pick->possibleDrags.empty())
                card = pick->possibleDrags.front();
            return card != nullptr;
        });
        return card;
    }

    UIManager* Hud() { return engine->FindObjectOfType<UIManager>(); }
    // A canvas object's rectangle in window pixels.
    static kyx::Rect OnScreen(GameObject& object) {
        const kyx::Canvas* canvas = nullptr;
        for (GameObject* o = &object; o && !canvas; o = o->parent()) canvas = o->GetComponent<kyx::Canvas>();
        return canvas->ToScreen(object.GetComponent<kyx::RectTransform>()->CanvasRect());
    }
    static bool Overlap(const kyx::Rect& a, const kyx::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static bool PickerShown() { return TurnOrderPicker::instance && TurnOrderPicker::instance->IsOpen(); }

    std::string localName = "Ann", opponentName = "Bob";
    std::vector<std::string> localDeck, opponentDeck;  // none unless a test deals them
    std::function<void()> beforeMatch;                 // what a test makes before the scene loads
    std::unique_ptr<kyx::Engine> engine;
    std::unique_ptr<kyx::PresentationSystems> presentation;
    std::string screenshot;
    kyx::PlayerData* hub = nullptr;
    std::deque<std::string> relay;
    std::vector<std::string> delivered;
    bool fedChoice = false;
    kyx::NetworkManager* link = nullptr;
    kyx::test::RecordingSocket* socket = nullptr;
    size_t Emitted(const std::string& event) const { return socket->EmittedAs(event).size(); }
};

TEST_F(MatchSceneTest, MatchReachesRoundOneWithCardsDealtAndTheHudShowingIt) {
    MakeEngine();
    ASSERT_NE(GameManager::instance, nullptr);
    UIManager* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->NoticeShown()) << hud->NoticeText();

    // The leader picks through the HUD's picker; Ann lets herself start when it is hers.
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1;
    }));
    // The turn graph's first steps put the round on the HUD.
    RunUntil([&] { return hud->RoundText() != "Setting up"; }, 500);
    CardManager& board = *CardManager::instance;
    EXPECT_EQ(board.cardsOnBoard[3].size(), 3u) << "the initial draws of the neutral row";
    EXPECT_EQ(board.deckCards.size() + 3 + board.afterlifeCards.size() + board.cardsOnBoard[0].size() +
                  board.cardsOnBoard[6].size() + board.plateauCards.size(),
              hub->communityDeck.size());
    EXPECT_EQ(hud->RoundText(), "Round 1 of 8");
    EXPECT_NE(hud->ScoreText().find("Ann"), std::string::npos) << hud->ScoreText();
    EXPECT_NE(hud->ScoreText().find("Bob"), std::string::npos) << hud->ScoreText();
    EXPECT_EQ(hud->ScoreText(), "Ann  " + std::to_string(board.Player1Score()) + "  -  " +
                                    std::to_string(board.Player2Score()) + "  Bob");
    EXPECT_FALSE(hud->TurnText().empty());
    EXPECT_TRUE(hub->localPlayer.isReady);

    // Ann's first pick, dropped on its starting row as a player would: the score line follows.
    ASSERT_TRUE(RunUntil([&] {
        GameManager& gm = *GameManager::instance;
        auto* pick = gm.pendingActions.empty() ? nullptr
                                               : dynamic_cast<CommDragBase*>(gm.pendingActions.front().get());
        return gm.turn == 1 && pick && pick->inProcess && !pick->possibleDrags.empty();
    }));
    CommunityCard* card = dynamic_cast<CommDragBase*>(GameManager::instance->pendingActions.front().get())
                              ->possibleDrags.front();
    const int row = DropRules::StartingRow(card->properties.startingPosition);
    ASSERT_LT(row, 3) << "a starting row on the local side";
    const auto& d = board.xDivisions;
    card->transform().SetPosition(
        {(d[size_t(row)] + d[size_t(row) + 1]) / 2, 0, card->transform().position().z});
    card->OnReleaseDrag();
    ASSERT_TRUE(RunUntil([&] { return board.Player1Score() > 0; }, 1000));
    RunUntil([&] { return hud->ScoreText().rfind("Ann  0 ", 0) != 0; }, 200);
    EXPECT_EQ(hud->ScoreText(), "Ann  " + std::to_string(board.Player1Score()) + "  -  0  Bob");
    // Ann's turn clock runs on the HUD; both banks are whole.
    auto* clocks = engine->FindObjectOfType<kyx::MatchClocks>();
    ASSERT_NE(clocks, nullptr);
    EXPECT_TRUE(clocks->Shown());
    EXPECT_EQ(clocks->SelfBankText(), "60");
    EXPECT_EQ(clocks->OpponentBankText(), "60");
    RunUntil([&] { return clocks->RoundText() != "60"; }, 100);
    const int left = std::stoi(clocks->RoundText());
    EXPECT_TRUE(left > 0 && left < 60) << clocks->RoundText();

    // The way back ends the match scene and takes its hooks with it.
    UIManager::BackToMenu();
    engine->RunFrames(2);
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_FALSE(Installed<TurnActionHooks>());

    // The next match from the menu runs as the first did.
    fedChoice = false;
    relay.clear();  // the last match's strings belong to its room
    engine->LoadScene("OnlineMatch");
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1;
    }));
    EXPECT_EQ(CardManager::instance->cardsOnBoard[3].size(), 3u);
}

TEST_F(MatchSceneTest, EndOfMatchReportsTheResultOnceAndTheServersAnswerOpensTheEndPanel) {
    MakeEngine(false, TypeOfMatch::casual, /*withLink=*/true);
    ASSERT_TRUE(RunUntil([&] { return Emitted("send ready") > 0; }));
    EXPECT_EQ(socket->emitted.back().args, Json::array({"0-1-2"}))
        << "the dealt hand kept: the identity redraw";

    // The game-end round's presentation, then the server link's own end (a surrender) on top.
    GameManager::instance->gameResult = GameResults::Draw;
    TurnActionHooks::Get().StartEndGamePresentation(GameResults::Draw);
    ASSERT_TRUE(link->hooks.endOfMatch);
    link->hooks.endOfMatch(GameResults::SurrenderVictory);
    ASSERT_EQ(Emitted("end game"), 1u) << "the host reports once";
    auto end = std::find_if(socket->emitted.begin(), socket->emitted.end(),
                            [](auto& e) { return e.event == "end game"; });
    EXPECT_EQ(end->args, Json::array({"tie"}));
    EXPECT_EQ(kyx::EndGamePanel::instance, nullptr) << "the panel waits for the server's answer";

    hub->currentMatch.experienceGained = 80;
    hub->currentMatch.currencyGained = 25;
    ASSERT_TRUE(link->hooks.showEndPanel);
    link->hooks.showEndPanel();
    ASSERT_NE(kyx::EndGamePanel::instance, nullptr);
    engine->RunFrames(2);
    EXPECT_EQ(kyx::EndGamePanel::instance->lblEndReason->GetText()->text, "Draw");
    EXPECT_EQ(GameObject::Find("RankedPoints"), nullptr) << "a draw shows no rating change";

    UIManager::BackToMenu();
    engine->RunFrames(2);
    EXPECT_EQ(kyx::EndGamePanel::instance, nullptr) << "the panel goes with its scene";
    EXPECT_FALSE(link->hooks.endOfMatch) << "the link's end of match goes back to its default";
    EXPECT_FALSE(link->hooks.showEndPanel);
    EXPECT_FALSE(hub->isHost);
}

// When the host plays the last turn, the server's answer can reach the other player before its
// own end of the match: the panel comes with that end and shows its result; the end also takes
// the turn and the banners off the HUD.
TEST_F(MatchSceneTest, AnAnswerBeforeTheEndOpensThePanelAtTheEndAndTheEndClearsTurnAndBanner) {
    MakeEngine(false, TypeOfMatch::casual, /*withLink=*/true);
    hub->isHost = false;
    UIManager* hud = Hud();
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1 && !hud->TurnText().empty();
    }));
    MatchHooks::Get().ShowTurnBanner("loc_tlt_match_turn_overtime", "");
    ASSERT_EQ(hud->BannerText(), "Overtime!");

    hub->currentMatch.experienceGained = 120;
    hub->currentMatch.currencyGained = 30;
    link->hooks.showEndPanel();
    EXPECT_EQ(kyx::EndGamePanel::instance, nullptr);
    GameManager::instance->gameResult = GameResults::Defeat;
    TurnActionHooks::Get().StartEndGamePresentation(GameResults::Defeat);
    ASSERT_NE(kyx::EndGamePanel::instance, nullptr);
    engine->RunFrames(2);
    EXPECT_EQ(kyx::EndGamePanel::instance->lblEndReason->GetText()->text, "Defeat");
    EXPECT_EQ(kyx::EndGamePanel::instance->endGameAnimator->trigger, "OnDefeat");
    EXPECT_EQ(Emitted("end game"), 0u) << "only the host reports";
    EXPECT_EQ(hud->TurnText(), "");
    EXPECT_EQ(hud->BannerText(), "");
    // Whatever the match still shows afterwards, nobody is on turn any more.
    MatchHooks::Get().ShowTurnBanner("Overtime", "");
    TurnActionHooks::Get().StartTurnDisplay(true);
    for (int i = 0; i < 50; ++i) Tick();
    EXPECT_EQ(hud->TurnText(), "");
    EXPECT_EQ(hud->BannerText(), "");
}

// While the player drags the starting card, its row is lit and, under the card, hovered; the
// marks go when the card is dropped.
TEST_F(MatchSceneTest, ADragLightsTheRowTheCardMayGoToAndHoversItUnderTheCard) {
    MakeEngine(true);
    CommunityCard* card = RunUntilLocalPick();
    ASSERT_TRUE(card);
    kyx::RenderSystem* render = kyx::RenderSystem::Current();
    kyx::EventSystem* events = kyx::EventSystem::current();
    ASSERT_TRUE(render && events);
    const int row = DropRules::StartingRow(card->properties.startingPosition);
    CardManager& board = *CardManager::instance;
    const float centre = board.xPositions[size_t(row)];
    // Low in the band, below the cards.
    auto bandPixel = [&](int r) {
        kyx::Vector2 at = kyx::EventSystem::WorldToScreen({board.xPositions[size_t(r)], -22, 0});
        return render->ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    // The selection dimmer darkens the table behind the cards while a pick or drag waits.
    struct Dimmed {
        float keep;
        kyx::Color dim(kyx::Color b) const { return {b.r * keep, b.g * keep, b.b * keep, 1}; }
        bool operator()(kyx::Color a, kyx::Color b) const {
            b = dim(b);
            return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
        }
    };
    auto dimmer = [&] { return Dimmed{1 - Hud()->DimmerAlpha()}; };
    ParticleManager* effects = ParticleManager::instance;
    ASSERT_TRUE(effects);
    auto lit = [&](int r) { return effects->basicAreaParticles[size_t(r)]->activeSelf(); };
    auto hovered = [&](int r) { return effects->areaHoverParticles[size_t(r)]->activeSelf(); };
    // The band is bluer than the plain band when lit, and more so when hovered.
    auto blueOver = [&](int r) { return bandPixel(r).b - dimmer().dim(kyx::RowColor(r)).b; };
    engine->RunFrames(2);
    EXPECT_TRUE(dimmer()(bandPixel(row), kyx::RowColor(row))) << "nothing marked before the drag";

    KYX_InputManager::instance->cardBeingDragged = card;
    events->InjectPointerMove(kyx::EventSystem::WorldToScreen({board.xPositions[3], 10, 0}));
    engine->RunFrames(3);
    EXPECT_TRUE(lit(row)) << "the starting row is lit";
    EXPECT_FALSE(lit(3)) << "the neutral row is not a target";
    EXPECT_GT(blueOver(row), 0.05f);
    EXPECT_TRUE(dimmer()(bandPixel(3), kyx::RowColor(3)));
    const float litBlue = blueOver(row);

    events->InjectPointerMove(kyx::EventSystem::WorldToScreen({centre, 10, 0}));
    engine->RunFrames(3);
    EXPECT_TRUE(hovered(row)) << "hovered under the card";
    for (int r = 0; r < 7; ++r) {
        if (r != row) EXPECT_FALSE(hovered(r)) << r;
    }
    EXPECT_GT(blueOver(row), litBlue);

    card->OnReleaseDrag();
    engine->RunFrames(2);
    EXPECT_EQ(board.FindCurrentPosition(card), row);
    EXPECT_FALSE(lit(row) || hovered(row)) << "the marks go with the drop";
    EXPECT_TRUE(dimmer()(bandPixel(row), kyx::RowColor(row)));
}

// The board zoom with the setting on, through its buttons under the pointer: the closest level
// narrows what the camera shows about a lower centre and puts a card shown big at the level's place
// at the size that keeps it on screen; a card played from the hand takes the buttons away, and the
// view goes back to the whole table.
TEST_F(MatchSceneTest, AZoomLevelNarrowsTheViewAndIsRefusedWhileAFactionCardIsPlayed) {
    MakeEngine(true);
    auto* settings = GameObject::Create("Settings")->AddComponent<kyx::SettingsManager>();
    engine->RunFrames(1);  // the stored settings are read
    settings->zoomOptions = true;
    ZoomController* zoom = ZoomController::instance;
    ASSERT_TRUE(zoom && zoom->panel && zoom->buttons.size() == 3u);
    kyx::Camera* camera = kyx::Camera::main();
    CardManager& board = *CardManager::instance;
    CommunityCard* pick = RunUntilLocalPick();
    ASSERT_TRUE(pick);
    engine->RunFrames(60);  // the panel slides in
    EXPECT_EQ(zoom->currentZoomLevel, 0);
    const float wholeTable = camera->orthographicSize;
    auto screenOf = [&](GameObject& o) {
        const kyx::Canvas* canvas = nullptr;
        for (GameObject* p = &o; p && !canvas; p = p->parent()) canvas = p->GetComponent<kyx::Canvas>();
        kyx::Rect r = canvas->ToScreen(o.GetComponent<kyx::RectTransform>()->CanvasRect());
        return kyx::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    auto click = [&](kyx::Button* button) {
        kyx::EventSystem* events = kyx::EventSystem::current();
        const kyx::Vector2 at = screenOf(button->gameObject());
        events->InjectPointerMove(at);
        engine->RunFrames(1);
        events->InjectClick(at);
        engine->RunFrames(2);
    };
    for (kyx::Button* button : zoom->buttons) EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(zoom->panel->Show());
    EXPECT_GE(camera->WorldToScreenPoint(board.deckPosition).x, 0) << "the deck is in view";

    // Left of the table, below the deck: the backdrop, until the closest level brings the table there.
    const kyx::Vector2 beside = camera->WorldToScreenPoint({-62, -14, 0});
    kyx::RenderSystem* render = kyx::RenderSystem::Current();
    const kyx::Color before = render->ReadPixel(int(beside.x), int(beside.y));
    click(zoom->buttons[2]);
    EXPECT_EQ(zoom->currentZoomLevel, 2);
    engine->RunFor(3);
    const float scale = OrthographicScaleForFieldOfView(zoom->zoomLevels[2].cameraFOV);
    EXPECT_NEAR(camera->orthographicSize, wholeTable * scale, 0.01f);
    EXPECT_LT(camera->WorldToScreenPoint(board.deckPosition).x, 0) << "the deck is out of view";
    const kyx::Color after = render->ReadPixel(int(beside.x), int(beside.y));
    EXPECT_GT(std::abs(after.r - before.r) + std::abs(after.g - before.g) + std::abs(after.b - before.b),
              0.1f)
        << "the table now lies where the backdrop was";

    // A card shown big goes to the level's place, as large on screen as at the whole table's view.
    CommunityCard* shown = board.cardsOnBoard[3].front();
    shown->SetDisplSize(DisplaySize::big);
    engine->RunFor(2);
    EXPECT_NEAR((shown->transform().position() - zoom->zoomLevels[2].frontCardPosition).Length(), 0, 0.05f);
    EXPECT_NEAR(shown->transform().localScale.x, Card::bigCardScale * scale, 0.01f);
    EXPECT_LT(camera->orthographicSize, wholeTable * scale - 0.5f) << "the camera pushes in while it is big";
    shown->SetDisplSize(DisplaySize::normal);
    engine->RunFor(2);

    // Ann drops her pick; her faction play refuses the zoom until it is over.
    const int row = DropRules::StartingRow(pick->properties.startingPosition);
    const auto& d = board.xDivisions;
    pick->transform().SetPosition(
        {(d[size_t(row)] + d[size_t(row) + 1]) / 2, 0, pick->transform().position().z});
    pick->OnReleaseDrag();
    ASSERT_TRUE(RunUntil([&] {
        KyXAction* now = GameManager::instance->GetCurrentAction();
        return now && typeid(*now) == typeid(FactPlayAction);
    }));
    // Her hand holds nothing to play, so the step passes at once: game time stands still while
    // the pointer tries the buttons, as if she were still choosing.
    kyx::Time::SetTimeScale(0);
    EXPECT_EQ(zoom->currentZoomLevel, 0);
    EXPECT_FALSE(zoom->panel->Show());
    for (kyx::Button* button : zoom->buttons) EXPECT_FALSE(button->interactable);
    click(zoom->buttons[1]);
    EXPECT_EQ(zoom->currentZoomLevel, 0) << "a refused button";
    kyx::Time::SetTimeScale(1);
    engine->RunFor(3);
    EXPECT_NEAR(camera->orthographicSize, wholeTable, 0.05f) << "back to the whole table";
}

// The close-up layout the zoom offers: a narrower view, both hands raised, and the hand panel's
// cards drawn up and closer together, smaller.
TEST_F(MatchSceneTest, TheCloseUpLayoutNarrowsTheViewRaisesTheHandsAndDrawsTheHandPanelsCardsTogether) {
    MakeEngine(true);
    ZoomController* zoom = ZoomController::instance;
    FactionManager& hands = *FactionManager::instance;
    ASSERT_TRUE(zoom && zoom->handPanel);
    ASSERT_EQ(zoom->handPanel, &FactionCardScrollView::instance->gameObject());
    FactionCardScrollView::instance->OpenMenu();
    engine->RunFrames(1);
    GameObject& viewport = *zoom->handPanel->children().front();
    GameObject& content = *viewport.children().front();
    ASSERT_GE(content.children().size(), 2u);
    auto at = [&](size_t slot) {
        return content.children()[slot]->GetComponent<kyx::RectTransform>()->anchoredPosition;
    };
    const kyx::Vector2 first = at(0), second = at(1);
    EXPECT_FLOAT_EQ(second.x - first.x, 158) << "side by side with a gap";
    const kyx::Vector3 hand1 = hands.hand1Position, hand2 = hands.hand2Position;

    zoom->InitialZoomIn();
    engine->RunFrames(1);
    EXPECT_NEAR(zoom->ViewScale(), OrthographicScaleForFieldOfView(53), 1e-4f);
    EXPECT_LT(zoom->ViewScale(), 1);
    EXPECT_FLOAT_EQ(hands.hand1Position.y, hand1.y + 3);
    EXPECT_FLOAT_EQ(hands.hand2Position.y, hand2.y + 3);
    EXPECT_FLOAT_EQ(at(1).x - at(0).x, 135) << "overlapping by 15";
    EXPECT_FLOAT_EQ(at(0).y - first.y, 33) << "drawn up from 8 below the top to 25 above it";
    for (auto& card : content.children()) EXPECT_FLOAT_EQ(card->transform().localScale.x, 0.9f);
}

// 16:9, 16:10 and 4:3 windows with the longest names the server gives: the table with its deck
// and afterlife in view, the top bar's texts each in its own place, full back rows inside their
// bands, the leader-draw picker clear of the cards, every card name inside its card and readable.
TEST_F(MatchSceneTest, TheTableAndTheHudFitEveryWindowShapeWithTheLongestNames) {
    localName = "guest-0123456789abcdef0123-98765";
    opponentName = "guest-fedcba9876543210fedc-56789";
    MakeEngine(true);
    UIManager* hud = Hud();
    kyx::RenderSystem* render = kyx::RenderSystem::Current();
    ASSERT_NE(render, nullptr);
    CardManager& board = *CardManager::instance;
    ASSERT_TRUE(RunUntil([&] {
        return PickerShown() || board.afterlifeCards.size() >= 2 || GameManager::instance->round >= 1;
    }));
    engine->RunFrames(30);
    hud->SetTurn(2);

    struct Size {
        int width, height;
    };
    for (Size size : {Size{1280, 720}, Size{1280, 800}, Size{1024, 768}}) {
        render->SetResolution(size.width, size.height, false);
        engine->RunFrames(2);
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        kyx::Camera* camera = kyx::Camera::main();
        auto onScreen = [&](float x, float y) {
            kyx::Vector2 p = camera->WorldToScreenPoint({x, y, 0});
            return p.x >= 0 && p.y >= 0 && p.x <= float(size.width) && p.y <= float(size.height);
        };
        for (kyx::Vector3 place : {board.deckPosition, board.afterlifePosition})
            EXPECT_TRUE(onScreen(place.x - 5, place.y + 5.5f) && onScreen(place.x + 5, place.y - 5.5f)) << at;
        EXPECT_TRUE(onScreen(board.xDivisions.front(), kyx::kRowTop) &&
                    onScreen(board.xDivisions.back(), kyx::kRowBottom))
            << at;

        std::vector<kyx::Rect> places;
        for (const kyx::Text* text : hud->TopBarTexts()) {
            const auto* rect = text->gameObject().GetComponent<kyx::RectTransform>();
            kyx::Rect r = rect->CanvasRect();
            EXPECT_LE(const_cast<kyx::Text*>(text)->preferredWidth(), r.width + 0.5f)
                << at << ": \"" << text->text << "\" runs out of its place";
            for (const kyx::Rect& other : places)
                EXPECT_FALSE(r.x < other.x + other.width && other.x < r.x + r.width)
                    << at << ": " << text->text;
            places.push_back(r);
        }

        // The picker's box on screen against every card on the table.
        GameObject* pickerBox = nullptr;
        for (auto& child : hud->gameObject().children())
            if (child->name == "TurnOrderPicker") pickerBox = child.get();
        ASSERT_NE(pickerBox, nullptr);
        const auto* pickerRect = pickerBox->GetComponent<kyx::RectTransform>();
        const kyx::Canvas* canvas = nullptr;
        for (GameObject* o = pickerBox; o && !canvas; o = o->parent())
            canvas = o->GetComponent<kyx::Canvas>();
        ASSERT_NE(canvas, nullptr);
        kyx::Rect picker = canvas->ToScreen(pickerRect->CanvasRect());
        std::vector<CommunityCard*> shown = board.afterlifeCards;
        for (const auto& row : board.cardsOnBoard) shown.insert(shown.end(), row.begin(), row.end());
        ASSERT_FALSE(shown.empty());
        for (CommunityCard* card : shown) {
            kyx::Vector2 c = camera->WorldToScreenPoint(card->transform().position());
            float halfW = Card::kFaceSize.x * camera->PixelsPerUnit() / 2,
                  halfH = Card::kFaceSize.y * camera->PixelsPerUnit() / 2;
            bool covered = c.x + halfW > picker.x && c.x - halfW < picker.x + picker.width &&
                           c.y + halfH > picker.y && c.y - halfH < picker.y + picker.height;
            EXPECT_FALSE(covered) << at << ": the picker hides " << card->cardID;
        }
    }

    // Full back rows stay inside their bands.
    for (int row : {0, 6}) {
        for (int i = 0; i < 10 && !board.deckCards.empty(); ++i) board.MoveCard(board.deckCards.front(), row);
        board.AlignAllCards();
        for (CommunityCard* card : board.cardsOnBoard[size_t(row)]) {
            EXPECT_LE(card->position.y + Card::kFaceSize.y / 2, kyx::kRowTop) << row;
            EXPECT_GE(card->position.y - Card::kFaceSize.y / 2, kyx::kRowBottom) << row;
        }
    }

    // Every card name of the catalogue fits the big face's name box at 1280x720 and stays readable.
    render->SetResolution(1280, 720, false);
    engine->RunFrames(1);
    const float k = kyx::Camera::main()->PixelsPerUnit();
    const float w = Card::kFaceSize.x * k, h = Card::kFaceSize.y * k;
    const kyx::Rect box =
        CommCardDesigner::BigNameBox({0, 0, w * Card::bigCardScale, h * Card::bigCardScale});
    for (const CommunityCardValues& card : hub->CommunityCards()) {
        const kyx::TextSettings settings =
            CommCardDesigner::NameSettings(card.cardName, box.width, box.height * 2);
        kyx::TextLayout layout = kyx::LayoutText(card.cardName, settings);
        EXPECT_LE(layout.width, settings.width + 0.5f) << card.cardName;
        EXPECT_LE(layout.height, settings.height + 0.5f) << card.cardName;
        EXPECT_FALSE(layout.cutWord) << card.cardName;
        EXPECT_GE(layout.fontSize, 8.f) << card.cardName;
        // Lines break between words, never inside one.
        for (const auto& line : layout.lines) {
            std::string text;
            for (const auto& span : line.spans) text += span.text;
            while (!text.empty() && text.back() == ' ') text.pop_back();
            while (!text.empty() && text.front() == ' ') text.erase(text.begin());
            EXPECT_NE(card.cardName.find(text), std::string::npos) << card.cardName;
            bool startsAWord =
                card.cardName.rfind(text, 0) == 0 || card.cardName.find(" " + text) != std::string::npos;
            EXPECT_TRUE(startsAWord) << card.cardName << ": a line starts inside a word: " << text;
        }
    }
}

// The top left holds the round marks, the opponent menu's button, the local player's time bank and
// faction bubble with its card's name: none covers another.
TEST_F(MatchSceneTest, TheOpponentButtonTheRoundMarksAndTheFactionBubbleShareTheTopLeft) {
    MakeEngine();
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1;
    }));
    FactionCard* card =
        FactionManager::instance->MakeCard(*FactionManager::GetCardsArray(Factions::alphaguard).front());
    card->owner = card->currentOwner = localName;
    ASSERT_TRUE(FactionBubble::instance);
    FactionBubble::instance->ShowAssignCard(*card);
    engine->RunFrames(60);
    GameObject& hud = Hud()->gameObject();
    struct Placed {
        const char* name;
        kyx::Rect rect;
    } placed[] = {{"RoundMarkers", {}},
                  {"OpponentMenuButton", {}},
                  {"FactionBubble", {}},
                  {"SelfBankSeconds", {}},
                  {"SelfBankTrack", {}}};
    for (Placed& p : placed) {
        GameObject* object = std::string(p.name) == "FactionBubble" ? &FactionBubble::instance->gameObject()
                                                                    : hud.FindChild(p.name);
        ASSERT_TRUE(object) << p.name;
        p.rect = object->GetComponent<kyx::RectTransform>()->CanvasRect();
    }
    for (size_t i = 0; i < std::size(placed); ++i)
        for (size_t j = i + 1; j < std::size(placed); ++j) {
            const kyx::Rect &a = placed[i].rect, &b = placed[j].rect;
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                         b.y < a.y + a.height)
                << placed[i].name << " covers " << placed[j].name;
        }
}

// A replay shows both time banks (no opponent menu there): at every window shape neither bank
// covers the faction bubble on its side, the round marks or the options button.
TEST_F(MatchSceneTest, InAReplayTheTimeBanksKeepClearOfTheFactionBubbles) {
    MakeEngine(true);
    auto* store = GameObject::Create("MatchRecorder")->AddComponent<kyx::MatchRecorder>();
    GameObject::DontDestroyOnLoad(&store->gameObject());
    kyx::RecordDataContainer record({localName, Factions::razorcorp, 0, 1, 0, 0, {}},
                                    {opponentName, Factions::dawnlight, 0, 1, 0, 0, {}}, TypeOfMatch::casual);
    record.communityDeck = hub->communityDeck;
    record.matchActions.emplace();
    store->PlayRecord(record);
    engine->RunFrames(2);
    ASSERT_TRUE(kyx::PlayerData::OnRecordMatch());
    auto* clocks = engine->FindObjectOfType<kyx::MatchClocks>();
    ASSERT_TRUE(clocks && FactionBubble::instance);
    ASSERT_TRUE(clocks->Shown()) << "a replay shows the banks";
    GameObject& hud = Hud()->gameObject();
    kyx::RenderSystem* render = kyx::RenderSystem::Current();
    ASSERT_NE(render, nullptr);
    FactionCard* card =
        FactionManager::instance->MakeCard(*FactionManager::GetCardsArray(Factions::alphaguard).front());
    struct Size {
        int width, height;
    };
    for (Size size : {Size{1280, 720}, Size{1280, 800}, Size{1024, 768}})
        for (const std::string& owner : {localName, opponentName}) {
            render->SetResolution(size.width, size.height, false);
            card->owner = card->currentOwner = owner;
            FactionBubble::instance->ShowAssignCard(*card);
            engine->RunFrames(2);
            const std::string at =
                std::to_string(size.width) + "x" + std::to_string(size.height) + ", " + owner;
            const bool local = owner == localName;
            const std::string bank = local ? "SelfBank" : "OppBank";
            std::vector<std::pair<std::string, GameObject*>> others = {
                {"FactionBubble", &FactionBubble::instance->gameObject()},
                {"RoundMarkers", hud.FindChild("RoundMarkers")},
                {"OptionsButton", GameObject::Find("OptionsButton")}};
            for (const char* part : {"Seconds", "Track"}) {
                GameObject* piece = hud.FindChild(bank + part);
                ASSERT_TRUE(piece) << bank << part;
                for (const auto& [name, other] : others) {
                    ASSERT_TRUE(other) << name;
                    EXPECT_FALSE(Overlap(OnScreen(*piece), OnScreen(*other)))
                        << at << ": " << bank << part << " covers " << name;
                }
            }
        }
    render->SetResolution(1280, 720, false);

    // A friend match and a match against the computer ran no clocks: their replays show none.
    for (TypeOfMatch untimed : {TypeOfMatch::AI, TypeOfMatch::friendMatch}) {
        kyx::RecordDataContainer other({localName, Factions::razorcorp, 0, 1, 0, 0, {}},
                                       {opponentName, Factions::dawnlight, 0, 1, 0, 0, {}}, untimed);
        other.communityDeck = hub->communityDeck;
        other.matchActions.emplace();
        store->PlayRecord(other);
        engine->RunFrames(2);
        ASSERT_TRUE(kyx::PlayerData::OnRecordMatch());
        clocks = engine->FindObjectOfType<kyx::MatchClocks>();
        ASSERT_NE(clocks, nullptr);
        EXPECT_FALSE(clocks->Shown()) << "a replay of match type " << static_cast<int>(untimed);
    }
}

// A record of Ann against Bob on this hub's deal, Ann first, with these steps of hers.
kyx::RecordDataContainer RecordOf(const kyx::PlayerData& hub, std::vector<kyx::RecordActionType> steps,
                                  int secondsApart, GameResults result) {
    kyx::RecordDataContainer record({"Ann", Factions::razorcorp, 0, 1, 0, 0, {}},
                                    {"Bob", Factions::dawnlight, 0, 1, 0, 0, {}}, TypeOfMatch::casual);
    record.communityDeck = hub.communityDeck;
    record.LocalPlayerData->SetFirst(true);
    record.matchActions.emplace();
    for (size_t i = 0; i < steps.size(); ++i) {
        kyx::RecordMatchAction step;
        step.playerTurn = 1;
        step.round = 1;
        step.action = steps[i];
        step.timeToWait = static_cast<int>(i) * secondsApart;
        record.matchActions->push_back(step);
    }
    record.endReason = result;
    record.LocalPlayerData->SetWinner(true);
    return record;
}

// A replay whose record ends (here by Bob's surrender) opens the end panel at once, without a server,
// titled with the recorded winner, and continue appears and leads back to the real player.
TEST_F(MatchSceneTest, AReplayThatReachesItsEndOpensTheEndPanelWithItsTitleAndContinue) {
    MakeEngine();
    hub->localPlayer.playerName = "Viewer";
    auto* store = GameObject::Create("MatchRecorder")->AddComponent<kyx::MatchRecorder>();
    GameObject::DontDestroyOnLoad(&store->gameObject());
    using K = kyx::RecordActionType;
    store->PlayRecord(RecordOf(*hub, {K::TurnStart, K::MatchEnd}, 1, GameResults::SurrenderVictory));
    engine->RunFrames(2);
    ASSERT_TRUE(RunUntil([] { return kyx::EndGamePanel::instance != nullptr; }, 20000))
        << "round " << GameManager::instance->round;
    kyx::EndGamePanel* panel = kyx::EndGamePanel::instance;
    engine->RunFrames(2);
    EXPECT_EQ(panel->lblEndReason->GetText()->text, "ANN WINS BY SURRENDER");
    ASSERT_TRUE(RunUntil([&] { return panel->btnContinue->gameObject().activeInHierarchy(); }, 2000))
        << "continue is offered";
    panel->btnContinue->gameObject().GetComponent<kyx::Button>()->Press();
    ASSERT_TRUE(RunUntil([&] { return engine->activeSceneName() == "MainMenuNew"; }, 2000));
    EXPECT_EQ(hub->localPlayer.playerName, "Viewer");
    EXPECT_FALSE(store->Replaying());
}

// In a replay the settings panel's surrender reads "stop" and ends the replay at once: the end
// panel opens and the replay's controls go.
TEST_F(MatchSceneTest, TheSettingsPanelStopsAReplay) {
    MakeEngine();
    GameObject* settingsObject = GameObject::Create("Settings");
    GameObject::DontDestroyOnLoad(settingsObject);
    auto* settings = settingsObject->AddComponent<kyx::SettingsManager>();
    kyx::SettingsPanel* panel = kyx::SettingsPanel::Create(*settings);
    panel->isReplaying = [] { return kyx::PlayerData::OnRecordMatch(); };
    auto* store = GameObject::Create("MatchRecorder")->AddComponent<kyx::MatchRecorder>();
    GameObject::DontDestroyOnLoad(&store->gameObject());
    using K = kyx::RecordActionType;
    // The second step is due long after the first: the replay waits in round 1.
    store->PlayRecord(RecordOf(*hub, {K::TurnStart, K::CommMove, K::MatchEnd}, 500, GameResults::Victory));
    engine->RunFrames(2);
    ASSERT_TRUE(RunUntil([] { return GameManager::instance->round == 1; }, 20000));
    for (int i = 0; i < 100; ++i) Tick();
    panel->OpenPanel();
    engine->RunFrames(2);
    kyx::Button* stop = panel->controls.surrenderButton;
    ASSERT_TRUE(stop->gameObject().activeInHierarchy());
    EXPECT_EQ(stop->gameObject().GetComponentInChildren<kyx::Text>()->text,
              kyx::Localized("loc_txt_settings_stoprecord"));
    stop->Press();
    ASSERT_TRUE(RunUntil([] { return kyx::EndGamePanel::instance != nullptr; }, 500));
    EXPECT_EQ(GameManager::instance->round, GameManager::instance->RoundLimit() + 2);
    for (const char* control : {"ReplayRound1", "ReplayMenu"}) {
        GameObject* shown = GameObject::Find(control);
        EXPECT_TRUE(!shown || !shown->activeInHierarchy()) << control << ": the controls went";
    }
    EXPECT_FALSE(panel->isOpen);
}

// The resident set size of this process, in kB.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Ten matches in a row, each through the leader draw, the first drop and the end panel back to
// the menu: what a match builds goes with it, so the tenth leaves memory where the first did.
TEST_F(MatchSceneTest, TenMatchesInARowLeaveMemoryWhereTheFirstLeftIt) {
#if defined(__SANITIZE_ADDRESS__)
    // Freed memory waits in the sanitizer's quarantine, so the resident size only grows there;
    // the leak checker of that build answers for what a match leaves behind.
    GTEST_SKIP() << "resident size says nothing under AddressSanitizer";
#endif
    MakeEngine(false, TypeOfMatch::casual, /*withLink=*/true);
    std::vector<long> after;
    for (int match = 0; match < 10; ++match) {
        if (match > 0) {
            fedChoice = false;
            relay.clear();
            hub->isHost = true;
            hub->oponentPlayer.isReady = true;
            engine->LoadScene("OnlineMatch");
        }
        ASSERT_TRUE(RunUntil([&] {
            GameManager& gm = *GameManager::instance;
            if (PickerShown()) gm.PickTurnOrder(false);
            auto* pick = gm.pendingActions.empty()
                             ? nullptr
                             : dynamic_cast<CommDragBase*>(gm.pendingActions.front().get());
            return gm.turn == 1 && pick && pick->inProcess && !pick->possibleDrags.empty();
        })) << "match "
            << match;
        CommunityCard* card = dynamic_cast<CommDragBase*>(GameManager::instance->pendingActions.front().get())
                                  ->possibleDrags.front();
        const int row = DropRules::StartingRow(card->properties.startingPosition);
        card->transform().SetPosition({CardManager::instance->xPositions[size_t(row)], 0, -10});
        card->OnReleaseDrag();
        for (int i = 0; i < 100; ++i) Tick();
        TurnActionHooks::Get().StartEndGamePresentation(GameResults::Victory);
        link->hooks.showEndPanel();
        engine->RunFrames(10);
        UIManager::BackToMenu();
        engine->RunFrames(5);
        ASSERT_EQ(GameManager::instance, nullptr);
        after.push_back(ResidentKb());
        std::printf("after match %d: %ld kB\n", match + 1, after.back());
    }
    EXPECT_LT(after.back() - after.front(), 4 * 1024) << "kB grown from the first match to the tenth";
}

TEST_F(MatchSceneTest, ADeckTheCatalogueDoesNotKnowEndsInANoticeWithTheWayBack) {
    MakeEngine();
    hub->communityDeck.front() = "99-9-9990";
    UIManager* hud = Hud();
    ASSERT_TRUE(RunUntil([&] { return hud->NoticeShown(); }, 1000));
    EXPECT_NE(hud->NoticeText().find("could not start"), std::string::npos);
    EXPECT_TRUE(CardManager::instance->deckCards.empty());
}

// The refused deck ends the match for both sides: the surrender tells the server and the other
// player, and its echo ends the match here, the host reporting the result the server records.
TEST_F(MatchSceneTest, ARefusedDeckSurrendersSoTheServerAndTheOtherSideLearnIt) {
    MakeEngine(false, TypeOfMatch::casual, /*withLink=*/true);
    hub->communityDeck.front() = "99-9-9990";
    UIManager* hud = Hud();
    ASSERT_TRUE(RunUntil([&] { return hud->NoticeShown(); }, 1000));
    engine->RunFrames(2);
    EXPECT_EQ(Emitted("surrender"), 1u);
    EXPECT_FALSE(kyx::KyxAlertManager::Shown().empty()) << "the error dialog";
    link->OnSurrender(Json::array({"Ann"}));  // the server's relay of it
    ASSERT_TRUE(RunUntil([&] { return Emitted("end game") > 0; }, 400));
    auto end = std::find_if(socket->emitted.begin(), socket->emitted.end(),
                            [](auto& e) { return e.event == "end game"; });
    EXPECT_EQ(end->args, Json::array({"surrenderDefeat"}));
}

TEST_F(MatchSceneTest, AgainstTheComputerTheComputerTakesItsTurnsThroughTheRelay) {
    opponentName = "Machine";
    fedChoice = true;  // the computer sends its own choice of the first player
    MakeEngine(false, TypeOfMatch::AI);
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(AIPlayerNew::instance, nullptr) << "a match against the computer has its player";
    EXPECT_FALSE(Hud()->NoticeShown());
    auto sent = [&](const std::string& what) {
        return std::any_of(delivered.begin(), delivered.end(),
                           [&](const std::string& w) { return w.find(what) != std::string::npos; });
    };
    // Whoever starts, the computer's starting card comes within its first turn.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (PickerShown()) GameManager::instance->PickTurnOrder(true);
            return sent("Ann/AIMovedCardAction/");
        },
        20000))
        << GameManager::instance->round;
    EXPECT_TRUE(sent("/SelectedTurnOrderAction/")) << "the computer chose who starts";
}

// The arena's low ambience from the first tick, and the effects of the deal and the first moves,
// on the null audio device with the committed clips.
TEST_F(MatchSceneTest, LocalisationMatchPlaysItsMusicAndEffectsOnTheNullDevice) {
    MakeEngine(true);  // the offscreen presentation opens the null audio device
    kyx::AudioSystem* audio = kyx::AudioSystem::Current();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->isNull());
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1;
    }));
    auto heard = [&](const std::string& clip) {
        const auto& log = audio->playLog();
        return std::find(log.begin(), log.end(), clip) != log.end();
    };
    ASSERT_TRUE(::RandomBoard::instance && ::RandomBoard::instance->Finished());
    const std::string arena =
        ::RandomBoard::instance->tabletops[size_t(::RandomBoard::instance->BuiltIndex())].name;
    EXPECT_TRUE(heard(arena + "1")) << "the built arena's own low loop";
    EXPECT_TRUE(heard("cardDrawn")) << "the deal draws community cards";
    kyx::KyXSoundManager* sound = kyx::KyXSoundManager::instance;
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->AmbientSource->isPlaying()) << "a loop keeps playing without a device";
    EXPECT_FALSE(sound->MusicSource->isPlaying()) << "the match music waits for the middle rounds";

    // The middle rounds bring the music; the sting waits until it plays.
    kyx::MusicManager::instance->StartMediumMusic();
    kyx::MusicManager::instance->PlayVictory();
    engine->RunTicks(3);
    EXPECT_TRUE(heard(arena + "2")) << "the built arena's own music";
    EXPECT_TRUE(heard("victory"));
}

// Round-effect cards lie where they stand on the table, clear of the faction discards: face up,
// or showing their backs when played face down, on both players' sides.
TEST_F(MatchSceneTest, RoundEffectCardsAreDrawnOnTheTableFaceUpOrShowingTheirBacks) {
    MakeEngine(true);
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1;
    }));
    FactionManager& fm = *FactionManager::instance;
    RoundEffectManager& table = *RoundEffectManager::instance;
    const auto catalogue = FactionManager::GetCardsArray(Factions::alphaguard);
    const auto roundEffect = std::find_if(catalogue.begin(), catalogue.end(), [](const FactionCardData* d) {
        return d->kind == FactionCardKind::roundEffect;
    });
    ASSERT_NE(roundEffect, catalogue.end());
    // Discards that are not empty, as in a match: their top cards lie next to the table.
    for (const std::string& owner : {localName, opponentName}) {
        FactionCard* discarded = fm.MakeCard(**roundEffect);
        discarded->owner = owner;
        discarded->isInDeck = false;
        discarded->MakeVisible(true);
        discarded->position = fm.factionDiscardPositions[owner == localName ? 0 : 1];
        fm.AddToDiscard(discarded, owner);
    }
    struct Laid {
        std::string owner;
        Face face;
        FactionCard* card = nullptr;
    } laid[] = {{localName, Face::up}, {opponentName, Face::down}};
    for (Laid& l : laid) {
        l.card = fm.MakeCard(**roundEffect);
        l.card->owner = l.card->currentOwner = l.owner;
        l.card->facePlayed = l.face;
        l.card->isInDeck = false;
        l.card->MakeVisible(true);
        table.AddRoundEffect(l.owner, l.card, l.face);
    }
    engine->RunFrames(240);  // each glides to its place and turns
    kyx::RenderSystem* render = kyx::RenderSystem::Current();
    kyx::Camera* camera = kyx::Camera::main();
    ASSERT_TRUE(render && camera);
    auto near = [](kyx::Color a, kyx::Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    };
    const float k = camera->PixelsPerUnit();
    for (const Laid& l : laid) {
        const kyx::Vector3 at = l.card->transform().position();
        for (const kyx::Vector3& discard : fm.factionDiscardPositions)
            EXPECT_GT(std::abs(at.x - discard.x) + std::abs(at.y - discard.y), Card::kFaceSize.y)
                << l.owner << "'s table card lies on a discard";
        const kyx::Vector2 centre = camera->WorldToScreenPoint(at);
        // Table cards lie turned: a point just inside the nearer edge is on the face either way.
        const kyx::Vector2 frame{centre.x,
                                 centre.y - std::min(Card::kFaceSize.x, Card::kFaceSize.y) * k / 2 + 2};
        const kyx::Vector2 inside{centre.x - Card::kFaceSize.x * k / 4, centre.y};
        // The face's frame covers the board: hiding the card changes the pixel.
        const kyx::Color shown = render->ReadPixel(int(frame.x), int(frame.y));
        auto* face = l.card->gameObject().GetComponent<FactionCardDesigner>();
        ASSERT_TRUE(face);
        face->SetEnabled(false);
        engine->RunFrames(1);
        EXPECT_FALSE(near(render->ReadPixel(int(frame.x), int(frame.y)), shown))
            << l.owner << "'s table card is not drawn";
        face->SetEnabled(true);
        engine->RunFrames(1);
        EXPECT_EQ(near(render->ReadPixel(int(inside.x), int(inside.y)), FactionCardDesigner::kBackColor),
                  l.face == Face::down)
            << l.owner << "'s card played face " << (l.face == Face::up ? "up" : "down");
    }
    ASSERT_TRUE(presentation->WriteScreenshotIfAsked());
    if (!std::getenv("KYX_KEEP_SCREENSHOT")) std::filesystem::remove(screenshot);
}

TEST_F(MatchSceneTest, OffscreenPictureOfTheBoardInRoundOne) {
    MakeEngine(true);
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1;
    }));
    engine->RunFrames(30);
    ASSERT_TRUE(presentation->WriteScreenshotIfAsked());
    std::ifstream png(screenshot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    if (!std::getenv("KYX_KEEP_SCREENSHOT")) std::filesystem::remove(screenshot);
}

// ---- the card viewers, in the match scene with the pointer

class CardViewers : public MatchSceneTest {
  protected:
    // Round one, with round-effect cards of the catalogue laid on both tables as listed.
    std::vector<RoundEffectCard*> LayRoundEffectCards(
        const std::vector<std::pair<std::string, Face>>& cards) {
        MakeEngine(true);
        EXPECT_TRUE(RunUntil([&] {
            if (PickerShown()) GameManager::instance->PickTurnOrder(false);
            return GameManager::instance->round >= 1;
        }));
        return LayOnTheTables(cards);
    }
    std::vector<RoundEffectCard*> LayOnTheTables(const std::vector<std::pair<std::string, Face>>& cards) {
        std::vector<RoundEffectCard*> laid;
        for (const auto& [owner, face] : cards) {
            RoundEffectCard* card = MakeRoundEffectCard(owner, face, laid.size());
            RoundEffectManager::instance->AddRoundEffect(owner, card, face);
            laid.push_back(card);
        }
        engine->RunFrames(240);  // each glides to its place and turns
        return laid;
    }
    // The catalogue's round-effect card of that index (in turn), visible, not yet on the table.
    RoundEffectCard* MakeRoundEffectCard(const std::string& owner, Face face, size_t index) {
        FactionManager& fm = *FactionManager::instance;
        std::vector<const FactionCardData*> kinds;
        for (const FactionCardData* d : FactionManager::GetCardsArray(Factions::alphaguard))
            if (d->kind == FactionCardKind::roundEffect) kinds.push_back(d);
        FactionCard* card = fm.MakeCard(*kinds[index % kinds.size()]);
        card->owner = card->currentOwner = owner;
        card->facePlayed = face;
        card->isInDeck = false;
        card->MakeVisible(true);
        return dynamic_cast<RoundEffectCard*>(card);
    }
    static kyx::Vector2 ScreenOf(const Card* card) {
        return kyx::EventSystem::WorldToScreen(card->transform().position());
    }
    void Click(kyx::Vector2 at) {
        kyx::EventSystem* events = kyx::EventSystem::current();
        events->InjectPointerMove(at);
        engine->RunFrames(1);
        events->InjectClick(at);
        engine->RunFrames(2);
    }
    static FF_MiniDesigner* MiniOf(RoundEffectsViewer& viewer, const FactionCard* card) {
        for (FF_MiniDesigner* mini : viewer.miniDesigners)
            if (mini->gameObject().activeSelf() && mini->currentCard == card) return mini;
        return nullptr;
    }
    static std::string MiniName(const FF_MiniDesigner* mini) {
        const GameObject* label = mini->gameObject().FindChild("Name");
        return label ? label->GetComponent<kyx::Text>()->text : "";
    }
};

// Resting on a table card opens its owner's viewer in hover mode, leaving it closes it; a click
// locks the viewer there (closing the other); the opponent's face-down cards are listed as backs
// that cannot be previewed; a click while locked closes it.
TEST_F(CardViewers, ARoundEffectCardsViewerIsHoveredAndLocked) {
    const auto cards = LayRoundEffectCards({{localName, Face::down},
                                            {localName, Face::up},
                                            {opponentName, Face::down},
                                            {opponentName, Face::up}});
    ASSERT_EQ(cards.size(), 4u);
    for (RoundEffectCard* card : cards) ASSERT_TRUE(card) << "a round-effect card script";
    MatchViewers* viewers = MatchViewers::instance;
    ASSERT_TRUE(viewers);
    RoundEffectsViewer& own = *viewers->roundEffectsViewer1;
    RoundEffectsViewer& theirs = *viewers->roundEffectsViewer2;
    kyx::EventSystem* events = kyx::EventSystem::current();

    events->InjectPointerMove(ScreenOf(cards[1]));
    engine->RunFrames(1);
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hover);
    EXPECT_LT(own.transform().localScale.x, 1.f) << "a hovered viewer grows from zero width";
    EXPECT_EQ(theirs.CurrentMode(), RoundEffectsViewer::Mode::hidden);
    engine->RunTicks(RoundEffectsViewer::kTicksBetweenUpdates);
    EXPECT_EQ(own.Listed(), (std::vector<FactionCard*>{cards[1], cards[0]})) << "revealed first";
    EXPECT_TRUE(own.revealedTitle->activeSelf() && own.unrevealedTitle->activeSelf());
    ASSERT_TRUE(MiniOf(own, cards[0]));
    EXPECT_EQ(MiniName(MiniOf(own, cards[0])), cards[0]->cardName)
        << "one's own face-down card shows its face";
    events->InjectPointerMove({5, 5});
    engine->RunFrames(1);
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden) << "leaving the card closes it";

    Click(ScreenOf(cards[2]));
    EXPECT_EQ(theirs.CurrentMode(), RoundEffectsViewer::Mode::locked);
    EXPECT_GT(theirs.transform().localScale.x, 1.f) << "a locked viewer pops in at 1.15 and settles";
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden);
    engine->RunTicks(RoundEffectsViewer::kTicksBetweenUpdates);
    EXPECT_EQ(theirs.Listed(), (std::vector<FactionCard*>{cards[3], cards[2]}));
    FF_MiniDesigner* back = MiniOf(theirs, cards[2]);
    ASSERT_TRUE(back);
    EXPECT_EQ(MiniName(back), "") << "the opponent's face-down card is a back";
    back->ButtonFunction();
    EXPECT_EQ(theirs.HighlightedCard(), nullptr) << "and cannot be previewed";
    MiniOf(theirs, cards[3])->ButtonFunction();
    EXPECT_EQ(theirs.HighlightedCard(), cards[3]);

    // A pinned card keeps the viewer open as a menu: the screen darkens, takes the pointer from
    // the table and the board's clicks wait. Unpinned, once the darkness has gone, locking
    // the other side's viewer closes this one, and a click on a card of a locked viewer closes it.
    Click(ScreenOf(cards[1]));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden);
    EXPECT_EQ(theirs.CurrentMode(), RoundEffectsViewer::Mode::locked);
    MiniOf(theirs, cards[3])->ButtonFunction();
    ASSERT_EQ(theirs.HighlightedCard(), nullptr);
    engine->RunFrames(90);
    Click(ScreenOf(cards[1]));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
    EXPECT_EQ(theirs.CurrentMode(), RoundEffectsViewer::Mode::hidden);
    Click(ScreenOf(cards[0]));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hover)
        << "unlocked; the pointer still rests on the card";
    kyx::EventSystem::current()->InjectPointerMove({5, 5});
    engine->RunFrames(1);
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden);
}

// A card dropped under the resting mouse glides to its place on the table: the pointer no longer
// rests on it there, so it opens no viewer.
TEST_F(CardViewers, ACardThatGlidesFromUnderTheRestingPointerOpensNoViewer) {
    LayRoundEffectCards({});
    RoundEffectCard* card = MakeRoundEffectCard(localName, Face::down, 0);
    ASSERT_TRUE(card);
    const kyx::Vector2 drop{640, 360};
    kyx::Vector3 at = kyx::Camera::main()->ScreenToWorldPoint(drop);
    at.z = card->transform().position().z;
    card->transform().SetPosition(at);
    card->position = at;
    kyx::EventSystem::current()->InjectPointerMove(drop);
    engine->RunFrames(1);
    ASSERT_EQ(KYX_InputManager::instance->cardUnderMouse, card) << "released under the pointer";
    RoundEffectManager::instance->AddRoundEffect(localName, card, Face::down);
    engine->RunFrames(240);
    ASSERT_LT((card->transform().position() - card->position).Length(), 0.2f) << "at its place";
    EXPECT_EQ(KYX_InputManager::instance->cardUnderMouse, nullptr);
    EXPECT_EQ(MatchViewers::instance->roundEffectsViewer1->CurrentMode(), RoundEffectsViewer::Mode::hidden);
}

// A locked viewer goes with its cards: a destroyed pinned card is let go and its preview goes,
// the other card staying listed; destroying the last card closes the viewer.
TEST_F(CardViewers, ALockedViewerLetsGoOfADestroyedCardAndClosesWithTheLast) {
    const auto cards = LayRoundEffectCards({{localName, Face::up}, {localName, Face::up}});
    ASSERT_TRUE(cards[0] && cards[1]);
    RoundEffectsViewer& own = *MatchViewers::instance->roundEffectsViewer1;
    GameManager& gm = *GameManager::instance;
    auto destroy = [&](RoundEffectCard* card) {
        auto action = std::make_shared<DestroyRECAction>(card->cardID, card->currentOwner);
        gm.pendingActions.insert(gm.pendingActions.begin(), action);
        return RunUntil([&] {
            return std::find(gm.pendingActions.begin(), gm.pendingActions.end(), action) ==
                   gm.pendingActions.end();
        });
    };
    auto pin = [&](RoundEffectCard* card) {
        MiniOf(own, card)->ButtonFunction();
        return RunUntil([&] { return own.cardShowing == card && own.bigCardGroup->alpha == 1; }, 120);
    };
    Click(ScreenOf(cards[0]));
    ASSERT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
    engine->RunTicks(RoundEffectsViewer::kTicksBetweenUpdates);
    ASSERT_TRUE(pin(cards[1]));

    ASSERT_TRUE(destroy(cards[1]));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
    EXPECT_EQ(own.HighlightedCard(), nullptr);
    engine->RunTicks(RoundEffectsViewer::kTicksBetweenUpdates);
    EXPECT_EQ(own.cardShowing, nullptr);
    EXPECT_FALSE(own.bigCardGroup->gameObject().activeSelf()) << "the preview is gone";
    EXPECT_EQ(own.Listed(), std::vector<FactionCard*>{cards[0]});

    ASSERT_TRUE(pin(cards[0]));
    ASSERT_TRUE(destroy(cards[0]));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden);
    engine->RunTicks(RoundEffectsViewer::kTicksBetweenUpdates);
    EXPECT_FALSE(own.bigCardGroup->gameObject().activeSelf());
    EXPECT_LT(own.canvasGroup->alpha, 0.1f);
    EXPECT_FALSE(own.closeBtn->gameObject().activeInHierarchy());
}

// Each viewer names whose cards it lists, in that player's faction colour; a locked viewer goes
// when the hand panel opens over it for a hand choice.
TEST_F(CardViewers, ALockedViewerNamesItsOwnerAndClosesWhenTheHandPanelOpens) {
    for (int i = 1; i <= 9; ++i) {
        localDeck.push_back("01-1-00" + std::to_string(i));
        opponentDeck.push_back("02-1-00" + std::to_string(i));
    }
    const auto cards = LayRoundEffectCards({{localName, Face::up}, {opponentName, Face::up}});
    ASSERT_TRUE(cards[0] && cards[1]);
    MatchViewers& viewers = *MatchViewers::instance;
    const struct {
        RoundEffectsViewer* viewer;
        std::string name;
        Factions faction;
    } owners[] = {{viewers.roundEffectsViewer1, localName, Factions::alphaguard},
                  {viewers.roundEffectsViewer2, opponentName, Factions::razorcorp}};
    for (const auto& o : owners) {
        EXPECT_EQ(o.viewer->playerName->text, o.name);
        EXPECT_EQ(o.viewer->playerName->color, FactionCardDesigner::FactionColor(o.faction)) << o.name;
    }

    RoundEffectsViewer& own = *viewers.roundEffectsViewer1;
    Click(ScreenOf(cards[0]));
    ASSERT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
    std::vector<std::string> hand;
    for (const FactionCard* card : FactionManager::instance->P1Hand) hand.push_back(card->cardID);
    ASSERT_FALSE(hand.empty());
    FactionHooks::Get().OpenHandView(localName, hand, "Pick");
    ASSERT_TRUE(RunUntil([] { return FactionCardScrollView::instance->state == MenuStates::open; }));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden);
}

// A locked viewer is as tall as its list, so on a short list it keeps clear of the top bar and of
// the options button under it, and its row lies inside it.
TEST_F(CardViewers, ALockedViewerOnAShortListKeepsClearOfTheTopBarAndTheOptionsButton) {
    const auto cards = LayRoundEffectCards({{opponentName, Face::down}});
    ASSERT_TRUE(cards[0]);
    RoundEffectsViewer& theirs = *MatchViewers::instance->roundEffectsViewer2;
    Click(ScreenOf(cards[0]));
    ASSERT_EQ(theirs.CurrentMode(), RoundEffectsViewer::Mode::locked);
    engine->RunFrames(60);  // settled to its size
    const kyx::Rect viewer = OnScreen(theirs.gameObject());
    GameObject* options = GameObject::Find("OptionsButton");
    GameObject* topBar = Hud()->gameObject().FindChild("TopBar");
    ASSERT_TRUE(options && topBar);
    EXPECT_FALSE(Overlap(viewer, OnScreen(*options))) << "the options button covers the viewer";
    EXPECT_FALSE(Overlap(viewer, OnScreen(*topBar))) << "the top bar covers the viewer";
    ASSERT_TRUE(MiniOf(theirs, cards[0]));
    const kyx::Rect row = OnScreen(MiniOf(theirs, cards[0])->gameObject());
    EXPECT_TRUE(row.x >= viewer.x && row.y >= viewer.y && row.x + row.width <= viewer.x + viewer.width &&
                row.y + row.height <= viewer.y + viewer.height)
        << "the row lies inside the viewer";
}

// Locked, a pinned card that a pending round-effect choice offers shows the preview's select
// button, and the button answers the choice; a card not on offer shows none.
TEST_F(CardViewers, ARoundEffectChoiceIsAnsweredFromTheLockedViewer) {
    const auto cards = LayRoundEffectCards({{localName, Face::up}, {localName, Face::up}});
    ASSERT_TRUE(cards[0] && cards[1]);
    RoundEffectsViewer& own = *MatchViewers::instance->roundEffectsViewer1;
    auto choice = std::make_shared<SelectRoundEffectAction>(std::vector<RoundEffectCard*>{cards[1]});
    GameManager& gm = *GameManager::instance;
    gm.pendingActions.insert(gm.pendingActions.begin(), choice);
    ASSERT_EQ(gm.GetCurrentAction(), choice.get());
    Click(ScreenOf(cards[0]));
    ASSERT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
    engine->RunTicks(RoundEffectsViewer::kTicksBetweenUpdates);
    auto pin = [&](RoundEffectCard* card) {
        MiniOf(own, card)->ButtonFunction();
        for (int i = 0; i < 120 && own.cardShowing != card; ++i) engine->RunFrames(1);
        engine->RunTicks(1);
    };
    pin(cards[0]);
    EXPECT_FALSE(own.bigCardBtn->gameObject().activeSelf()) << "not on offer";
    choice->Select(cards[0]);
    EXPECT_EQ(choice->selectedCard, nullptr) << "a card not on offer is refused";
    pin(cards[1]);
    ASSERT_TRUE(own.bigCardBtn->gameObject().activeSelf());
    own.bigCardBtn->Press();
    EXPECT_EQ(choice->selectedCard, cards[1]);
    Tick();
    EXPECT_TRUE(std::find(gm.pendingActions.begin(), gm.pendingActions.end(), choice) ==
                gm.pendingActions.end())
        << "the answered choice ends";
}

// A pinned card darkens the board and the HUD and keeps the table's clicks from them, but the skip
// button and the faction bubble stay above the darkness: the skip button takes its click and the
// faction bubble lies under the pointer, while the card stays pinned.
TEST_F(CardViewers, ThePinnedCardsDarknessLeavesTheSkipButtonAndTheHudReachable) {
    const auto cards = LayRoundEffectCards({{localName, Face::up}, {localName, Face::up}});
    ASSERT_TRUE(cards[0] && cards[1]);
    RoundEffectsViewer& own = *MatchViewers::instance->roundEffectsViewer1;
    Click(ScreenOf(cards[0]));
    ASSERT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
    engine->RunTicks(RoundEffectsViewer::kTicksBetweenUpdates);
    MiniOf(own, cards[1])->ButtonFunction();
    SkipButton& skip = *SkipButton::instance;
    skip.OpenButton();
    FactionBubble::instance->ShowAssignCard(*cards[1]);
    ASSERT_TRUE(RunUntil([&] {
        return MenuDarknessSM::instance->state == FillerStates::full && skip.state == MenuStates::open &&
               FactionBubble::instance->Alpha() == 1;
    }));
    auto centre = [](GameObject& object) {
        const kyx::Rect r = OnScreen(object);
        return kyx::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };

    Click(ScreenOf(cards[0]));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked) << "the table's click is the darkness's";
    GameObject& bubble = FactionBubble::instance->gameObject();
    GameObject* hit = kyx::EventSystem::current()->RaycastTop(centre(bubble));
    while (hit && hit != &bubble) hit = hit->parent();
    EXPECT_EQ(hit, &bubble) << "the faction bubble is under the pointer, not the darkness";
    Click(centre(*skip.childObj));
    EXPECT_TRUE(skip.state == MenuStates::closing || skip.state == MenuStates::closed)
        << "the skip button took the click";
    EXPECT_EQ(own.HighlightedCard(), cards[1]) << "the card stays pinned";
}

// A round-effect card taken through its life on the table, as its moments do it: laid face down,
// revealed, destroyed. While it lies in its row its picture is listed and opens its viewer on a
// rest and on a press; destroyed, it leaves the row and its picture goes to its owner's discard,
// where it is a discarded faction card: a rest or a press on it opens no viewer and no tooltip (the
// discard is looked through in the pile window).
TEST_F(CardViewers, ARoundEffectCardOpensItsViewerWhileInItsRowAndNoneFromTheDiscard) {
    LayRoundEffectCards({});
    FactionManager& fm = *FactionManager::instance;
    RoundEffectManager& table = *RoundEffectManager::instance;
    GameManager& gm = *GameManager::instance;
    const auto catalogue = FactionManager::GetCardsArray(Factions::razorcorp);
    const auto data = std::find_if(catalogue.begin(), catalogue.end(),
                                   [](const FactionCardData* d) { return d->cardID == "02-1-014"; });
    ASSERT_NE(data, catalogue.end());
    auto* barrier = dynamic_cast<RoundEffectCard*>(fm.MakeCard(**data));
    ASSERT_TRUE(barrier);
    barrier->owner = barrier->currentOwner = localName;
    barrier->facePlayed = Face::down;
    barrier->isInDeck = false;
    barrier->MakeVisible(true);
    table.AddRoundEffect(localName, barrier, Face::down);
    RoundEffectsViewer& own = *MatchViewers::instance->roundEffectsViewer1;
    kyx::EventSystem* events = kyx::EventSystem::current();
    auto run = [&](ActionPtr action) {
        gm.pendingActions.insert(gm.pendingActions.begin(), action);
        const bool ended = RunUntil([&] {
            return std::find(gm.pendingActions.begin(), gm.pendingActions.end(), action) ==
                   gm.pendingActions.end();
        });
        engine->RunFrames(240);  // the card glides to where it now lies
        return ended;
    };
    auto away = [&] {
        events->InjectPointerMove({5, 5});
        engine->RunFrames(30);
    };
    // In its row: listed, and a rest and a press on its picture open the viewer.
    auto opensFromItsRow = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(table.roundEffects1, std::vector<FactionCard*>{barrier});
        ASSERT_LT((barrier->transform().position() - table.roundEffectsPositions[0]).Length(), 0.2f);
        events->InjectPointerMove(ScreenOf(barrier));
        engine->RunFrames(1);
        EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hover);
        engine->RunTicks(RoundEffectsViewer::kTicksBetweenUpdates);
        EXPECT_EQ(own.Listed(), std::vector<FactionCard*>{barrier});
        Click(ScreenOf(barrier));
        EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
        Click(ScreenOf(barrier));
        away();
        EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden);
    };
    engine->RunFrames(240);
    opensFromItsRow("laid face down");
    ASSERT_TRUE(run(std::make_shared<RoundEffectRevealAction>(localName, barrier->cardID)));
    EXPECT_EQ(barrier->facePlayed, Face::up);
    opensFromItsRow("revealed");

    ASSERT_TRUE(run(std::make_shared<DestroyRECAction>(barrier->cardID, localName)));
    EXPECT_TRUE(table.roundEffects1.empty()) << "gone from the row";
    ASSERT_FALSE(fm.p1Discard.empty());
    EXPECT_EQ(fm.p1Discard.back(), barrier) << "the top of its owner's discard";
    EXPECT_LT((barrier->transform().position() - fm.factionDiscardPositions[0]).Length(), 0.2f)
        << "its picture lies on the discard, not in the row";
    Click(ScreenOf(barrier));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden) << "a press on the discard";
    engine->RunFrames(30);
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden) << "a rest on the discard";
    ASSERT_EQ(KYX_InputManager::instance->cardUnderMouse, barrier) << "the pointer rests on it";
    EXPECT_FALSE(CardTooltip::instance->showing) << "only a card in the hand or a row slot has a tooltip";
}

// The mouse resting on a faction card shows its name and its own rule beside the pointer; on a
// community card its figures; leaving hides it.
TEST_F(CardViewers, ATooltipShowsTheCardsOwnTexts) {
    LayRoundEffectCards({});
    CardTooltip* tooltip = CardTooltip::instance;
    ASSERT_TRUE(tooltip);
    FactionManager& fm = *FactionManager::instance;
    FactionCard* inHand = fm.MakeCard(*FactionManager::GetCardsArray(Factions::alphaguard).front());
    inHand->owner = inHand->currentOwner = localName;
    inHand->isInDeck = false;
    inHand->MakeVisible(true);
    fm.P1Hand.push_back(inHand);
    fm.AlignHands();
    engine->RunFrames(120);  // into the hand
    kyx::EventSystem* events = kyx::EventSystem::current();
    events->InjectPointerMove(ScreenOf(inHand));
    engine->RunFrames(30);
    ASSERT_EQ(tooltip->AssignedCard(), inHand);
    EXPECT_TRUE(tooltip->showing);
    EXPECT_GT(tooltip->canvasGroup->alpha, 0.9f);
    EXPECT_EQ(tooltip->title->text, inHand->cardName);
    const std::string rule = kyx::LocalizationManager::instance->GetFactionCardRule(inHand->cardID);
    EXPECT_FALSE(rule.empty());
    EXPECT_EQ(tooltip->mainText->text, rule);
    events->InjectPointerMove({5, 5});
    engine->RunFrames(30);
    EXPECT_FALSE(tooltip->showing);
    EXPECT_EQ(tooltip->AssignedCard(), inHand) << "it keeps its last card while hidden";

    CommunityCard* onBoard = nullptr;
    for (const auto& row : CardManager::instance->cardsOnBoard)
        if (!row.empty()) onBoard = row.back();
    ASSERT_TRUE(onBoard);
    events->InjectPointerMove(ScreenOf(onBoard));
    engine->RunFrames(5);
    EXPECT_EQ(tooltip->title->text, onBoard->properties.cardName);
    EXPECT_EQ(tooltip->mainText->text.find("/////////////"), std::string::npos) << "rules part its sections";
    EXPECT_NE(tooltip->mainText->text.find("Movements:"), std::string::npos);
    EXPECT_NE(tooltip->mainText->text.find("Value: " + std::to_string(onBoard->properties.value)),
              std::string::npos);
}

// A revive card's afterlife choice opens the pile window on the afterlife, where the close
// control only minimises; pressing a mini while minimised brings the window back without its
// event and pins it; a pinned card the choice excludes offers no button, an offered one shows
// "SELECT", and
// the button revives that card and closes the window.
TEST_F(CardViewers, ARevivesAfterlifeChoiceIsAnsweredByAMiniAndSelect) {
    LayRoundEffectCards({});
    CardManager& board = *CardManager::instance;
    GameManager& gm = *GameManager::instance;
    ASSERT_GE(board.afterlifeCards.size(), 2u) << "the leader draw's cards lie in the afterlife";
    AfterlifeDiscardViewer& piles = *AfterlifeDiscardViewer::instance;
    using Window = AfterlifeDiscardViewer::WindowMode;
    EXPECT_EQ(piles.winMode, Window::Closed);
    int maximised = 0;
    piles.OnMaximizedEvent.AddListener([&] { ++maximised; });

    FactionManager& fm = *FactionManager::instance;
    const FactionCardData* revive = nullptr;
    for (const FactionCardData* d : FactionManager::GetCardsArray(Factions::dawnlight))
        if (d->className == "TheProvocateur") revive = d;
    ASSERT_TRUE(revive);
    FactionCard* card = fm.MakeCard(*revive);
    card->owner = card->currentOwner = localName;
    card->isInDeck = false;
    card->MakeVisible(true);
    fm.P1Hand.push_back(card);
    gm.pendingActions.insert(gm.pendingActions.begin(),
                             FactionCardServices::Get().insertFactionCardRequest(card->cardID, false));
    CommSelectAfterlife* choice = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            return (choice = dynamic_cast<CommSelectAfterlife*>(gm.GetCurrentAction())) && choice->inProcess;
        },
        2000));
    ASSERT_EQ(piles.winMode, Window::Showing);
    EXPECT_EQ(piles.mode, AfterlifeDiscardViewer::Mode::Afterlife);
    // The choice leaves out a card it excludes, as a second swap does; the afterlife still lists it.
    choice->excluded = {board.afterlifeCards.front()};
    engine->RunFrames(60);  // slid in
    engine->RunTicks(1);
    EXPECT_FALSE(piles.Closeable());
    EXPECT_FALSE(piles.closeButton->gameObject().activeSelf());
    EXPECT_TRUE(piles.afterButton->gameObject().activeSelf());
    EXPECT_FALSE(piles.d1Button->gameObject().activeSelf() || piles.d2Button->gameObject().activeSelf());
    EXPECT_TRUE(piles.minimizeBorder->gameObject().activeSelf()) << "nothing previewed yet";
    EXPECT_EQ(piles.afterlifeCount->text, std::to_string(board.afterlifeCards.size()));
    AfterlifeViewer& afterlife = *piles.afterlife;
    auto miniOf = [&](const CommunityCard* dead) -> CC_MiniDesigner* {
        for (CC_MiniDesigner* mini : afterlife.miniDesigners)
            if (mini->gameObject().activeInHierarchy() && mini->currentCard == dead) return mini;
        return nullptr;
    };
    auto centre = [](const GameObject& o) {
        auto* rt = kyx::RectTransform::Of(const_cast<GameObject*>(&o));
        const kyx::Rect r = rt->canvas()->ToScreen(rt->CanvasRect());
        return kyx::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    for (size_t i = 0; i < board.afterlifeCards.size(); ++i)
        ASSERT_TRUE(miniOf(board.afterlifeCards[i])) << i;

    piles.CloseOrMinimizePanel();  // the close button is hidden; the control minimises
    EXPECT_EQ(piles.winMode, Window::Minimized);
    miniOf(board.afterlifeCards.front())->ButtonFunction();
    EXPECT_EQ(piles.winMode, Window::Showing);
    EXPECT_EQ(maximised, 0) << "a press on a mini restores the window without the event";
    EXPECT_EQ(afterlife.HighlightedCard(), board.afterlifeCards.front()) << "and pins its card";
    engine->RunFrames(60);
    EXPECT_TRUE(piles.IsOpen());
    EXPECT_FALSE(afterlife.bigCardDesigner->button->gameObject().activeSelf()) << "excluded";

    // With the mouse: an offered card pinned shows "SELECT".
    CommunityCard* chosen = board.afterlifeCards[1];
    Click(centre(miniOf(chosen)->gameObject()));
    ASSERT_EQ(afterlife.HighlightedCard(), chosen);
    engine->RunFrames(30);
    ASSERT_EQ(afterlife.cardShowing, chosen);
    kyx::Button* select = afterlife.bigCardDesigner->button;
    ASSERT_TRUE(select->gameObject().activeInHierarchy());
    EXPECT_EQ(afterlife.bigCardDesigner->buttonText->text, "SELECT");
    // Hovering another card while one is pinned keeps the pinned preview.
    kyx::EventSystem::current()->InjectPointerMove(
        centre(miniOf(board.afterlifeCards.front())->gameObject()));
    engine->RunFrames(30);
    EXPECT_EQ(afterlife.cardShowing, chosen);
    Click(centre(select->gameObject()));  // the choice ends with it: read what it did
    EXPECT_EQ(piles.winMode, Window::Closed);
    ASSERT_TRUE(RunUntil([&] { return board.FindCurrentPosition(chosen) >= 0; }, 600))
        << "the chosen card is revived onto the board";
    EXPECT_TRUE(std::find(board.afterlifeCards.begin(), board.afterlifeCards.end(), chosen) ==
                board.afterlifeCards.end());
}

// The pile buttons over the HUD's counters open the window on their tab, refreshed; the tabs
// switch; a pile's counter follows the pile while the window is closed; the close button closes.
TEST_F(CardViewers, ThePileButtonsOpenTheirTabAndTheCountersFollowThePiles) {
    LayRoundEffectCards({});
    AfterlifeDiscardViewer& piles = *AfterlifeDiscardViewer::instance;
    FactionManager& fm = *FactionManager::instance;
    FactionCard* discarded = fm.MakeCard(*FactionManager::GetCardsArray(Factions::alphaguard).front());
    discarded->owner = discarded->currentOwner = opponentName;
    discarded->isInDeck = false;
    fm.AddToDiscard(discarded, opponentName);
    engine->RunTicks(1);
    EXPECT_EQ(piles.discardCount2->text, std::to_string(fm.p2Discard.size())) << "counted while closed";
    EXPECT_TRUE(piles.afterDiscardButton->activeSelf());
    GameObject* opener = piles.afterDiscardButton->FindChild("Opendiscard2");
    ASSERT_TRUE(opener);
    auto* rt = kyx::RectTransform::Of(opener);
    const kyx::Rect r = rt->canvas()->ToScreen(rt->CanvasRect());
    Click({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_EQ(piles.winMode, AfterlifeDiscardViewer::WindowMode::Showing);
    EXPECT_EQ(piles.mode, AfterlifeDiscardViewer::Mode::Discard2);
    EXPECT_TRUE(piles.discard2->gameObject().activeSelf());
    EXPECT_FALSE(piles.afterlife->gameObject().activeSelf() || piles.discard1->gameObject().activeSelf());
    ASSERT_FALSE(piles.discard2->miniDesigners.empty());
    EXPECT_EQ(piles.discard2->miniDesigners.back()->currentCard, nullptr);
    FF_MiniDesigner* first = piles.discard2->miniDesigners.front();
    EXPECT_EQ(first->currentCard, fm.p2Discard.front());
    EXPECT_TRUE(first->gameObject().activeSelf());
    first->ButtonFunction();
    EXPECT_TRUE(piles.IsOpen());
    // Opened again on the same tab: passed through the afterlife, pins cleared, refreshed.
    piles.OpenPanel("discard2");
    EXPECT_FALSE(piles.IsOpen());
    EXPECT_EQ(piles.mode, AfterlifeDiscardViewer::Mode::Discard2);
    engine->RunTicks(1);
    EXPECT_FALSE(piles.afterDiscardButton->activeSelf());
    piles.ChangeMode("afterlife");
    EXPECT_EQ(piles.mode, AfterlifeDiscardViewer::Mode::Afterlife);
    EXPECT_EQ(AfterlifeDiscardViewer::StringToMode("DISCARD1"), AfterlifeDiscardViewer::Mode::Discard1);
    EXPECT_EQ(AfterlifeDiscardViewer::StringToMode("pile"), AfterlifeDiscardViewer::Mode::Afterlife);
    engine->RunFrames(60);
    Click([&] {
        auto* c = kyx::RectTransform::Of(&piles.closeButton->gameObject());
        const kyx::Rect b = c->canvas()->ToScreen(c->CanvasRect());
        return kyx::Vector2{b.x + b.width / 2, b.y + b.height / 2};
    }());
    EXPECT_EQ(piles.winMode, AfterlifeDiscardViewer::WindowMode::Closed);
}

// The board's enlarged card fills the info window beside it: a faction card with its name,
// subtitle, rule and lore; another card first collapses the window, which refills and grows
// again; when the board stops showing a card the window collapses and forgets it.
TEST_F(CardViewers, TheInfoWindowHoldsTheEnlargedCardsTexts) {
    FactionCard* card = LayRoundEffectCards({{localName, Face::up}}).front();
    CardInfoWindow* window = engine->FindObjectOfType<CardInfoWindow>();
    ASSERT_TRUE(window && card);
    EXPECT_LT(window->transform().localScale.y, 0.1f) << "shut while nothing is enlarged";
    CardManager& board = *CardManager::instance;
    board.ShowCard(card);
    engine->RunFrames(90);
    ASSERT_EQ(window->cardShowing, card);
    EXPECT_TRUE(window->Active());
    EXPECT_GT(window->transform().localScale.y, 0.9f);
    const auto& texts = *kyx::LocalizationManager::instance;
    EXPECT_EQ(window->titleText->text, card->cardName);
    EXPECT_EQ(window->subtitleText->text, card->Subtitle());
    EXPECT_EQ(window->ruleText->text, texts.GetFactionCardRule(card->cardID));
    EXPECT_EQ(window->flavorText->text, texts.GetFactionCardLore(card->cardID));
    EXPECT_TRUE(window->rulePanel->activeSelf());

    CommunityCard* other = nullptr;
    for (const auto& row : board.cardsOnBoard)
        if (!row.empty()) other = row.back();
    ASSERT_TRUE(other);
    board.StopShowingCard();
    board.ShowCard(other);
    engine->RunFrames(1);
    EXPECT_FALSE(window->Active()) << "it collapses before it refills";
    engine->RunFrames(120);
    ASSERT_EQ(window->cardShowing, other);
    EXPECT_EQ(window->titleText->text, other->properties.cardName);
    EXPECT_FALSE(window->rulePanel->activeSelf()) << "a community card has no rule";
    EXPECT_TRUE(window->Active());
    // While a community choice is resolved, an enlarged community card keeps the window shut.
    GameManager& gm = *GameManager::instance;
    gm.pendingActions.insert(
        gm.pendingActions.begin(),
        std::make_shared<CommSelectAction>(std::vector<CommunityCard*>{other}, "Pick", false));
    EXPECT_FALSE(window->Active());
    gm.pendingActions.erase(gm.pendingActions.begin());
    board.StopShowingCard();
    engine->RunFrames(120);
    EXPECT_EQ(window->cardShowing, nullptr);
    EXPECT_LT(window->transform().localScale.y, 0.1f);
}

// The community figures: only the first three non-zero movements are listed, none leaves no
// movement line, a negative one keeps its sign and no "+", and the draw marks.
TEST(CardTooltipText, CommunityFiguresFillTheTemplate) {
    kyx::Engine engine{kyx::EngineOptions{}};
    auto* card = GameObject::Create("Card")->AddComponent<CommunityCard>();
    CommunityCardValues& v = card->properties;
    v.value = 7;
    v.startingPosition = StartingPosition::loyalists;
    v.cardColor = CardColors::blue;
    auto lines = [&] {
        const std::string text = CardTooltip::WriteCommunityCard(*card);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    const int none = lines();
    std::string text = CardTooltip::WriteCommunityCard(*card);
    EXPECT_EQ(text.find("#MOV"), std::string::npos);
    EXPECT_NE(text.find("Value: 7\n"), std::string::npos);
    EXPECT_NE(text.find("Faction Icon: NO\nCommunity Draws: NO"), std::string::npos);
    v.movements = {2, -1, 0, 3, 1, 0, 0, 0};
    v.factionDraws = 1;
    v.communityDraws = 2;
    text = CardTooltip::WriteCommunityCard(*card);
    EXPECT_EQ(lines(), none + 3) << "three movement lines of four";
    EXPECT_NE(text.find(" +2</color>"), std::string::npos);
    EXPECT_NE(text.find(" -1</color>"), std::string::npos);
    EXPECT_EQ(text.find("+-1"), std::string::npos);
    EXPECT_NE(text.find(" +3</color>"), std::string::npos);
    EXPECT_EQ(text.find(" +1</color>"), std::string::npos) << "the fourth is left out";
    EXPECT_NE(text.find("Faction Icon: <color=yellow>YES</color>\nCommunity Draws: <color=yellow>2</color>"),
              std::string::npos);
}

// ---- every piece the parts give, in one run through the pointer and the keys

class PartsWhole : public CardViewers {
  protected:
    static kyx::Vector2 Centre(GameObject& object) {
        const kyx::Rect r = OnScreen(object);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void ClickOn(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        Click(Centre(*object));
    }
    float SidePanelX() {
        return GameObject::Find("SidePanel")->GetComponent<kyx::RectTransform>()->anchoredPosition.x;
    }
};

// In a match: the first round's game tip slides in from the side and goes when pressed; a pile
// counter shows its tooltip while the pointer rests on it; the side panel eases in and out and
// counts the afterlife, written only when the count changes; a locked round-effect viewer names its
// owner and goes when the hand panel or the settings open; the finished match writes its result.
// In the menu: the options menu opens and closes, and the chat sends a line on Return.
TEST_F(PartsWhole, TheMatchScreensAndTheMenusPiecesWorkThroughThePointerAndTheKeys) {
    for (int i = 1; i <= 9; ++i) {
        localDeck.push_back("01-1-00" + std::to_string(i));
        opponentDeck.push_back("02-1-00" + std::to_string(i));
    }
    kyx::FriendListManager* friends = nullptr;
    kyx::SettingsPanel* settingsPanel = nullptr;
    beforeMatch = [&] {
        GameObject* settings = GameObject::Create("Settings");
        GameObject::DontDestroyOnLoad(settings);
        settingsPanel = kyx::SettingsPanel::Create(*settings->AddComponent<kyx::SettingsManager>());
        kyx::SocialLink::Install(*link);
        friends = kyx::FriendPanelView::Create();  // app-wide, as the app makes them
    };
    MakeEngine(true, TypeOfMatch::casual, /*withLink=*/true);
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1;
    }));
    kyx::EventSystem* events = kyx::EventSystem::current();

    // The game tip, pressed away.
    SideToolTip* tip = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        tip = engine->FindObjectOfType<SideToolTip>();
        return tip && tip->showing &&
               tip->gameObject().GetComponent<kyx::RectTransform>()->anchoredPosition.x ==
                   SideToolTip::kShownX;
    }));
    EXPECT_NE(tip->description->text.rfind("tip_", 0), 0u)
        << "a tip of the tables: " << tip->description->text;
    EXPECT_NE(tip->description->text, kyx::LocalizationManager::kMissText);
    Click(Centre(tip->gameObject()));
    EXPECT_TRUE(RunUntil([&] { return engine->FindObjectOfType<SideToolTip>() == nullptr; }, 200));

    // The afterlife's counter explains itself under the pointer.
    GameObject* afterlife = GameObject::Find("Openafterlife");
    ASSERT_TRUE(afterlife);
    GameObject* tooltip = afterlife->FindChild("ToolTip");
    ASSERT_TRUE(tooltip && !tooltip->activeSelf());
    events->InjectPointerMove(Centre(*afterlife));
    engine->RunFrames(1);
    EXPECT_TRUE(tooltip->activeSelf());
    EXPECT_EQ(tooltip->GetComponentInChildren<kyx::Text>()->text,
              kyx::Localized("loc_txt_match_tip_afterlife"));
    events->InjectPointerMove({5, 5});
    engine->RunFrames(1);
    EXPECT_FALSE(tooltip->activeSelf());

    // The side panel from its tab, and back.
    kyx::Text* count = GameObject::Find("AfterlifeCount")->GetComponent<kyx::Text>();
    const std::string size = std::to_string(CardManager::instance->afterlifeCards.size());
    EXPECT_FLOAT_EQ(SidePanelX(), PanelDisplayButton::kHiddenX);
    ClickOn("SidePanelTab");
    EXPECT_TRUE(RunUntil([&] { return std::abs(SidePanelX() - PanelDisplayButton::kShownX) < 1; }, 200));
    EXPECT_EQ(count->text, size);
    count->text = "0" + size;  // the same count: left as it is
    engine->RunFrames(2);
    EXPECT_EQ(count->text, "0" + size);
    count->text = "99";
    engine->RunFrames(1);
    EXPECT_EQ(count->text, size);
    ClickOn("HideSidePanel");
    EXPECT_TRUE(RunUntil([&] { return std::abs(SidePanelX() - PanelDisplayButton::kHiddenX) < 1; }, 200));

    // A locked viewer names its owner and goes under the hand panel, then under the settings.
    const auto cards = LayOnTheTables({{localName, Face::up}, {opponentName, Face::up}});
    ASSERT_TRUE(cards[0] && cards[1]);
    RoundEffectsViewer& own = *MatchViewers::instance->roundEffectsViewer1;
    Click(ScreenOf(cards[0]));
    ASSERT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
    EXPECT_EQ(own.playerName->text, localName);
    std::vector<std::string> hand;
    for (const FactionCard* card : FactionManager::instance->P1Hand) hand.push_back(card->cardID);
    FactionHooks::Get().OpenHandView(localName, hand, "Pick");
    ASSERT_TRUE(RunUntil([] { return FactionCardScrollView::instance->state == MenuStates::open; }));
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden) << "the hand panel";
    FactionHooks::Get().CloseHandView();
    ASSERT_TRUE(RunUntil([] { return FactionCardScrollView::instance->state == MenuStates::closed; }));
    Click(ScreenOf(cards[0]));
    ASSERT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::locked);
    ClickOn("OptionsButton");
    ASSERT_TRUE(settingsPanel->IsOpen());
    EXPECT_EQ(own.CurrentMode(), RoundEffectsViewer::Mode::hidden) << "the settings";
    settingsPanel->ClosePanel();

    // The match's end writes its result over the board.
    GameManager::instance->FinishGame(GameResults::Defeat);
    engine->RunFrames(2);
    GameObject* reason = GameObject::Find("EndReasonText");
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->GetComponent<kyx::Text>()->text, kyx::Localized("loc_txt_match_endgame_defeat"));
    EXPECT_FLOAT_EQ(reason->parent()->GetComponent<kyx::CanvasGroup>()->alpha, 1);

    // The menu: its options menu, and a line to a friend sent on Return.
    hub->localPlayer.tutorial_completed = true;
    hub->localPlayer.unlocked_decks = {"razorcorp"};
    engine->RegisterScene("MainMenuNew", kyx::BuildMainMenuScene);
    engine->LoadScene("MainMenuNew");
    engine->RunFrames(2);
    ClickOn("OptionsMenuButton");
    auto* options = kyx::OptionsMenu::instance;
    ASSERT_TRUE(options && options->gameObject().activeSelf());
    engine->RunFor(0.5);
    ClickOn("CloseOptions");
    EXPECT_FALSE(options->gameObject().activeSelf());

    friends->AddFriendPanel(opponentName, true, 2);
    ClickOn("FriendPanelIcon");
    ASSERT_EQ(friends->status, 1);
    engine->RunFor(kyx::FriendPanelView::kSlideSeconds + 0.1);
    GameObject* row = nullptr;
    for (kyx::Text* name : engine->FindObjectsOfType<kyx::Text>())
        if (name->gameObject().name == "PlayerName" && name->text == opponentName)
            row = name->gameObject().parent();
    ASSERT_TRUE(row);
    Click(Centre(*row));
    engine->RunFor(kyx::FriendPanelView::kPopupSeconds + 0.1);
    ClickOn("ChatButton");
    engine->RunFor(kyx::FriendPanelView::kWindowSeconds + 0.1);
    ASSERT_TRUE(friends->chat.showingFriendPanel);
    ClickOn("ChatMessageTxt");
    events->InjectText("hi Bob");
    events->InjectKeyDown(kyx::Keys::Return);
    events->InjectKeyUp(kyx::Keys::Return);
    engine->RunFrames(1);
    const auto sent = socket->EmittedAs("send chat message");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args.at(0).value("friend", ""), opponentName);
    EXPECT_EQ(sent[0].args.at(0).value("message", ""), "hi Bob");
    EXPECT_EQ(friends->chat.chatObjects.size(), 1u);
}

// The surrender button of a live match asks first: Escape keeps the match going, only the yes gives
// it up.
TEST_F(PartsWhole, SurrenderAsksForConfirmationAndOnlyTheYesGivesUp) {
    kyx::SettingsPanel* settingsPanel = nullptr;
    beforeMatch = [&] {
        GameObject* settings = GameObject::Create("Settings");
        GameObject::DontDestroyOnLoad(settings);
        settingsPanel = kyx::SettingsPanel::Create(*settings->AddComponent<kyx::SettingsManager>());
        settingsPanel->surrender = [this] { link->Surrender(); };  // as the app wires it
    };
    MakeEngine(true, TypeOfMatch::casual, /*withLink=*/true);
    ASSERT_TRUE(RunUntil([&] {
        if (PickerShown()) GameManager::instance->PickTurnOrder(false);
        return GameManager::instance->round >= 1;
    }));
    kyx::EventSystem* events = kyx::EventSystem::current();
    auto question = [] {
        for (kyx::KyxDefaultAlert* d : kyx::KyxAlertManager::Shown())
            if (!d->closing() && d->TitleShown() == kyx::Localized("loc_tit_settings_surrender")) return d;
        return static_cast<kyx::KyxDefaultAlert*>(nullptr);
    };
    auto askToSurrender = [&] {
        ClickOn("OptionsButton");
        ASSERT_TRUE(settingsPanel->IsOpen());
        engine->RunFor(0.5);  // the panel opens
        ClickOn("SurrenderButton");
        ASSERT_TRUE(RunUntil([&] { return question() != nullptr; }, 100));
        engine->RunFor(0.5);  // the dialog opens
    };

    askToSurrender();
    EXPECT_EQ(Emitted("surrender"), 0u) << "the button gave up without asking";
    events->InjectKeyDown(kyx::Keys::Escape);
    events->InjectKeyUp(kyx::Keys::Escape);
    ASSERT_TRUE(RunUntil([&] { return question() == nullptr; }, 100));
    engine->RunFrames(2);
    EXPECT_EQ(Emitted("surrender"), 0u) << "Escape gave up";
    EXPECT_TRUE(settingsPanel->IsOpen()) << "Escape closed the dialog and Settings at once";
    settingsPanel->ClosePanel();
    engine->RunFor(0.5);

    askToSurrender();
    auto* keys = question()->gameObject().GetComponent<kyx::DialogKeys>();
    ASSERT_TRUE(keys && keys->firstButton);
    Click(Centre(keys->firstButton->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return Emitted("surrender") == 1u; }, 100));
    EXPECT_FALSE(settingsPanel->IsOpen());
}

}  // namespace
