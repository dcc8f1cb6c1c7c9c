// Whole matches against the computer through the real stand-in server: the client signs in,
// reaches the main menu, asks for an "ai" room, and plays every move of both sides through the
// room's relay (the scripted player on its own turns, the client's computer player on the
// other's) to the result the server answers. Over a seeded set of matches every card of the
// computer's deck is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/NetSystem.h"
#include "engine/net/WebRequest.h"
#include "src/account/EndGameRecords.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/computer/AIPlayerNew.h"
#include "tests/integration/support/RealClient.h"
#include "tests/support/MatchClient.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/RecordingHooks.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TwoClientMatch.h"

namespace {

using Json = nlohmann::ordered_json;
using kyx::GameObject;

struct EndOfMatchHooks : kyx::test::RecordingTurnHooks {
    std::function<void(GameResults)> endOfMatch;
    std::optional<GameResults> endResult;
    void StartEndGamePresentation(GameResults r) override {
        kyx::test::RecordingTurnHooks::StartEndGamePresentation(r);
        if (endOfMatch) endOfMatch(r);
    }
};

class ComputerMatchThroughServer : public kyx::test::RealClient {
  protected:
    void SetUp() override { kyx::PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data"; }
    void TearDown() override {
        match.reset();
        RealClient::TearDown();
    }

    // Signs in as a new account and waits for the main menu.
    void SignIn() {
        StartServer();
        if (HasFatalFailure()) return;
        RegisterEmptyScenes({"Login", "MainMenu", "MainMenuNew"});
        engine.RegisterScene("OnlineMatch", [this](kyx::Scene&) { matchSceneEntered = true; });
        engine.LoadScene("MainMenuNew");
        MakeFolder("computer-match");
        CreateHub()->localPlayer.playerName = "Ann";
        CreateLink()->BuildConnection();
        kyx::Matchmaking::Install(*link);
        link->hooks.loadMainMenu = [this] { menuLoaded = true; };
        link->hooks.actionHandler = [this](const std::string& wire) { inbox.push_back(wire); };
        hub->actionSender = [this](const std::string& wire) { link->SendAction(wire); };
        const std::string token = Register("Ann");
        ASSERT_FALSE(token.empty());
        net.SetSessionToken(token);
        link->ConnectToServer();
        ASSERT_TRUE(Until([&] { return link->isConnected && menuLoaded; }));
    }

    // "Against the computer" from the main menu, then the match to the server's answer.
    bool PlayOneMatch(uint64_t seed) {
        matchSceneEntered = false;
        hub->currentMatch.experienceGained = 0;
        turnHooks.endResult.reset();
        kyx::Matchmaking::instance->random.Reseed(seed);
        hub->localPlayer.cards = kyx::test::KillCardsMatchConfig().localFactionDeck;
        hub->selectedDeck.factions = Factions::razorcorp;
        hub->currentMatch.type = TypeOfMatch::AI;
        kyx::Matchmaking::instance->JoinRoom(hub->localPlayer.cards, "ai");
        if (!Until([&] { return matchSceneEntered; })) return false;

        kyx::test::MatchConfig config = kyx::test::WholeMatchConfig();
        config.seed = seed;
        match = std::make_unique<kyx::test::MatchClient>(config);
        match->installedHub = hub;
        match->installedTurnHooks = &turnHooks;
        turnHooks.opponentReady = true;  // the computer is ready at once
        turnHooks.endOfMatch = [this](GameResults r) {
            turnHooks.endResult = r;
            link->EndGame(std::string(kyx::ResultWord(r)));
        };
        match->Build();
        match->Activate();

        // Only a safety limit for a match that hangs: the sanitizer build on a loaded machine plays
        // a match in minutes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        // The end panel's result, and the server's answer booked on the account.
        auto over = [&] { return turnHooks.endResult && hub->currentMatch.experienceGained != 0; };
        while (!over() && std::chrono::steady_clock::now() < deadline) {
            if (kyx::test::ScriptedMove move = kyx::test::NextScriptedMove(*match))
                kyx::test::MakeScriptedMove(*match, move);
            engine.RunTicks(1);
            while (!inbox.empty()) {
                std::string wire = std::move(inbox.front());
                inbox.pop_front();
                delivered.push_back(wire);
                MoveDispatcher::handleActions(wire);
            }
            // The clock is virtual: nothing is worth a sleep; the relay's answers come in between.
            net.WaitForActivity(0);
        }
        if (AIPlayerNew::instance)
            playedByComputer.insert(AIPlayerNew::instance->factionPlays.begin(),
                                    AIPlayerNew::instance->factionPlays.end());
        const bool finished = over();
        if (!finished) {
            GameManager& gm = match->game();
            std::string state = "round " + std::to_string(gm.round) + " turn " + std::to_string(gm.turn) +
                                ", waiting for server " + std::to_string(hub->IsWaitingForServer()) +
                                ", queue:";
            for (const auto& a : gm.pendingActions) state += " " + a->TypeName() + (a->inProcess ? "*" : "");
            state += ", faction cards:";
            for (const FactionCard* f : match->factions().pendingFactionCards) {
                state += " [" + f->cardID;
                for (const auto& a : f->actions) state += " " + a->TypeName();
                state += "]";
            }
            state += ", last received:";
            for (size_t i = delivered.size() > 8 ? delivered.size() - 8 : 0; i < delivered.size(); ++i)
                state += " " + delivered[i];
            ADD_FAILURE() << state;
        }
        // Back to the main menu, as the end panel leads: the match's objects go with its scene
        // while the hooks they call are still there.
        engine.LoadScene("MainMenuNew");
        engine.RunFrames(2);
        match.reset();
        return finished;
    }

    bool menuLoaded = false, matchSceneEntered = false;
    std::deque<std::string> inbox;
    std::vector<std::string> delivered;
    EndOfMatchHooks turnHooks;
    std::unique_ptr<kyx::test::MatchClient> match;
    std::set<std::string> playedByComputer;
};

TEST_F(ComputerMatchThroughServer, ComputerMatchEveryCardOfTheComputersDeckIsPlayedOverSeededMatches) {
    SignIn();
    if (HasFatalFailure()) return;
    const std::vector<std::string>& deck = kyx::Matchmaking::MachineDeck();
    const std::set<std::string> wanted(deck.begin(), deck.end());
    int matches = 0;
    for (uint64_t seed = 1; seed <= 20 && playedByComputer != wanted; ++seed) {
        ASSERT_TRUE(PlayOneMatch(seed)) << "match " << seed << " did not reach the server's answer";
        ++matches;
        EXPECT_GE(hub->currentMatch.experienceGained, 50) << "the server booked the match";
    }
    std::vector<std::string> missing;
    std::set_difference(wanted.begin(), wanted.end(), playedByComputer.begin(), playedByComputer.end(),
                        std::back_inserter(missing));
    EXPECT_TRUE(missing.empty()) << missing.size() << " cards never played in " << matches
                                 << " matches, first " << (missing.empty() ? "" : missing.front());
    EXPECT_TRUE(std::any_of(delivered.begin(), delivered.end(), [](const std::string& w) {
        return w.find("/AIMovedCardAction/") != std::string::npos;
    })) << "the computer's moves came back through the room";
}

}  // namespace
