/*
 * Sets up and drives a client inside a test against the server it starts. The order matters:
 * StartServer comes before whatever asks for the server's addresses, and MakeFolder before
 * CreateHub and CreateLink, which pass on the credential store as it is at that moment. Waiting
 * goes through Until, which pumps frames on the test's own thread, so replies and handlers advance
 * while a condition is checked.
 */
#include "tests/integration/support/RealClient.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/CredentialStore.h"
#include "engine/net/SocketIO.h"
#include "engine/net/WebRequest.h"
#include "src/account/DataBaseManager.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/services/KyxAlertManager.h"

namespace kyx::test {

using Json = nlohmann::ordered_json;

void RealClient::TearDown() {
    // The link's manager is absent in a test that never built a connection, so both pointers are
    // checked.
    if (NetworkManager::instance && NetworkManager::instance->manager)
        NetworkManager::instance->manager->Close();
    engine.RemoveSystem(&net);
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

void RealClient::StartServer(DevServerOptions options) {
    server = std::make_unique<DevServer>(options);
    // A failed ASSERT returns from this function alone, so a calling test has to check
    // HasFatalFailure before it goes on.
    ASSERT_TRUE(server->Start()) << server->error();
}

void RealClient::RegisterEmptyScenes(std::initializer_list<const char*> names) {
    for (const char* scene : names) engine.RegisterScene(scene, [](Scene&) {});
}

void RealClient::MakeFolder(const std::string& prefix) {
    // Process id and test name keep tests that run in parallel out of each other's folders.
    folder = std::filesystem::temp_directory_path() /
             (prefix + "-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    credentials = std::make_shared<CredentialStore>(folder.string(), false);
}

PlayerData* RealClient::CreateHub(bool persistent) {
    GameObject* object = GameObject::Create("PlayerData");
    if (persistent) GameObject::DontDestroyOnLoad(object);
    hub = object->AddComponent<PlayerData>();
    hub->SetCredentialStore(credentials);
    return hub;
}

NetworkManager* RealClient::CreateLink(bool persistent) {
    GameObject* object = GameObject::Create("NetworkManager");
    if (persistent) GameObject::DontDestroyOnLoad(object);
    link = object->AddComponent<NetworkManager>();
    // All three addresses are set alike, so whichever one the link picks leads to the running
    // server.
    link->liveServerIP = link->testServerIP = link->serverIP = server->socketUrl();
    link->databaseURL = server->apiBase();
    link->credentials = credentials;
    // The options are read when a socket is made, so a test may still change socketOptions between
    // CreateLink and BuildConnection.
    link->socketFactory = [this](const std::string& url) {
        return std::make_unique<RecordingSocket>(MakeSocketIOServerSocket(url, socketOptions), &emitted);
    };
    // The screen is looked up at the time of the call, as it may not exist or may have been
    // replaced by a scene load.
    link->hooks.closeLoadingScreen = [] {
        if (DataBaseManager::instance) DataBaseManager::instance->CloseLoadingScreen();
    };
    return link;
}

std::string RealClient::Register(const std::string& name, const std::string& password) {
    auto r = WebRequest::PostForm(server->apiBase() + "register",
                                  {{"name", ""}, {"username", name}, {"mail", ""}, {"password", password}});
    r->Send();
    if (!Until([&] { return r->isDone(); }) || !r->succeeded()) return {};
    // With exceptions turned off, a reply that is not JSON parses to a discarded value, which is
    // no object and so ends as "".
    auto body = nlohmann::json::parse(r->text(), nullptr, false);
    return body.is_object() && body.contains("token") && body["token"].is_string()
               ? body["token"].get<std::string>()
               : std::string();
}

std::unique_ptr<SocketIO> RealClient::PlainPlayer(const std::string& name) {
    SocketIOOptions o;
    o.authToken = Register(name);
    o.reconnection = false;
    return std::make_unique<SocketIO>(server->socketUrl(), o);
}

std::vector<std::string> RealClient::StarterDeck() {
    return {"02-3-004", "02-3-002", "02-2-005", "02-2-006", "02-2-008", "02-2-009", "02-2-012",
            "02-4-001", "02-4-007", "02-4-010", "02-4-019", "02-4-022", "02-1-002", "02-1-003",
            "02-1-004", "02-1-006", "02-1-011", "02-1-015", "02-1-016", "02-1-019"};
}

void RealClient::RequestRoom(SocketIO& player, const std::string& name, const std::string& roomType) {
    std::string cards;
    // The ids are joined as "02-3-004/02-3-002/...", the slash being left out before the first.
    for (const std::string& id : StarterDeck()) cards += (cards.empty() ? "" : "/") + id;
    Json request = {{"name", name},         {"roomType", roomType}, {"avatar", "1"},
                    {"mmr", 1000},          {"cards", cards},       {"faction", "razorcorp"},
                    {"communitySkins", ""}, {"syndicateChat", ""},  {"syndicateID", 0},
                    {"syndicateTag", ""}};
    player.Emit("player requestRoom", Json::array({request}));
}

bool RealClient::Until(const std::function<bool()>& done, double wallSeconds) {
    return PumpUntil(engine, net, done, wallSeconds, longestWait);
}

bool RealClient::Settle() {
    // The flag is shared with the handler because the handler stays registered after this call
    // returns; an echo arriving after a timeout would otherwise write to a dead local.
    auto settled = std::make_shared<bool>(false);
    link->manager->On("test echo", [settled](const Json&) { *settled = true; });
    link->manager->Emit("test echo", Json::array({1}));
    return Until([&] { return *settled; });
}

std::vector<std::string> RealClient::Dialogs() {
    std::vector<std::string> out;
    // Only root objects are searched, and an alert already destroyed or closing is left out
    // although it may still be in the scene.
    for (auto& root : engine.activeScene().roots())
        if (auto* a = root->GetComponent<KyxAlert>(); a && !root->destroyed() && !a->closing())
            out.push_back(a->DescriptionShown());
    return out;
}

}  // namespace kyx::test
