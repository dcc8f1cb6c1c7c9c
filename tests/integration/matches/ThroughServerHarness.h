#pragma once
// A whole match through the real stand-in server, the fixture of the through-server tests: the
// host ("Ann" unless named otherwise) is this client (player-data hub, server link, match, turn
// graphs and every action family); the guest ("Bob") is driven by the test with a plain socket and a
// headless match of its own. PlayWholeMatch plays a config's eight rounds with the scripted
// players, checking before every move that both sides hold the same whole board.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/net/SocketIO.h"
#include "engine/net/WebRequest.h"
#include "src/account/EndGameRecords.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/TurnActions.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraph.h"
#include "src/matchcontext/MatchContext.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/recording/RecordFiles.h"
#include "src/recording/RecordModel.h"
#include "src/recording/ReplayDriver.h"
#include "src/community/MatchHistorySection.h"
#include "src/community/ProfileSection.h"
#include "engine/core/Time.h"
#include "tests/support/ReplayMatch.h"
#include "tests/support/LogCapture.h"
#include "tests/support/BoardText.h"
#include "tests/support/MatchClient.h"
#include "tests/support/RecordingHooks.h"
#include "tests/support/TestCards.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TwoClientMatch.h"
#include "tests/integration/support/RealClient.h"

namespace kyx::test {

using Json = nlohmann::ordered_json;

struct LiveTurnHooks : kyx::test::RecordingTurnHooks {
    std::function<void()> sendReady;
    std::function<void(GameResults)> endOfMatch;
    void SendReady() override {
        kyx::test::RecordingTurnHooks::SendReady();
        if (sendReady) sendReady();
    }
    void StartEndGamePresentation(GameResults r) override {
        kyx::test::RecordingTurnHooks::StartEndGamePresentation(r);
        if (endOfMatch) endOfMatch(r);
    }
};

// One side's match, made current while it ticks.
struct MatchSide {
    // Made at once so relayed strings can wait in its inbox; its match is built later.
    std::unique_ptr<MatchClient> match = std::make_unique<MatchClient>(kyx::test::MatchConfig{});
    LiveTurnHooks turnHooks;
    std::deque<std::string>& inbox() { return match->inbox; }
    GameManager& game() { return match->game(); }
};

class WholeMatchThroughServer : public kyx::test::RealClient {
  protected:
    void TearDown() override {
        if (bob) bob->Close();
        RealClient::TearDown();
    }

    // The host connects and queues; the guest queues second, so the host hosts the room. A server
    // started before is kept.
    void MeetInARoom() {
        if (!server) StartServer();
        if (HasFatalFailure()) return;
        RegisterEmptyScenes({"Login", "MainMenu", "MainMenuNew", "OnlineMatch"});
        engine.LoadScene("OnlineMatch");

        MakeFolder("whole-match");
        CreateHub()->localPlayer.playerName = hostName;
        CreateLink(false)->BuildConnection();
        link->hooks.loadMainMenu = [this] { menuLoaded = true; };
        link->hooks.actionHandler = [this](const std::string& wire) { ann.inbox().push_back(wire); };
        link->hooks.laterEvent = [this](const std::string& event, const Json&) {
            if (event == "Opponent is ready") ann.turnHooks.opponentReady = true;
        };
        hub->actionSender = [this](const std::string& wire) { link->SendAction(wire); };
        net.SetSessionToken(Register(hostName));

        link->ConnectToServer();
        ASSERT_TRUE(Until([&] { return link->isConnected && menuLoaded; }));
        link->JoinRoom(StarterDeck(), "casual");
        ASSERT_TRUE(Settle());

        bob = PlainPlayer(guestName);
        bob->On("joined room",
                [this](const Json& args, int64_t) { bobRoom = args.at(1).get<std::string>(); });
        bob->On("Opponent sent action", [this](const Json& args, int64_t) {
            bobSide.inbox().push_back(args.at(0).get<std::string>());
        });
        bob->On("Opponent is ready",
                [this](const Json&, int64_t) { bobSide.turnHooks.opponentReady = true; });
        bob->On("End Game", [this](const Json& args, int64_t) { bobEnd = args.at(0).get<std::string>(); });
        bob->Open();
        RequestRoom(*bob, guestName);
        ASSERT_TRUE(Until([&] { return hub->isHost && !bobRoom.empty(); }));
        ASSERT_EQ(hub->oponentPlayer.playerName, guestName);
    }

    void Create(MatchSide& c, const kyx::test::MatchConfig& config, MatchHub& hub) {
        c.match->config = config;
        c.match->installedHub = &hub;
        c.match->installedTurnHooks = &c.turnHooks;
        c.match->Build();
    }

    void Activate(MatchSide& c) {
        MatchSide& other = &c == &ann ? bobSide : ann;
        other.match->SetRunning(false);
        c.match->Activate();
        c.match->SetRunning(true);
    }

    // Both sides have received the same strings and applied every move they know of.
    bool AtRest() {
        return ann.match->delivered.size() == bobSide.match->delivered.size() && ann.match->AtRest() &&
               bobSide.match->AtRest();
    }
    std::string Board(MatchSide& c) {
        Activate(c);
        return kyx::test::PrintBoard(c.match->board(), &c == &bobSide) + "\n" +
               kyx::test::PrintFactions(c.match->factions(), &c == &bobSide);
    }

    // The player on turn makes the scripted player's moves (as the headless driver does), unless
    // it has stopped playing.
    void Play(MatchSide& c) {
        if (&c == &bobSide && bobSide.game().round >= bobIdleFromRound) return;
        GameManager& gm = c.game();
        if (!gm.pendingActions.empty() && gm.pendingActions.front()->inProcess &&
            gm.pendingActions.front()->IsTurnOrderPickAction())
            return gm.PickTurnOrder(false);
        kyx::test::ScriptedMove move = kyx::test::NextScriptedMove(*c.match);
        // Every earlier move has reached both sides: they must agree before this one.
        if (!move || !AtRest()) return;
        std::string mine = Board(c), theirs = Board(&c == &ann ? bobSide : ann);
        Activate(c);
        EXPECT_EQ(mine, theirs) << "before " << c.match->name() << "'s " << move.Describe();
        ++agreementChecks;
        kyx::test::MakeScriptedMove(*c.match, move);
    }

    static bool WaitsForTheOther(MatchSide& c) {
        if (c.game().pendingActions.empty()) return false;
        KyXAction* head = c.game().pendingActions.front().get();
        return dynamic_cast<WaitForOpponentReady*>(head) || dynamic_cast<GenericWaitForOtherPlayer*>(head);
    }

    static std::string State(MatchSide& c, MatchHub& h) {
        GameManager& gm = c.game();
        std::string out = h.LocalPlayerName() + ": round " + std::to_string(gm.round) + " turn " +
                          std::to_string(gm.turn) + " phase " + std::to_string(gm.phase) +
                          ", waiting for server " + std::to_string(h.Echoes().Count()) + ", for player " +
                          std::to_string(h.IsWaitingForPlayer()) + ", queue:";
        for (auto& a : gm.pendingActions) out += " " + a->TypeName();
        out += ", graph at " +
               std::string(gm.turnGraph && gm.turnGraph->current ? gm.turnGraph->current->name() : "-");
        out += ", leader " + std::to_string(gm.leader) + ", Ann first " +
               std::to_string(gm.inverseTurnOrder == (h.LocalPlayerName() != "Ann"));
        out += ", received:";
        for (const auto& w : c.match->delivered) out += " " + w;
        return out;
    }

    // One fixed tick of a side, then the strings the server relayed to it.
    void Step(MatchSide& c) {
        Activate(c);
        Play(c);
        engine.RunTicks(1);
        while (!c.inbox().empty()) {
            std::string wire = std::move(c.inbox().front());
            c.inbox().pop_front();
            c.match->delivered.push_back(wire);
            MoveDispatcher::handleActions(wire);
        }
        if (trackStates) NoteState(c);
        NoteMenu(c);
        if (afterStep) afterStep(c);
    }
    std::function<void(MatchSide&)> afterStep;

    // How often each side's interruption menu opened.
    struct MenuCount {
        int openings = 0;
        bool open = false;
    } annMenu, bobMenu;
    void NoteMenu(MatchSide& c) {
        MenuCount& count = &c == &ann ? annMenu : bobMenu;
        InterruptionMenu* menu = c.match->context ? c.match->context->interruptionMenu : nullptr;
        const bool open = menu && menu->state == InterruptionMenu::State::open;
        if (open && !count.open) ++count.openings;
        count.open = open;
    }

    // Every board a side went through, each new one once: both sides must pass through the same
    // boards in the same order, every automatic step of a lasting effect included.
    bool trackStates = false;
    std::vector<std::string> annStates, bobStates;
    void NoteState(MatchSide& c) {
        auto& states = &c == &ann ? annStates : bobStates;
        std::string now = Board(c);
        if (states.empty() || states.back() != now) states.push_back(std::move(now));
    }

    // Plays config's match to its end on both sides, with the server's answer to each.
    bool PlayWholeMatch(const kyx::test::MatchConfig& config) {
        // Both sides hold the same catalogue and community deck (the host's "send cards"), and
        // the same faction catalogue with each other's decks.
        hub->communityCards = config.catalogue;
        hub->communityDeck = config.communityDeck;
        hub->localPlayer.cards = config.localFactionDeck;
        hub->oponentPlayer.cards = config.opponentFactionDeck;
        hub->selectedDeck.factions = config.localFaction;
        if (!config.factionCards.empty()) {
            hub->factions = {};
            for (const FactionCardData& card : config.factionCards) {
                auto& array = hub->factions[static_cast<size_t>(card.faction)];
                if (!array) array = std::make_shared<kyx::Faction>();
                array->cards.push_back(std::make_shared<FactionCardData>(card));
            }
        }
        kyx::test::MatchConfig bobConfig = config;
        bobConfig.localName = guestName;
        bobConfig.opponentName = hostName;
        bobConfig.host = false;
        std::swap(bobConfig.localFactionDeck, bobConfig.opponentFactionDeck);
        bobConfig.localFaction = config.opponentFaction;
        bobHub = std::make_unique<kyx::test::TestHub>(bobConfig);
        bobHub->onSend = [this](const std::string& wire) { bob->Emit("send action", Json::array({wire})); };
        if (beforeBuild) beforeBuild();

        ann.turnHooks.opponentReady = false;
        bobSide.turnHooks.opponentReady = false;
        ann.turnHooks.sendReady = [this] { link->manager->Emit("send ready", Json::array({"0-0-0"})); };
        bobSide.turnHooks.sendReady = [this] { bob->Emit("send ready", Json::array({"0-0-0"})); };
        // The in-match UI manager's end of match: the host reports the result word.
        ann.turnHooks.endOfMatch = [this](GameResults r) {
            if (hub->isHost) link->EndGame(std::string(kyx::ResultWord(r)));
        };

        Create(ann, config, *hub);
        Create(bobSide, bobConfig, *bobHub);
        Activate(ann);

        auto finished = [&] {
            return ann.game().round >= ann.game().RoundLimit() + 2 &&
                   bobSide.game().round >= bobSide.game().RoundLimit() + 2 && !bobEnd.empty() &&
                   hub->currentMatch.experienceGained != 0;
        };
        // Only a safety limit for a match that hangs: a loaded machine plays it in minutes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        while (!finished() && std::chrono::steady_clock::now() < deadline) {
            Step(ann);
            Step(bobSide);
            // While a side waits for the server or for the other side, let the relay catch up
            // instead of racing the virtual clock: live clients tick at 50 a second, far slower.
            const bool waiting = hub->IsWaitingForServer() || bobHub->IsWaitingForServer() ||
                                 WaitsForTheOther(ann) || WaitsForTheOther(bobSide) ||
                                 ann.game().round >= ann.game().RoundLimit() + 2;
            if (waiting && ann.inbox().empty() && bobSide.inbox().empty()) net.WaitForActivity(0.05);
        }
        EXPECT_TRUE(finished()) << State(ann, *hub) << "\n"
                                << State(bobSide, *bobHub) << "\nBob's end: " << bobEnd;
        return finished();
    }

    // Interruption activations a side sent: its cards played, or its skips ("null").
    long Activations(MatchSide& c, const std::string& sender, bool skips) {
        const auto& seen = c.match->delivered;
        return std::count_if(seen.begin(), seen.end(), [&](const std::string& w) {
            return w.rfind(sender + "/ActivatedIRFXAction/", 0) == 0 &&
                   (w.find("/ActivatedIRFXAction/null/") != std::string::npos) == skips;
        });
    }

    // Strings of a type both sides received, counting once.
    long Delivered(const std::string& type) {
        const auto& seen = ann.match->delivered;
        return std::count_if(seen.begin(), seen.end(), [&type](const std::string& w) {
            return w.find("/" + type + "/") != std::string::npos;
        });
    }
    // Both sides saw one relay and one board, ended with matching results, and got the server's answer.
    void ExpectTheSameMatchOnBothSides() {
        EXPECT_EQ(ann.match->delivered, bobSide.match->delivered);
        EXPECT_EQ(Board(ann), Board(bobSide));
        const GameResults a = ann.game().gameResult, b = bobSide.game().gameResult;
        EXPECT_TRUE((a == GameResults::Draw && b == GameResults::Draw) ||
                    (a == GameResults::Victory && b == GameResults::Defeat) ||
                    (a == GameResults::Defeat && b == GameResults::Victory))
            << static_cast<int>(a) << " " << static_cast<int>(b);
        EXPECT_TRUE(nlohmann::json::parse(bobEnd, nullptr, false).is_object()) << bobEnd;
    }

    // The host's match recorded, and its record saved and uploaded, as the program does it.
    struct HostRecording {
        kyx::MatchRecorder* store;
        kyx::MatchRecorderManager* recorder;
    };
    HostRecording RecordTheHostsMatch() {
        auto* store = GameObject::Create("MatchRecorder")->AddComponent<kyx::MatchRecorder>();
        store->persistentFolder = folder.string();
        link->hooks.recordSaved = [store] { return store->RecordSaved() || store->SaveSettled(); };
        auto* recorder =
            GameObject::Create("MatchRecorderManager")->AddComponent<kyx::MatchRecorderManager>();
        recorder->hub = hub;
        ann.match->recorder = recorder;
        return {store, recorder};
    }

    std::unique_ptr<kyx::SocketIO> bob;
    std::string bobRoom, bobEnd;
    bool menuLoaded = false;
    MatchSide ann, bobSide;
    std::unique_ptr<kyx::test::TestHub> bobHub;
    // The two players: the host ("ann", this client) and the guest ("bobSide", the plain socket).
    std::string hostName = "Ann", guestName = "Bob";
    int agreementChecks = 0;
    int bobIdleFromRound = 1000;
    // Runs once both hubs exist, before either match is built.
    std::function<void()> beforeBuild;
};

}  // namespace kyx::test
