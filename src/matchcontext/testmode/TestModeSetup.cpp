/*
 * Creates the test mode object and fills its links with functions that reach the account, the
 * server connection and the running match. The links look up the global instances at each call
 * instead of keeping pointers, because those objects may come and go between matches. Where an
 * instance is absent they return an empty or false answer or do nothing.
 */
#include "src/matchcontext/testmode/TestModeSetup.h"

#include <string>

#include "src/matchcontext/testmode/DebugPanels.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/NetSystem.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/matchcontext/testmode/TestMode.h"

namespace kyx {

namespace {

// One round past the limit still counts as running: with a limit of 10, round 11 passes and round
// 12 does not.
bool MatchRunning() {
    Engine* engine = Engine::Current();
    GameManager* gm = GameManager::instance;
    return engine && engine->activeSceneName() == "OnlineMatch" && gm && gm->active &&
           gm->round <= gm->RoundLimit() + 1;
}

// A saved deck at random (or the given card list), then a room against the computer.
void JoinComputerMatch(RandomSource& random, const std::optional<std::vector<std::string>>& prebuilt) {
    PlayerData* hub = PlayerData::instance;
    if (!hub || !Matchmaking::instance) return;
    // A given list replaces the player's cards directly. Otherwise a saved deck is selected, and
    // with no saved deck the cards stay as they are.
    if (prebuilt) {
        hub->localPlayer.cards = *prebuilt;
    } else if (!hub->KyxDecks.empty()) {
        hub->selectDeck(random.Range(0, static_cast<int>(hub->KyxDecks.size())));
    }
    // The match type and tutorial number are set before the room is asked for, so that they are in
    // place when the match begins.
    hub->currentMatch.type = TypeOfMatch::AI;
    hub->tutorialNumber = -1;  // a computer match, never a lesson
    Matchmaking::instance->JoinRoom(hub->localPlayer.cards, "ai");
}

}  // namespace

void CreateTestMode(const TestModeOptions& options) {
    GameObject* object = GameObject::Create("TestMode");
    // Kept inactive until the options and links are filled in, and switched on as the last step,
    // so the component does not start its work with empty links.
    object->SetActive(false);
    auto* mode = object->AddComponent<TestMode>();
    mode->active = options.active;
    mode->loop = options.loop;
    mode->disableCameras = options.camerasOff;
    if (options.active && PlayerData::instance) PlayerData::instance->automatedTestMode = true;

    TestMode::Links& links = mode->links;
    links.localPlayerName = [] {
        return PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
    };
    links.actionBeingResolved = [] {
        KyXAction* current = GameManager::instance ? GameManager::instance->GetCurrentAction() : nullptr;
        // The type name serves as the action's text; an empty string tells the test mode that no
        // action is being resolved.
        return current ? current->TypeName() : std::string();
    };
    links.pendingActionsText = [] { return PendingActionsText(); };
    links.restBaseUrl = [] { return NetworkManager::instance ? NetworkManager::instance->databaseURL : ""; };
    links.secrets = [] {
        std::vector<std::string> secrets;
        // An empty token is left out, as there would be nothing in it to blank from a report.
        if (NetSystem* net = NetSystem::Current(); net && !net->sessionToken().empty())
            secrets.push_back(net->sessionToken());
        return secrets;
    };
    links.matchRunning = MatchRunning;
    links.stopMatch = [] {
        if (GameManager::instance) GameManager::instance->active = false;
    };
    links.surrender = [] {
        if (NetworkManager::instance) NetworkManager::instance->Surrender();
    };
    const uint64_t seed = RandomSource::SeedFromClock();
    // The seed is logged so that a run's deck choices can be repeated.
    if (options.active) Debug::Log("Test mode: deck choices seeded with " + std::to_string(seed));
    // The lambda owns the random stream and is mutable so that the stream advances from one match
    // to the next instead of repeating the same draw.
    links.joinComputerMatch = [random = RandomSource(seed)](const auto& prebuilt) mutable {
        JoinComputerMatch(random, prebuilt);
    };
    links.notReadyForMatch = []() -> std::string {
        PlayerData* hub = PlayerData::instance;
        if (!hub) return "no player data";
        if (!hub->localPlayer.tutorial_completed) return "the lessons are not done";
        if (!hub->hasLoadedDecks || hub->KyxDecks.empty()) return "the decks have not loaded";
        return "";
    };
    links.switchServer = [](const std::string& socketUrl) {
        NetworkManager* link = NetworkManager::instance;
        if (!link) return;
        // The old connection is closed before the address changes and a new one is built, so that
        // two are not open side by side.
        if (link->manager) link->manager->Close();
        link->serverIP = socketUrl;
        link->BuildConnection();
    };
    object->SetActive(true);
}

}  // namespace kyx
