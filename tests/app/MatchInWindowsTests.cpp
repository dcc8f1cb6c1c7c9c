// What a player meets on the match screen at the window sizes players use: the real "OnlineMatch"
// scene drawn offscreen, the pointer injected through the event system, a loopback standing in for
// the server (own strings come back as relayed; the opponent's ready and turn-order choice are fed).
// Nothing of the HUD may lie over a card the player can pick, and the HUD's own parts keep clear of
// one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Presentation.h"
#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/account/Matchmaking.h"
#include "src/account/PlayerData.h"
#include "src/actions/MoveDispatcher.h"
#include "src/account/CatalogueLoader.h"
#include "src/community/MissionsManager.h"
#include "src/community/MissionsPanel.h"
#include "src/community/NotificationManager.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/presentation/faces/CommCardDesigner.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/presentation/hud/FactionBubble.h"
#include "src/presentation/hud/SkipButton.h"
#include "src/menus/Widgets.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/viewers/AfterlifeDiscardViewer.h"
#include "src/presentation/viewers/CardTooltip.h"
#include "src/presentation/viewers/MatchViewers.h"
#include "src/presentation/viewers/RoundEffectsViewer.h"
#include "src/cards/effects/RoundEffectCard.h"
#include "src/presentation/viewers/Tooltips.h"
#include "src/presentation/kit/ObjectMovement.h"
#include "src/services/settings/SettingsManager.h"
#include "engine/ui/Selectable.h"
#include "src/presentation/hud/TurnOrderPicker.h"
#include "src/presentation/hud/UIManager.h"
#include "src/presentation/match/BoardDrawing.h"
#include "src/presentation/endgame/EndGamePanel.h"
#include "src/presentation/match/MatchScene.h"
#include "src/lessons/TutorialData.h"
#include "src/lessons/TutorialManagerNew.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/TwoClientMatch.h"

namespace {

using kyx::GameObject;
using kyx::Rect;

struct Size {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const Size kSizes[] = {{1280, 720}, {1440, 900}, {1024, 768}};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class MatchInWindows : public ::testing::Test {
  protected:
    void SetUp() override { kyx::PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data"; }
    void TearDown() override {
        presentation.reset();
        engine.reset();
    }

    // The hub after "received cards", the app-wide texts, missions and toasts, and the match scene
    // drawn offscreen at that size.
    void MakeEngine(Size size = kSizes[0]) {
        engine = std::make_unique<kyx::Engine>(kyx::EngineOptions{});
        kyx::AppOptions options;
        options.headless = true;
        options.windowWidth = size.width;
        options.windowHeight = size.height;
        options.screenshot = (std::filesystem::temp_directory_path() /
                              ("match-in-windows-" + std::to_string(::getpid()) + ".png"))
                                 .string();
        presentation = std::make_unique<kyx::PresentationSystems>(*engine, options);
        engine->RegisterScene("OnlineMatch", kyx::BuildMatchScene);
        engine->RegisterScene("MainMenuNew", [](kyx::Scene&) {});
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
        GameObject::DontDestroyOnLoad(&texts->gameObject());
        texts->LoadLocalization(kyx::Languages::english);
        GameObject* missions = GameObject::Create("MissionsManager");
        GameObject::DontDestroyOnLoad(missions);
        kyx::BuildMissionsPanel(*missions->AddComponent<kyx::MissionsManager>());
        GameObject::DontDestroyOnLoad(&kyx::NotificationManager::Create()->gameObject());
        GameObject* hubObject = GameObject::Create("PlayerData");
        GameObject::DontDestroyOnLoad(hubObject);
        hub = hubObject->AddComponent<kyx::PlayerData>();
        hub->localPlayer.playerName = "Ann";
        hub->oponentPlayer.playerName = "Bob";
        hub->isHost = true;
        hub->currentMatch.type = TypeOfMatch::casual;
        hub->communityDeck = kyx::Matchmaking::BuildCommunityDeck(*hub);
        kyx::RandomSource(7).Shuffle(hub->communityDeck);
        hub->oponentPlayer.isReady = true;
        hub->actionSender = [this](const std::string& wire) { relay.push_back(wire); };
        if (beforeMatch) beforeMatch(*hub);
        engine->LoadScene("OnlineMatch");
        SetSize(size);
    }
    // The same scene with a lesson against the computer, set up as its start sets it up.
    void MakeLessonEngine(int lesson) {
        beforeMatch = [lesson](kyx::PlayerData& player) {
            GameObject* data = GameObject::Create("TutorialData");
            GameObject::DontDestroyOnLoad(data);
            auto* lessons = data->AddComponent<kyx::TutorialData>();
            lessons->LoadFromFile(kyx::PlayerData::dataFolder + "/" + kyx::CatalogueLoader::lessonsFile,
                                  player.communityCards);
            const kyx::TutorialLevel* level = lessons->Level(lesson);
            player.tutorialNumber = lesson;
            player.currentMatch.type = TypeOfMatch::AI;
            player.communityDeck = kyx::Matchmaking::BuildCommunityDeck(player);
            player.oponentPlayer = {};
            player.oponentPlayer.playerName = "Machine";
            player.oponentPlayer.isAI = player.oponentPlayer.isReady = player.oponentPlayer.hasLoaded = true;
            if (level) {
                player.localPlayer.cards = level->playerDeckOverride.factionDeck;
                player.oponentPlayer.cards = level->machineDeckOverride.factionDeck;
            }
        };
        MakeEngine();
    }
    void SetSize(Size size) {
        kyx::RenderSystem::Current()->SetResolution(size.width, size.height, false);
        engine->RunFrames(2);
    }

    void Tick() {
        engine->RunTicks(1);
        while (!relay.empty()) {
            std::string wire = relay.front();
            relay.pop_front();
            MoveDispatcher::handleActions(wire);
        }
        if (GameManager::instance && hub->isWaitingForPlayer && !fedChoice) {
            fedChoice = true;
            relay.emplace_back(hub->oponentPlayer.playerName + "/SelectedTurnOrderAction/" +
                               hub->localPlayer.playerName);
        }
    }
    bool RunUntil(const std::function<bool()>& done, int maxTicks = 6000) {
        for (int i = 0; i < maxTicks && !done(); ++i) Tick();
        return done();
    }
    static bool PickerShown() { return TurnOrderPicker::instance && TurnOrderPicker::instance->IsOpen(); }
    // The leader draw passed (Ann lets the other start when she wins it), until Ann's starting card
    // waits to be dragged: the pick step, or null.
    CommDragBase* RunUntilLocalPick() {
        CommDragBase* found = nullptr;
        RunUntil([&] {
            GameManager& gm = *GameManager::instance;
            if (PickerShown()) gm.PickTurnOrder(false);
            auto* pick = gm.pendingActions.empty()
                             ? nullptr
                             : dynamic_cast<CommDragBase*>(gm.pendingActions.front().get());
            if (gm.turn == 1 && pick && pick->inProcess && !pick->possibleDrags.empty()) found = pick;
            return found != nullptr;
        });
        return found;
    }

    // A card's face on screen, in window pixels.
    static Rect OnScreen(const Card& card) {
        kyx::Camera* camera = kyx::Camera::main();
        kyx::Vector2 c = camera->WorldToScreenPoint(card.transform().position());
        const float k = camera->PixelsPerUnit();
        const float w = Card::kFaceSize.x * k * card.transform().lossyScale().x,
                    h = Card::kFaceSize.y * k * card.transform().lossyScale().y;
        return {c.x - w / 2, c.y - h / 2, w, h};
    }
    // A canvas object's rectangle in window pixels.
    static Rect OnScreen(GameObject& object) {
        const auto* rect = object.GetComponent<kyx::RectTransform>();
        return rect->canvas()->ToScreen(rect->CanvasRect());
    }
    // What a canvas draws over that window rectangle: the names of the visible graphics there (a
    // text by the lines it shows, a graphic inside a mask only where the mask lets it show).
    static std::vector<std::string> DrawnOver(const Rect& area) {
        std::vector<std::string> found;
        for (kyx::Graphic* g : kyx::Engine::Current()->FindObjectsOfType<kyx::Graphic>()) {
            GameObject& o = g->gameObject();
            auto* rect = o.GetComponent<kyx::RectTransform>();
            kyx::Canvas* canvas = rect ? rect->canvas() : nullptr;
            if (!o.activeInHierarchy() || !g->enabled() || !canvas || canvas->InWorld()) continue;
            if (g->color.a * kyx::CanvasGroups::Alpha(&o) < 0.05f) continue;
            if (auto* text = dynamic_cast<kyx::Text*>(g))
                if (text->text.empty() || text->Layout(1).Empty()) continue;
            const Rect r = DrawnBox(o);
            bool clipped = false;
            for (GameObject* p = o.parent(); p && !clipped; p = p->parent())
                if (p->GetComponent<kyx::RectMask2D>()) clipped = !Overlap(OnScreen(*p), area);
            if (!clipped && r.width > 0 && r.height > 0 && Overlap(r, area)) found.push_back(o.name);
        }
        return found;
    }
    // What a canvas object covers on screen: a text by the lines it shows.
    static Rect DrawnBox(GameObject& object) {
        auto* text = object.GetComponent<kyx::Text>();
        if (!text || text->text.empty() || text->Layout(1).Empty()) return OnScreen(object);
        auto* rect = object.GetComponent<kyx::RectTransform>();
        const kyx::TextLayout& layout = text->Layout(1);
        Rect canvasRect = rect->CanvasRect();
        float left = 1e9f, right = -1e9f;
        for (const auto& line : layout.lines)
            for (const auto& span : line.spans) {
                left = std::min(left, span.x);
                right = std::max(right, span.x + span.width);
            }
        const float top = layout.lines.front().y, bottom = layout.lines.back().y + layout.lines.back().height;
        return rect->canvas()->ToScreen(
            {canvasRect.x + left, canvasRect.y + top, right - left, bottom - top});
    }
    // A hand card's face turned by up to 20 degrees either way: the box that holds it.
    static Rect Tilted(const Rect& face) {
        const float c = 0.94f, s = 0.342f, w = face.width * c + face.height * s,
                    h = face.width * s + face.height * c;
        return {face.x + face.width / 2 - w / 2, face.y + face.height / 2 - h / 2, w, h};
    }
    static bool Inside(const Rect& r, const Rect& window) {
        return r.x >= window.x && r.y >= window.y && r.x + r.width <= window.x + window.width &&
               r.y + r.height <= window.y + window.height;
    }
    static std::string Joined(const std::vector<std::string>& names) {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
        return s;
    }
    // A picture of the window for a look by hand, when KYX_MATCHWIN_SHOTS names a folder.
    static void Shot(const std::string& name) {
        const char* folder = std::getenv("KYX_MATCHWIN_SHOTS");
        if (folder) kyx::RenderSystem::Current()->SaveScreenshot(std::string(folder) + "/" + name + ".png");
    }
    // Fills every row from the deck: the back rows with ten cards, the others with seven.
    void CrowdTheRows() {
        CardManager& board = *CardManager::instance;
        for (int row = 0; row < 7; ++row) {
            const size_t want = row == 0 || row == 6 ? 10 : 7;
            while (board.cardsOnBoard[size_t(row)].size() < want && !board.deckCards.empty()) {
                CommunityCard* card = board.DrawCommunity(false, row, "null", true);
                card->displayRotation = DisplayRotation::straight;
                card->displayFace = DisplayFace::front;
                card->SetDisplSize(DisplaySize::smallCommRow);
            }
        }
        board.AlignAllCards();
        engine->RunFrames(90);  // the cards glide to their places
    }
    // Presses the pointer on the card, carries it to the middle of a row and lets it go.
    void DragWithThePointer(const Card& card, int row) {
        kyx::EventSystem& events = *kyx::EventSystem::current();
        const kyx::Vector3 at = card.transform().position();
        const auto& d = CardManager::instance->xDivisions;
        const float x = (d[size_t(row)] + d[size_t(row) + 1]) / 2;
        const kyx::Vector2 from = kyx::EventSystem::WorldToScreen(at),
                           to = kyx::EventSystem::WorldToScreen({x, at.y, 0});
        events.InjectPointerMove(from);
        engine->RunFrames(1);
        events.InjectPointerDown(from);
        engine->RunFrames(1);
        events.InjectPointerMove({(from.x + to.x) / 2, from.y});
        engine->RunFrames(1);
        events.InjectPointerMove(to);
        engine->RunFrames(2);
        events.InjectPointerUp(to);
        engine->RunFrames(1);
    }
    std::vector<CommunityCard*> BoardCards() const {
        std::vector<CommunityCard*> cards;
        for (const auto& row : CardManager::instance->cardsOnBoard)
            cards.insert(cards.end(), row.begin(), row.end());
        return cards;
    }
    FactionCard* FactionCardOf(const std::string& owner) {
        FactionCard* card =
            FactionManager::instance->MakeCard(*FactionManager::GetCardsArray(Factions::razorcorp).front());
        card->owner = card->currentOwner = owner;
        return card;
    }

    // Sets up the hub's decks and the like before the match scene loads.
    std::function<void(kyx::PlayerData&)> beforeMatch;
    std::unique_ptr<kyx::Engine> engine;
    std::unique_ptr<kyx::PresentationSystems> presentation;
    kyx::PlayerData* hub = nullptr;
    std::deque<std::string> relay;
    bool fedChoice = false;
};

// Every turn banner, both faction bubbles with their rule shown, at every size: none lies over a
// card of the rows, crowded or not, nor over the starting cards on offer.
TEST_F(MatchInWindows, NoCardOfTheRowsLiesUnderABannerOrABubble) {
    MakeEngine();
    CommDragBase* pick = RunUntilLocalPick();
    ASSERT_TRUE(pick);
    const std::vector<CommunityCard*> offered = pick->possibleDrags;
    UIManager* hud = UIManager::instance;
    for (const Size& size : kSizes) {
        SetSize(size);
        for (const char* caption : {"loc_tlt_match_turn_select", "loc_tlt_match_turn_play",
                                    "loc_tlt_match_turn_oppturn", "loc_tlt_match_turn_who"}) {
            hud->YourTurnSprt(kyx::Localized(caption));
            engine->RunTicks(40);  // the banner at its widest, the caption shown
            ASSERT_TRUE(hud->CaptionShown());
            for (CommunityCard* card : offered)
                EXPECT_TRUE(DrawnOver(OnScreen(*card)).empty())
                    << size.Name() << ", " << caption << ": over " << card->cardID << ": "
                    << Joined(DrawnOver(OnScreen(*card)));
            if (caption == std::string("loc_tlt_match_turn_select")) Shot("banner-" + size.Name());
        }
    }
    CrowdTheRows();
    // A faction card on each discard pile and each round-effect place, beside the community deck
    // and the afterlife.
    std::vector<const Card*> piles{CardManager::instance->afterlifeCards.back()};
    for (size_t side = 0; side < 2; ++side)
        for (const kyx::Vector3& at : {FactionManager::instance->factionDiscardPositions[side],
                                       RoundEffectManager::instance->roundEffectsPositions[side]}) {
            FactionCard* lying = FactionCardOf(side == 0 ? "Ann" : "Bob");
            lying->displayFace = DisplayFace::front;
            lying->position = at;
            lying->transform().SetPosition(at);
            piles.push_back(lying);
        }
    engine->RunFrames(60);
    for (const Size& size : kSizes) {
        SetSize(size);
        for (const std::string& owner : {std::string("Ann"), std::string("Bob")}) {
            FactionBubble::instance->ShowAssignCard(*FactionCardOf(owner));
            engine->RunFrames(40);  // faded in, its rule peeking
            ASSERT_GT(FactionBubble::instance->Alpha(), 0.9f);
            ASSERT_TRUE(FactionBubble::instance->RuleShown());
            Shot("bubble-" + owner + "-" + size.Name());
            for (CommunityCard* card : BoardCards())
                EXPECT_TRUE(DrawnOver(OnScreen(*card)).empty())
                    << size.Name() << ", " << owner << "'s bubble: over " << card->cardID << " in row "
                    << CardManager::instance->FindCurrentPosition(card) << ": "
                    << Joined(DrawnOver(OnScreen(*card)));
            for (const Card* pile : piles)
                EXPECT_FALSE(Overlap(OnScreen(FactionBubble::instance->gameObject()), OnScreen(*pile)))
                    << size.Name() << ", " << owner << "'s bubble: over the pile card " << pile->cardID;
        }
    }
}

// Full rows at every size, the back rows with ten cards and the others with seven: no value lies
// under a card stacked over it, and no card of rows 1, 2, 4 and 5 reaches its lasting-effect slot.
TEST_F(MatchInWindows, EveryValueOfAFullRowStaysInSight) {
    MakeEngine();
    ASSERT_TRUE(RunUntilLocalPick());
    CrowdTheRows();
    const CardManager& board = *CardManager::instance;
    const kyx::Camera& camera = *kyx::Camera::main();
    auto onScreen = [&](const Rect& world) {
        const kyx::Vector2 a = camera.WorldToScreenPoint({world.x, world.y + world.height, 0}),
                           b = camera.WorldToScreenPoint({world.x + world.width, world.y, 0});
        return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
    };
    const std::array<Rect, 4> slots = kyx::SlotAreas(board);
    const int slotRows[4] = {1, 2, 4, 5};
    for (const Size& size : kSizes) {
        SetSize(size);
        Shot("rows-" + size.Name());
        for (int row = 0; row < 7; ++row) {
            const std::vector<CommunityCard*>& cards = board.cardsOnBoard[size_t(row)];
            ASSERT_GE(cards.size(), row == 0 || row == 6 ? 10u : 7u);
            for (CommunityCard* card : cards) {
                const auto* face = card->gameObject().GetComponent<CommCardDesigner>();
                ASSERT_TRUE(face);
                const Rect value =
                    CommCardDesigner::ValueBox(face->FaceOnScreen(camera), face->currentAspect);
                for (CommunityCard* other : cards)
                    if (other != card && other->transform().position().z < card->transform().position().z)
                        EXPECT_FALSE(Overlap(value, OnScreen(*other)))
                            << size.Name() << ", row " << row << ": the value of " << card->cardID
                            << " under " << other->cardID;
                for (size_t s = 0; s < slots.size(); ++s)
                    if (slotRows[s] == row)
                        EXPECT_FALSE(Overlap(OnScreen(*card), onScreen(slots[s])))
                            << size.Name() << ", row " << row << ": " << card->cardID << " over the slot";
            }
        }
    }
}

// The backend accepts a mission's last step while the player's starting card waits to be dragged:
// the reward shows as a toast, no dialog opens over the board, and the drag still lands.
TEST_F(MatchInWindows, AMissionCompletedMidTurnShowsNothingModal) {
    MakeEngine();
    CommDragBase* pick = RunUntilLocalPick();
    ASSERT_TRUE(pick);
    kyx::KyxMission mission;
    mission.mision_code = "M_MOVE20";
    mission.trigger = "move";
    mission.target = 20;
    mission.progress_counter = 19;
    mission.reward_type = "Credits";
    mission.reward = 80;
    mission.term = "D";
    mission.server_time = "2026-12-27 12:00:00";
    kyx::MissionsManager& missions = *kyx::MissionsManager::instance;
    missions.TakeMissions({mission});
    missions.TakeProgressAnswer(5, "M_MOVE20");
    engine->RunFrames(20);  // the toast slides in
    EXPECT_TRUE(kyx::KyxAlertManager::Shown().empty());
    ASSERT_FALSE(kyx::NotificationManager::instance->messages.empty());
    EXPECT_EQ(kyx::NotificationManager::instance->messages.front().messageString,
              "Move twenty community cards  +80 Credits");
    Shot("mission-toast");

    CommunityCard* card = pick->possibleDrags.front();
    const int row = DropRules::StartingRow(card->properties.startingPosition);
    DragWithThePointer(*card, row);
    EXPECT_TRUE(RunUntil([&] { return CardManager::instance->FindCurrentPosition(card) == row; }, 200));
}

// The lines of one side's statistics column of the end panel: its counters and its counted steps.
std::vector<std::string> PanelColumn(const GameObject& panel, const std::string& column) {
    std::vector<std::string> lines;
    const GameObject* side = panel.FindChild(column);
    if (!side) return lines;
    for (const auto& child : side->children())
        if (child->name == "Stat" || child->name == "Count")
            if (auto* text = child->GetComponent<kyx::Text>()) lines.push_back(text->text);
    return lines;
}

// A whole match of two clients, each with its own recorder; then each client's end panel. What
// one panel says of a player, the other says of the same player, figure for figure.
TEST_F(MatchInWindows, BothClientsEndPanelsAreEqual) {
    for (auto config : {kyx::test::FactionMatchConfig(), kyx::test::ReviveDrawCardsMatchConfig()}) {
        kyx::test::TwoClientMatch match(config);
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
        texts->LoadLocalization(kyx::Languages::english);
        std::map<const kyx::test::MatchClient*, kyx::MatchRecorderManager*> recorders;
        for (kyx::test::MatchClient* client : {&match.host(), &match.guest()}) {
            auto* recorder =
                GameObject::Create("MatchRecorderManager")->AddComponent<kyx::MatchRecorderManager>();
            recorder->hub = &client->hub;
            client->recorder = recorder;
            recorders[client] = recorder;
        }
        ASSERT_TRUE(match.PlayUntilFinished());

        struct Panel {
            std::vector<std::string> yours, theirs;
        };
        auto panelOf = [&](kyx::test::MatchClient& client) {
            Panel shown;
            match.With(client, [&] {
                kyx::MatchRecorderManager::INS = recorders[&client];
                kyx::EndGamePanel* panel = kyx::EndGamePanel::Create();
                match.engine().RunFrames(2);  // the statistics fill as the panel starts
                shown = {PanelColumn(panel->gameObject(), "YourStats"),
                         PanelColumn(panel->gameObject(), "OppStats")};
                GameObject::Destroy(&panel->gameObject());
                match.engine().RunFrames(1);
            });
            return shown;
        };
        const Panel host = panelOf(match.host()), guest = panelOf(match.guest());
        ASSERT_EQ(host.yours.size(), 14u);
        EXPECT_EQ(host.yours, guest.theirs) << "the host's figures";
        EXPECT_EQ(host.theirs, guest.yours) << "the guest's figures";
        // Figures, not bare captions: a count of moved cards, a turn's length.
        EXPECT_NE(host.yours.front().find(": "), std::string::npos) << host.yours.front();
        EXPECT_NE(host.yours[8].find(":"), std::string::npos) << host.yours[8];
    }
}

// Both sides keep their factions' colours; when both play one faction the local side's score,
// counters, round indicator and bank bar are still told apart on screen by a light rim.
TEST_F(MatchInWindows, BothSidesOfOneFactionAreToldApart) {
    const std::vector<std::string> razorcorp{"02-1-002", "02-1-003"}, dawnlight{"04-1-001", "04-1-002"};
    struct Case {
        const char* name;
        std::vector<std::string> opponentDeck;
        Factions opponent;
    } cases[] = {{"one faction", razorcorp, Factions::razorcorp},
                 {"two factions", dawnlight, Factions::dawnlight}};
    const std::pair<const char*, const char*> sides[] = {{"P1Score", "P2Score"},
                                                         {"DiscardOwn", "DiscardOpp"},
                                                         {"FactionDeckOwn", "FactionDeckOpp"},
                                                         {"SelfRoundInd", "OppRoundInd"},
                                                         {"SelfBankBar", "OppBankBar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beforeMatch = [&](kyx::PlayerData& data) {
            data.selectedDeck.factions = Factions::razorcorp;
            data.localPlayer.cards = razorcorp;
            data.oponentPlayer.cards = c.opponentDeck;
        };
        MakeEngine();
        ASSERT_TRUE(RunUntil([] { return PickerShown(); }));
        kyx::RenderSystem& render = *kyx::RenderSystem::Current();
        engine->RunTicks(150);  // the banner over the scores has gone
        Shot(std::string("sides-") + (c.opponent == Factions::razorcorp ? "mirror" : "apart"));
        const kyx::Color own = hub->factionColors[size_t(Factions::razorcorp)],
                         opp = hub->factionColors[size_t(c.opponent)];
        auto near = [](kyx::Color a, kyx::Color b) {
            return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
        };
        // What the window shows of a piece: pixels of its colour, and light ones on its rim (for
        // a score the rim follows the digits inside its box; a counter's own digits are light, so
        // only the bands beside its box count).
        auto drawn = [&](const char* name, kyx::Color colour, int& coloured, int& light) {
            GameObject* piece = UIManager::instance->gameObject().FindChild(name);
            ASSERT_TRUE(piece) << name;
            const bool text = piece->GetComponent<kyx::Text>() != nullptr;
            const Rect r = OnScreen(*piece);
            const int left = int(r.x), right = int(r.x + r.width), top = int(r.y),
                      bottom = int(r.y + r.height);
            coloured = light = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left - 2; x < right + 2; ++x) {
                    const kyx::Color p = render.ReadPixel(x, y);
                    const bool inside = x >= left && x < right;
                    coloured += inside && near(p, colour);
                    light += (inside == text) && p.r > 0.9f && p.g > 0.9f && p.b > 0.9f;
                }
        };
        for (const auto& [mine, theirs] : sides) {
            int ownColoured = 0, ownLight = 0, oppColoured = 0, oppLight = 0;
            drawn(mine, own, ownColoured, ownLight);
            drawn(theirs, opp, oppColoured, oppLight);
            EXPECT_GT(ownColoured, 0) << mine;
            EXPECT_GT(oppColoured, 0) << theirs;
            EXPECT_EQ(oppLight, 0) << theirs;
            if (c.opponent == Factions::razorcorp)
                EXPECT_GT(ownLight, 0) << mine << " is marked as the local side";
            else
                EXPECT_EQ(ownLight, 0) << mine << " needs no mark beside another colour";
        }
        presentation.reset();
        engine.reset();
        fedChoice = false;
        relay.clear();
    }
}

// Lessons' texts. Each line of every lesson, at every size, stands where what it explains stays
// in sight: the hand, the row names under the board, the piles beside it, the top card of each
// row and the place the lesson points at.
TEST_F(MatchInWindows, LessonTextsLeaveTheHandTheRowNamesAndThePilesInSight) {
    for (int lesson = 0; lesson < 5; ++lesson) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        TearDown();
        fedChoice = false;
        relay.clear();
        MakeLessonEngine(lesson);
        kyx::TutorialManagerNew* manager = kyx::TutorialManagerNew::instance;
        ASSERT_TRUE(manager && manager->Level());
        const kyx::TutorialLevel& level = *manager->Level();
        // The set-up has dealt the hand and drawn the first community cards, its lines read.
        ASSERT_TRUE(RunUntil([&] {
            if (manager->SkipShown()) manager->SkipTutorialText();
            const bool dealt = !level.useFactionCards || !FactionManager::instance->P1Hand.empty();
            return dealt && !CardManager::instance->cardsOnBoard[3].empty();
        })) << "the lesson's set-up did not deal";
        engine->RunFrames(60);  // the cards in their places
        // The round marks show only in a lesson that shows rounds, and then its own rounds as
        // playable, the rest marked.
        GameObject& hud = UIManager::instance->gameObject();
        GameObject* marks = hud.FindChild("RoundMarkers");
        ASSERT_TRUE(marks);
        EXPECT_EQ(marks->activeInHierarchy(), level.showRoundUI);
        for (int round = 1; round <= 8; ++round) {
            GameObject* mark = marks->FindChild("RoundText" + std::to_string(round))->FindChild("NotPlayed");
            EXPECT_EQ(mark->activeSelf(), round > level.roundLimitOverride) << "round " << round;
        }
        for (const char* pile : {"DiscardOwn", "DiscardOpp"})
            EXPECT_EQ(hud.FindChild(pile)->activeInHierarchy(), level.useFactionCards) << pile;
        const CardManager& board = *CardManager::instance;
        const kyx::Camera& camera = *kyx::Camera::main();
        auto worldRect = [&](kyx::Vector3 centre, float width, float height) {
            const kyx::Vector2 a = camera.WorldToScreenPoint(
                                   {centre.x - width / 2, centre.y + height / 2, 0}),
                               b = camera.WorldToScreenPoint(
                                   {centre.x + width / 2, centre.y - height / 2, 0});
            return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
        };
        for (const Size& size : kSizes) {
            SetSize(size);
            std::vector<std::pair<std::string, Rect>> inSight;
            for (int row = 0; row < 7; ++row) {
                const float width = board.xDivisions[size_t(row) + 1] - board.xDivisions[size_t(row)];
                inSight.emplace_back(
                    "the name of row " + std::to_string(row),
                    worldRect({board.xPositions[size_t(row)], kyx::kRowBottom - 2.2f, 0}, width, 2.6f));
                if (!board.cardsOnBoard[size_t(row)].empty())
                    inSight.emplace_back("the top card of row " + std::to_string(row),
                                         OnScreen(*board.cardsOnBoard[size_t(row)].front()));
            }
            for (const Rect& slot : kyx::SlotAreas(board))
                inSight.emplace_back("a lasting-effect slot",
                                     worldRect({slot.x + slot.width / 2, slot.y + slot.height / 2, 0},
                                               slot.width, slot.height));
            inSight.emplace_back("the deck", worldRect(board.deckPosition, 10, 16));
            inSight.emplace_back("the afterlife", worldRect(board.afterlifePosition, 10, 16));
            for (const FactionCard* card : FactionManager::instance->P1Hand)
                inSight.emplace_back("the hand's " + card->cardID, OnScreen(*card));
            for (const char* pile : {"DiscardOwn", "DiscardOpp", "Afterlife"})
                if (GameObject* o = GameObject::Find(pile); o && o->activeInHierarchy())
                    inSight.emplace_back(pile, OnScreen(*o));
            for (int line = 0; line < static_cast<int>(level.texts.size()); ++line) {
                manager->EnableTutorialText(lesson, line);
                engine->RunFrames(40);  // grown in
                GameObject* box = GameObject::Find("LessonText");
                ASSERT_TRUE(box && box->activeInHierarchy());
                const Rect bubble = OnScreen(*box);
                const std::string where = size.Name() + ", line " + std::to_string(line);
                EXPECT_TRUE(bubble.x >= 0 && bubble.y >= 0 && bubble.x + bubble.width <= size.width &&
                            bubble.y + bubble.height <= size.height)
                    << where << ": the text leaves the window";
                for (const auto& [what, rect] : inSight)
                    EXPECT_FALSE(Overlap(bubble, rect)) << where << ": the text lies over " << what;
                if (GameObject* pointer = GameObject::Find("LessonPointer");
                    pointer && pointer->activeInHierarchy())
                    EXPECT_FALSE(Overlap(bubble, OnScreen(*pointer))) << where << ": over the pointer";
                // The whole line fits its place above the OK button.
                auto* text = GameObject::Find("LessonLine")->GetComponent<kyx::Text>();
                const kyx::TextLayout& layout = text->Layout(1);
                ASSERT_FALSE(layout.Empty()) << where;
                EXPECT_LE(layout.lines.back().y + layout.lines.back().height,
                          text->rectTransform()->CanvasRect().height + 0.5f)
                    << where << ": the text runs out of its place";
                if (line == 0) Shot("lesson" + std::to_string(lesson) + "-" + size.Name());
            }
        }
    }
}

// The HUD at every size and after a run of resizes, with both hands dealt: the turn clock keeps
// clear of the phase icons, the opponent's hand of the opponent's time bank, each name of the top
// bar stays on one line, and the options button and the opponent's bank are drawn inside the window.
TEST_F(MatchInWindows, TheHudsPartsKeepClearOfOneAnotherAtEverySizeAndAfterResizes) {
    beforeMatch = [](kyx::PlayerData& hub) {
        hub.localPlayer.playerName = "guest-0123456789abcdef0123-98765";
        hub.oponentPlayer.playerName = "guest-fedcba9876543210fedc-56789";
        for (int i = 1; i <= 9; ++i) {
            hub.localPlayer.cards.push_back("01-1-00" + std::to_string(i));
            hub.oponentPlayer.cards.push_back("02-1-00" + std::to_string(i));
        }
    };
    MakeEngine();
    ASSERT_TRUE(RunUntilLocalPick());
    const std::vector<FactionCard*>& opponentHand = FactionManager::instance->P2Hand;
    ASSERT_GE(opponentHand.size(), 3u);
    GameObject& hud = UIManager::instance->gameObject();
    auto part = [&](const char* name) {
        GameObject* found = hud.FindChild(name);
        EXPECT_TRUE(found) << name;
        return found;
    };
    std::vector<GameObject*> phaseIcons;
    for (const char* strip : {"SelfStrip", "OppStrip"})
        for (auto& icon : part(strip)->children())
            if (icon->name.rfind("Phase", 0) == 0) phaseIcons.push_back(icon.get());
    ASSERT_FALSE(phaseIcons.empty());
    GameObject* settings = GameObject::Find("OptionsButton");
    ASSERT_TRUE(settings);
    const std::vector<Size> sizes{kSizes[0], kSizes[1], kSizes[2], {1440, 900}, {1100, 850}, {1700, 700}};
    for (const Size& size : sizes) {
        SetSize(size);
        engine->RunFrames(40);  // the hands glide to their places
        Shot("hud-" + size.Name());
        const Rect window{0, 0, float(size.width), float(size.height)};
        for (const char* clockPart : {"RoundClockSeconds", "RoundClockTrack"})
            for (GameObject* icon : phaseIcons)
                EXPECT_FALSE(Overlap(DrawnBox(*part(clockPart)), OnScreen(*icon)))
                    << size.Name() << ": " << clockPart << " over " << icon->parent()->name << "/"
                    << icon->name;
        for (const FactionCard* card : opponentHand)
            for (const char* bankPart : {"OppBankSeconds", "OppBankTrack"})
                EXPECT_FALSE(Overlap(Tilted(OnScreen(*card)), DrawnBox(*part(bankPart))))
                    << size.Name() << ": the opponent's card " << card->cardID << " over " << bankPart;
        for (const char* name : {"Player1NameTXT", "Player2NameTXT"}) {
            auto* text = part(name)->GetComponent<kyx::Text>();
            const float scale = text->rectTransform()->canvas()->scaleFactor();
            EXPECT_EQ(text->Layout(scale).lines.size(), 1u) << size.Name() << ": " << text->text;
        }
        // Drawn where they stand, inside the window: the button's face and the bank's bar.
        for (GameObject* shown : {settings, part("OppBankBar")}) {
            const Rect r = OnScreen(*shown);
            EXPECT_TRUE(Inside(r, window)) << size.Name() << ": " << shown->name;
            const kyx::Color want = shown->GetComponent<kyx::Graphic>()->color;
            const kyx::Color got =
                kyx::RenderSystem::Current()->ReadPixel(int(r.x + r.width / 2), int(r.y + r.height / 2));
            EXPECT_NEAR(got.r + got.g + got.b, want.r + want.g + want.b, 0.15f)
                << size.Name() << ": " << shown->name;
        }
    }
}

// The "Did you know?" tip of a live match, slid in at the left edge: at every window shape and
// after resizes it holds its whole text and keeps clear of the pile and deck counters and of the
// side panel's tab.
TEST_F(MatchInWindows, TheMatchsTipKeepsClearOfThePileCountersAtEveryWindowShape) {
    MakeEngine();
    ASSERT_TRUE(RunUntilLocalPick());
    SideToolTip* tip = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        tip = engine->FindObjectOfType<SideToolTip>();
        return tip && tip->showing && tip->objectMovement->GetCurrentPosition() == 0 &&
               std::fabs(tip->gameObject().GetComponent<kyx::RectTransform>()->anchoredPosition.x -
                         SideToolTip::kShownX) < 0.5f;
    })) << "the tip never came in";
    GameObject& hud = UIManager::instance->gameObject();
    const std::vector<Size> sizes{kSizes[0],   kSizes[1],    kSizes[2],  {1700, 700},
                                  {1100, 850}, {1920, 1080}, {1700, 700}};
    for (const Size& size : sizes) {
        SetSize(size);
        Shot("tip-" + size.Name());
        const Rect shown = OnScreen(tip->gameObject());
        EXPECT_TRUE(Inside(shown, {0, 0, float(size.width), float(size.height)})) << size.Name();
        // Its whole text inside it, wrapped as the window's scale draws it.
        auto* text = tip->description->rectTransform();
        const float scale = text->canvas()->scaleFactor();
        EXPECT_LE(tip->description->Layout(scale).height / scale, text->size().y + 0.5f) << size.Name();
        EXPECT_TRUE(Inside(OnScreen(tip->description->gameObject()), shown)) << size.Name();
        for (const char* name :
             {"DiscardOwn", "DiscardOpp", "Afterlife", "FactionDeckOwn", "FactionDeckOpp", "SidePanelTab"}) {
            GameObject* part = hud.FindChild(name);
            ASSERT_TRUE(part) << name;
            EXPECT_FALSE(Overlap(shown, OnScreen(*part))) << size.Name() << ": the tip over " << name;
        }
    }
}

// A community card's tooltip, switched on, under the pointer on the top card of the neutral row
// at every size: inside the window, clear of the top bar's score line, its sections parted by
// rules rather than lines of slashes.
TEST_F(MatchInWindows, ACommunityCardsTooltipStaysClearOfTheScoreLine) {
    MakeEngine();
    auto* settings = GameObject::Create("Settings")->AddComponent<kyx::SettingsManager>();
    engine->RunFrames(1);  // the stored settings are read
    settings->commCardTooltips = true;
    CommDragBase* pick = RunUntilLocalPick();
    ASSERT_TRUE(pick);
    CommunityCard* top = *std::max_element(
        pick->possibleDrags.begin(), pick->possibleDrags.end(), [](const Card* a, const Card* b) {
            return a->transform().position().y < b->transform().position().y;
        });
    CardTooltip& tooltip = *CardTooltip::instance;
    GameObject* scoreLine = UIManager::instance->gameObject().FindChild("Scores");
    ASSERT_TRUE(scoreLine);
    for (const Size& size : kSizes) {
        SetSize(size);
        kyx::EventSystem::current()->InjectPointerMove(
            kyx::EventSystem::WorldToScreen(top->transform().position()));
        engine->RunFrames(40);  // faded in, shrunk back to its size
        ASSERT_TRUE(tooltip.showing) << size.Name();
        ASSERT_EQ(tooltip.AssignedCard(), top);
        Shot("tooltip-" + size.Name());
        const Rect box = OnScreen(tooltip.gameObject());
        EXPECT_TRUE(Inside(box, {0, 0, float(size.width), float(size.height)})) << size.Name();
        EXPECT_FALSE(Overlap(box, OnScreen(*scoreLine))) << size.Name();
        EXPECT_EQ(tooltip.mainText->text.find("//"), std::string::npos) << tooltip.mainText->text;
        kyx::EventSystem::current()->InjectPointerMove({1, float(size.height) / 2});
        engine->RunFrames(40);
    }
}

// A menu open over the match (a pinned card among them): the HUD lies under the dark overlay and
// its zoom buttons take no click through it, while the skip button, over the overlay with the
// faction bubble, still does.
TEST_F(MatchInWindows, UnderAnOpenMenuTheHudDarkensAndTakesNoClickButTheSkipButtonDoes) {
    struct OpenMenu : KyXGenericMenu {
        bool IsOpen() const override { return true; }
    };
    MakeEngine();
    auto* settings = GameObject::Create("Settings")->AddComponent<kyx::SettingsManager>();
    engine->RunFrames(1);
    settings->zoomOptions = true;
    ASSERT_TRUE(RunUntilLocalPick());
    SkipButton::instance->OpenButton();
    engine->RunFrames(60);  // the zoom panel and the skip button slide in
    ZoomController& zoom = *ZoomController::instance;
    ASSERT_TRUE(zoom.panel->Show());
    GameObject& skip = *SkipButton::instance->gameObject().FindChild("SkipButton");
    int skips = 0;
    skip.GetComponent<kyx::Button>()->onClick.AddListener([&] { ++skips; });
    GameObject* opponentMenu = GameObject::Find("OpponentMenuButton");
    kyx::RenderSystem& render = *kyx::RenderSystem::Current();
    auto brightness = [&](GameObject& o) {
        const Rect r = OnScreen(o);
        const kyx::Color c = render.ReadPixel(int(r.x + r.width / 2), int(r.y + r.height / 2));
        return c.r + c.g + c.b;
    };
    auto click = [&](GameObject& o) {
        const Rect r = OnScreen(o);
        const kyx::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        kyx::EventSystem::current()->InjectPointerMove(at);
        engine->RunFrames(1);
        kyx::EventSystem::current()->InjectClick(at);
        engine->RunFrames(2);
    };
    GameObject& level = zoom.buttons[2]->gameObject();
    const float hudBefore = brightness(level), skipBefore = brightness(skip),
                opponentBefore = opponentMenu ? brightness(*opponentMenu) : 0;

    MenuManager::instance->runtimeMenus.push_back(
        MenuManager::instance->gameObject().AddComponent<OpenMenu>());
    ASSERT_TRUE(RunUntil([] { return MenuDarknessSM::instance->state == FillerStates::full; }, 200));
    engine->RunFrames(2);
    Shot("menu-open");
    EXPECT_LT(brightness(level), hudBefore * 0.3f) << "the zoom buttons lie under the overlay";
    if (opponentMenu)
        EXPECT_LT(brightness(*opponentMenu), opponentBefore * 0.3f) << "the HUD lies under the overlay";
    EXPECT_NEAR(brightness(skip), skipBefore, 0.05f) << "the skip button lies over it";
    click(level);
    EXPECT_EQ(zoom.currentZoomLevel, 0);
    click(skip);
    EXPECT_EQ(skips, 1);
}

}  // namespace

namespace {

// Escape in a match at every size, through the pointer and the key as the window sends them: it
// closes the round-effect viewer the player pinned open and the pile window on each of its tabs,
// and a card zoomed over the pile window goes back before the window does. With nothing open it
// leaves the screen as it is.
TEST_F(MatchInWindows, EscapeClosesTheOpenViewerOrTheZoomedCardOnePerPress) {
    MakeEngine();
    CommDragBase* pick = RunUntilLocalPick();
    ASSERT_TRUE(pick);
    RoundEffectCard* own = nullptr;
    for (const FactionCardData* d : FactionManager::GetCardsArray(Factions::alphaguard))
        if (!own && d->kind == FactionCardKind::roundEffect) {
            FactionCard* card = FactionManager::instance->MakeCard(*d);
            card->owner = card->currentOwner = hub->localPlayer.playerName;
            own = dynamic_cast<RoundEffectCard*>(card);
        }
    ASSERT_TRUE(own) << "a round-effect card";
    own->facePlayed = Face::up;
    own->isInDeck = false;
    own->MakeVisible(true);
    RoundEffectManager::instance->AddRoundEffect(own->owner, own, Face::up);
    engine->RunFrames(240);  // it glides to its place on the table and turns

    kyx::EventSystem& events = *kyx::EventSystem::current();
    auto escape = [&] {
        events.InjectKeyDown(kyx::Keys::Escape);
        events.InjectKeyUp(kyx::Keys::Escape);
        engine->RunFrames(2);
    };
    auto click = [&](kyx::Vector2 at, kyx::PointerButton button = kyx::PointerButton::Left) {
        events.InjectPointerMove(at);
        engine->RunFrames(1);
        events.InjectPointerDown(at, button);
        events.InjectPointerUp(at, button);
        engine->RunFrames(2);
    };
    auto centre = [](GameObject& o) {
        const Rect r = OnScreen(o);
        return kyx::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    MatchViewers& viewers = *MatchViewers::instance;
    RoundEffectsViewer& effects = *viewers.roundEffectsViewer1;
    AfterlifeDiscardViewer& piles = *viewers.piles;
    CardManager& board = *CardManager::instance;
    using Window = AfterlifeDiscardViewer::WindowMode;
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.Name());
        SetSize(size);
        engine->RunFrames(60);

        escape();
        EXPECT_EQ(piles.winMode, Window::Closed);
        EXPECT_EQ(effects.CurrentMode(), RoundEffectsViewer::Mode::hidden);
        EXPECT_FALSE(board.ShowsACard());
        EXPECT_EQ(GameManager::instance->GetCurrentAction(), pick)
            << "Escape with nothing open changed the turn";

        click(kyx::EventSystem::WorldToScreen(own->transform().position()));
        ASSERT_EQ(effects.CurrentMode(), RoundEffectsViewer::Mode::locked)
            << "the click did not pin the viewer";
        Shot("escape-effects-" + size.Name());
        escape();
        // Unpinned; it follows the pointer still resting on the card until the pointer leaves.
        EXPECT_NE(effects.CurrentMode(), RoundEffectsViewer::Mode::locked) << "the pinned viewer stayed open";
        events.InjectPointerMove({1, float(size.height) / 2});
        engine->RunFrames(30);
        EXPECT_EQ(effects.CurrentMode(), RoundEffectsViewer::Mode::hidden);

        for (const char* tab : {"Openafterlife", "Opendiscard1", "Opendiscard2"}) {
            GameObject* opener = piles.afterDiscardButton->FindChild(tab);
            ASSERT_TRUE(opener && opener->activeInHierarchy()) << tab;
            click(centre(*opener));
            ASSERT_EQ(piles.winMode, Window::Showing) << tab << " did not open the pile window";
            engine->RunFrames(60);  // slid in
            escape();
            EXPECT_EQ(piles.winMode, Window::Closed) << tab << ": the pile window stayed open";
            engine->RunFrames(60);
        }

        // A card zoomed over the open pile window goes back first, the window with the next press.
        click(centre(*piles.afterDiscardButton->FindChild("Openafterlife")));
        engine->RunFrames(60);
        click(kyx::EventSystem::WorldToScreen(pick->possibleDrags.front()->transform().position()),
              kyx::PointerButton::Right);
        ASSERT_TRUE(board.ShowsACard()) << "the right-click zoomed no card";
        engine->RunFrames(30);
        Shot("escape-zoom-over-piles-" + size.Name());
        escape();
        EXPECT_FALSE(board.ShowsACard()) << "the zoomed card stayed";
        EXPECT_EQ(piles.winMode, Window::Showing) << "one press put back the card and closed the pile window";
        escape();
        EXPECT_EQ(piles.winMode, Window::Closed);
        engine->RunFrames(60);
    }
}

}  // namespace
