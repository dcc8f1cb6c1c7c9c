#include "src/presentation/match/MatchScene.h"

#include <memory>
#include <vector>

#include "src/presentation/match/BoardDrawing.h"
#include "src/matchcontext/testmode/DebugPanels.h"
#include "src/lessons/LessonBubble.h"
#include "src/presentation/match/MatchClocks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/actions/BoardActionHooks.h"
#include "src/actions/ColorSequenceStart.h"
#include "src/actions/TurnActionHooks.h"
#include "src/community/InGameOptionsManager.h"
#include "src/community/MissionsManager.h"
#include "src/community/MessageManager.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/KYX_InputManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/RandomBoard.h"
#include "src/matchcontext/MatchContext.h"
#include "src/presentation/props/BoardProps.h"
#include "src/presentation/match/BoardZoomControls.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/match/TurnGraphServices.h"
#include "src/presentation/match/InterruptionPanel.h"
#include "src/presentation/match/MatchGuides.h"
#include "src/presentation/viewers/CardTooltip.h"
#include "src/presentation/viewers/MatchViewers.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/hud/PhaseIndicator.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/presentation/effects/ParticleManager.h"
#include "src/presentation/endgame/EndGamePanel.h"
#include "src/presentation/hud/BoardTextAnim.h"
#include "src/presentation/hud/FactionCardScrollView.h"
#include "src/presentation/hud/HudFactionHooks.h"
#include "src/presentation/hud/HudHooks.h"
#include "src/presentation/hud/HudTurnHooks.h"
#include "src/presentation/hud/UIManager.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/recording/ReplayDriver.h"
#include "src/presentation/match/ReplayControlsBar.h"
#include "src/services/settings/SettingsManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "engine/render/Camera.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/EscapeCloses.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/audio/MusicManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsPanel.h"

namespace kyx {

namespace {

// The arenas: the table's backdrop; each has its own three loops in assets/sounds/.
struct ArenaLook {
    const char* name;
    Color backdrop;
};
constexpr ArenaLook kArenas[] = {
    {"nightport", {0.05f, 0.06f, 0.1f, 1}},
    {"emberhall", {0.1f, 0.05f, 0.05f, 1}},
    {"greenvault", {0.04f, 0.09f, 0.06f, 1}},
};

// The HUD's card hooks with the card viewers' tooltip.
class SceneCardHooks : public HudCardHooks {
  public:
    void ShowTooltip(Card* card) override {
        if (card && CardTooltip::instance) CardTooltip::instance->HoveringCard(*card);
    }
    void HideTooltip(Card* card) override {
        CardTooltip* tooltip = CardTooltip::instance;
        if (tooltip && (!card || tooltip->AssignedCard() == card)) tooltip->Hide();
    }
};

// The HUD's match hooks; the missions count the match's events while it lasts.
class SceneMatchHooks : public HudMatchHooks {
  public:
    void MissionsSubscribe() override {
        if (MissionsManager::instance) MissionsManager::instance->SuscribeToEvent();
    }
    void MissionsUnsubscribe() override {
        if (MissionsManager::instance) MissionsManager::instance->UnsuscribeToEvent();
    }
};

// The HUD's turn hooks with the end panel of a lesson.
class SceneTurnHooks : public HudTurnHooks {
  public:
    void CreateLessonEndScreen() override { EndGamePanel::Create(); }
};

// Owns the hooks of the running match (the match context installs them); links the end of the
// match to the server and keeps the HUD's turn and movements current.
class MatchController : public Component {
  public:
    void Setup(UIManager& hud, Camera* camera) {
        hud_ = &hud;
        matchHooks_ = std::make_unique<SceneMatchHooks>();
        // Each arena brings its own three loops: "<arena>1" low ambience, "2" music, "3" high ambience.
        matchHooks_->buildArena = [camera](const std::string& artName, const std::string& soundName) {
            for (const ArenaLook& arena : kArenas)
                if (artName == arena.name && camera) camera->backgroundColor = arena.backdrop;
            if (KyXSoundManager* sound = KyXSoundManager::instance)
                sound->LoadArena(soundName + "1", soundName + "2", soundName + "3");
        };
        cardHooks_ = std::make_unique<SceneCardHooks>();
        panels_ = HudFactionHooks::Create();
        InterruptionPanel* interruption = InterruptionPanel::Create();
        if (MenuManager::instance) MenuManager::instance->menus.push_back(interruption);
        MatchViewers::Create();
        panels_->openAfterlife = [](const std::string& prompt) {
            if (MatchViewers::instance) MatchViewers::instance->OpenAfterlifeChoice(prompt);
        };
        panels_->closeAfterlife = [] {
            if (MatchViewers::instance) MatchViewers::instance->CloseAfterlifeChoice();
        };
        turnHooks_ = std::make_unique<SceneTurnHooks>();
        turnHooks_->endOfMatch = [this](GameResults result) { EndOfMatch(result); };
        dispatcherHooks_ = std::make_unique<HudDispatcherHooks>();
        boardHooks_ = std::make_unique<HudBoardActionHooks>();
        // Before the match's objects, so it is ready when they first report.
        recorder_ = GameObject::Create("MatchRecorderManager")->AddComponent<MatchRecorderManager>();
        if (PlayerData::OnRecordMatch()) StartReplay();
        if (PlayerData::instance) PlayerData::instance->localPlayer.redrawCards.clear();
        // The other player's redraw, repeated on the local copy of its deck.
        if (Matchmaking::instance)
            Matchmaking::instance->redrawOpponentDeck = [](const std::string& places) {
                return FactionManager::instance &&
                       Matchmaking::ApplyOpponentRedraw(FactionManager::instance->P2FactionDeck, places);
            };
        if (Matchmaking::instance) Matchmaking::instance->startColorSync = [] { StartColorSequence(); };
        // The settings opened over the match put the round-effect viewers away first.
        if (SettingsPanel* settings = SettingsPanel::instance) {
            settingsPanel_ = settings;
            settings->closeMatchViewers = [hud = &hud] { hud->CloseRoundEffectsViewers(); };
        }
        if (NetworkManager* link = NetworkManager::instance) {
            link_ = link;
            savedEndOfMatch_ = link->hooks.endOfMatch;
            savedShowEndPanel_ = link->hooks.showEndPanel;
            savedSaveRecord_ = link->hooks.saveRecord;
            link->hooks.saveRecord = [recorder = recorder_] { recorder->SaveRecord(); };
            link->hooks.endOfMatch = [this](GameResults r) { EndOfMatch(r); };
            // The server's answer can come before this side's own end: the panel waits for it, so
            // it shows the result.
            link->hooks.showEndPanel = [this] {
                if (ended_)
                    EndGamePanel::Create();
                else
                    panelAsked_ = true;
            };
        }
    }

    // A replay plays the record store's current record under its controls.
    void StartReplay() {
        MatchRecorder* store = MatchRecorder::INS();
        if (store && store->currentPlayingRecord) recorder_->record = store->currentPlayingRecord;
        if (SettingsManager* settings = SettingsManager::Instance())
            recorder_->storedSpeedIndex = settings->recorderVelIndx;
        ReplayControlsBar::Create(
            *recorder_,
            [store](int round) {
                if (store) store->RestartRecordAndPlayRound(round);
            },
            [store] {
                if (store) store->ReturnToMainMenu();
            });
        // The settings panel's surrender stops the replay here and now.
        if (SettingsPanel* panel = SettingsPanel::instance) {
            panel_ = panel;
            savedStopReplay_ = panel->stopReplay;
            panel->stopReplay = [recorder = recorder_] {
                if (ReplayDriver* replay = recorder->replay()) replay->StopReplay();
            };
        }
    }

    void EndOfMatch(GameResults result) {
        if (ended_) return;
        ended_ = true;
        hud_->EndGame(result);
        // No server answers a replay: its panel opens at once.
        if (panelAsked_ || PlayerData::OnRecordMatch()) EndGamePanel::Create();
    }

    void Update() override {
        GameManager* gm = GameManager::instance;
        if (!gm || ended_) return;
        if (gm->setupRefused) {
            // A match that cannot start ends for both sides: the surrender tells the server and the
            // other player, and its echo ends the match here like any surrender.
            if (!setupRefusalSent_) {
                setupRefusalSent_ = true;
                hud_->ShowNotice(kyx::Localized("loc_txt_match_setuprefused"));
                KyxAlertManager::CreateErrorAlert(kyx::Localized("loc_txt_match_setuprefused"));
                if (link_) link_->Surrender();
            }
            return;
        }
    }

    MatchSeams Seams(MatchHub& hub) const {
        MatchSeams seams{&hub, matchHooks_.get(), cardHooks_.get(), turnHooks_.get(), dispatcherHooks_.get()};
        seams.boardActions = boardHooks_.get();
        seams.factions = panels_;
        seams.recorder = recorder_;
        return seams;
    }

    void OnDestroy() override {
        if (Matchmaking::instance) {
            Matchmaking::instance->redrawOpponentDeck = nullptr;
            Matchmaking::instance->startColorSync = nullptr;
            Matchmaking::instance->announcedArena.reset();
        }
        if (settingsPanel_ && SettingsPanel::instance == settingsPanel_)
            settingsPanel_->closeMatchViewers = nullptr;
        if (link_ && NetworkManager::instance == link_) {
            link_->hooks.endOfMatch = savedEndOfMatch_;
            link_->hooks.showEndPanel = savedShowEndPanel_;
            link_->hooks.saveRecord = savedSaveRecord_;
        }
        if (panel_ && SettingsPanel::instance == panel_) panel_->stopReplay = savedStopReplay_;
    }

  private:
    UIManager* hud_ = nullptr;
    std::unique_ptr<HudMatchHooks> matchHooks_;
    std::unique_ptr<HudCardHooks> cardHooks_;
    std::unique_ptr<HudTurnHooks> turnHooks_;
    std::unique_ptr<HudDispatcherHooks> dispatcherHooks_;
    std::unique_ptr<HudBoardActionHooks> boardHooks_;
    HudFactionHooks* panels_ = nullptr;
    MatchRecorderManager* recorder_ = nullptr;
    NetworkManager* link_ = nullptr;
    SettingsPanel* settingsPanel_ = nullptr;
    std::function<void(GameResults)> savedEndOfMatch_;
    std::function<void()> savedShowEndPanel_;
    std::function<void()> savedSaveRecord_;
    SettingsPanel* panel_ = nullptr;
    std::function<void()> savedStopReplay_;
    bool ended_ = false;
    bool panelAsked_ = false;
    bool setupRefusalSent_ = false;
};

// The opponent's hand lies at the table's top right, beside the opponent's time bank: a wider
// window pushes it right, a narrower one left, so its cards stay clear of the bank.
class OpponentHandPlace : public Component {
  public:
    static constexpr float kAt4By3 = 34, kPerAspect = 15;
    void Update() override {
        const Camera* camera = Camera::main();
        FactionManager* hands = FactionManager::instance;
        if (!camera || !hands) return;
        const Rect view = camera->PixelRect();
        if (view.height <= 0 || (view.width == width_ && view.height == height_)) return;
        width_ = view.width;
        height_ = view.height;
        hands->hand2Position.x = kAt4By3 + (view.width / view.height - 4.f / 3) * kPerAspect;
        hands->AlignHands();
    }

  private:
    float width_ = 0, height_ = 0;
};

}  // namespace

std::string MatchGraphFolder() {
    return PlayerData::dataFolder + "/turngraphs";
}

namespace {

// The match's sound (the effects and the music's state machine; the arena brings its loops when it
// is built) and the options button with surrender offered.
void MatchSoundAndOptions() {
    GameObject* sound = GameObject::Create("SoundManager");
    KyXSoundManager::Create(sound);
    sound->AddComponent<MusicManager>();
    auto* options = GameObject::Create("OptionsLoader")->AddComponent<OptionsLoader>();
    options->enableSurrender = true;
    Canvas* canvas = UIFactory::CreateCanvas("OptionsCanvas", {1280, 720}, 20);
    Button* open = UIFactory::CreateButton(&canvas->gameObject(), "OptionsButton", "",
                                           {{1, 1}, {-16, -48}, {150, 36}, {1, 1}}, {0.28f, 0.3f, 0.36f, 1});
    BindKey(open->gameObject().GetComponentInChildren<Text>(), "loc_but_menu_settings");
    open->gameObject().AddComponent<ButtonClickSound>();
    open->onClick.AddListener([] {
        if (SettingsPanel::instance) SettingsPanel::instance->OpenPanel();
    });
}

// The registry of the menus over the board and the dark overlay drawn while one is open: over the
// board, the HUD (10) and the zoom buttons (11), whose clicks it takes, and under the faction
// bubble and the skip button (13) and the menus' own canvases, so a pinned card never keeps the
// player from passing or from reading the bubble's rule.
void MatchMenuShell() {
    GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    Canvas* canvas = UIFactory::CreateCanvas("MenuDarknessCanvas", {1280, 720}, 12);
    GameObject* overlay = GameObject::Create("MenuDarkness", &canvas->gameObject());
    overlay->AddComponent<RectTransform>()->Stretch();
    auto* image = overlay->AddComponent<Image>();
    image->color = MenuDarknessSM::empty;
    image->raycastTarget = false;
    overlay->AddComponent<MenuDarknessSM>();
}

}  // namespace

void BuildMatchScene(Scene&) {
    Camera* camera = CreateBoardCamera();

    PlayerData* hub = PlayerData::instance;
    UIManager* hud = UIManager::Create(hub ? hub->localPlayer.playerName : "You",
                                       hub ? hub->oponentPlayer.playerName : "Opponent");
    if (!hub) {
        Debug::LogError("Match scene without player data: nothing to play");
        hud->ShowNotice(kyx::Localized("loc_txt_match_nomatch"));
        return;
    }
    MatchSoundAndOptions();
    CardDesignerManager::Ensure();
    MatchMenuShell();
    auto* controller = GameObject::Create("MatchController")->AddComponent<MatchController>();
    controller->Setup(*hud, camera);
    MatchClocks::Create(&hud->gameObject());
    // The pointer input lives across scenes once made.
    if (!KYX_InputManager::instance) GameObject::Create("InputManager")->AddComponent<KYX_InputManager>();
    MatchContextSettings settings;
    settings.graphFolder = MatchGraphFolder();
    settings.computerProfileFile = PlayerData::dataFolder + "/computer_profile.json";
    MatchContext* match = MatchContext::Create(controller->Seams(*hub), std::move(settings));
    controller->gameObject().AddComponent<OpponentHandPlace>();
    // The zoomed card goes back on Escape in its turn among the screen's panels, not with them.
    if (CardManager* board = match->board) {
        board->escapePutsCardBack = false;
        auto* escape = board->gameObject().AddComponent<EscapeCloses>();
        escape->isOpen = [board] { return board->ShowsACard(); };
        escape->close = [board] { board->StopShowingCard(); };
    }
    // The speech bubbles: the time warning goes through the local one, which sends it once.
    MessageManager::Create(&hud->gameObject());
    TimerServices::Get().sendMessage = [](const std::string& text) {
        if (MessageManager::instance) MessageManager::instance->SendLocalMessage(text, true);
    };
    if (!PlayerData::OnRecordMatch()) InGameOptionsManager::Create(&hud->gameObject());
    PhaseIndicator::Create(&hud->gameObject());
    MatchGuides::Create(*hud);
    // The starting card's movements: a marker each, on the client of the player who moves them.
    TurnGraphServices::Get().nextMovementPrompt = [](int color, int movements) {
        if (GameManager::LocalTurnNow())
            CardHooks::Get().CreateNextMovementUI(static_cast<CardColors>(color), movements);
    };
    TurnGraphServices::Get().lightPhase = [](int phase, bool localSide) {
        if (PhaseIndicator::instance) PhaseIndicator::instance->ActivatePhase(localSide, phase);
    };
    if (match->lesson) LessonBubble::Create();
    // Rows 1, 2, 4 and 5 (one and two rows from the neutral row) end above their lasting-effect slot
    // and the card drawn into it, so a full row never lies over them.
    match->board->minLimits[1] = match->board->minLimits[2] = -8;
    DrawBoard(*match->board);
    // The board's effects over the drawn rows and slots, with particles repeatable from the match's seed.
    ParticleManager::Create(RowAreas(*match->board), SlotAreas(*match->board),
                            match->game->random.seed() ^ 0x7061727469636c65ull);
    camera->gameObject().AddComponent<Shaker>();
    // The zoom levels with their buttons, and the push-in while a card is shown big.
    FactionCardScrollView* hand = FactionCardScrollView::instance;
    CreateBoardZoom(*camera, *match->board, hand ? &hand->gameObject() : nullptr);
    // The board's props beside the deck: the console, and over it the computer's indicator.
    ConsoleController::Create({-60, -29, 0}, camera);
    if (hub->OpponentIsAI()) ComputerController::Create({-60, 22, 0}, camera);
    // The sign plate across from the console.
    BoardTextAnim::Create({60, -29, 0}, match->game->random.seed());
    auto* arenas = match->gameObject().AddComponent<RandomBoard>();
    for (const ArenaLook& arena : kArenas) arenas->tabletops.push_back({arena.name, true});
    arenas->random.Reseed(match->game->random.seed() ^ 0x6172656e61ull);
    if (Matchmaking::instance) arenas->announced = Matchmaking::instance->announcedArena;
    CreateMatchDebugPanels();
    if (!match->Ready()) {
        match->game->active = false;
        hud->ShowNotice(kyx::Localized("loc_txt_match_rulesunreadable") + " " + match->graphError);
    }
}

}  // namespace kyx
