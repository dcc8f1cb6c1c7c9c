// What the stand-in server trusts of a client, seen through the client's own paths: correct logins
// at once from one address all go through, and the login screen after them reaches the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/net/WebRequest.h"
#include "src/account/DataBaseManager.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "tests/integration/support/LoginScreen.h"
#include "tests/integration/support/RealClient.h"

namespace kyx::testing {
namespace {

class ServerTrust : public test::RealClient {
  protected:
    // The client at its login screen, with the app-wide hub and server link.
    void StartAtTheLoginScreen() {
        longestWait = kFrameWait;
        StartServer();
        if (HasFatalFailure()) return;
        RegisterEmptyScenes({"MainMenuNew", "OnlineMatch", "EmptyScene"});
        engine.RegisterScene("Login", [this](Scene&) { screen = BuildTestLoginScreen(credentials); });
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        MakeFolder("server-trust");
        engine.LoadScene("Login");
        engine.store().SetString("Username", "");
        CreateHub(false);
        Matchmaking::Install(*CreateLink(false));
    }

    bool InMenu() { return engine.activeSceneName() == "MainMenuNew"; }

    DataBaseManager* screen = nullptr;
};

// Many players behind one address (a school, a café) log in at once with their right passwords:
// every login is answered with its account, and one more through the login screen reaches the
// menu instead of "too many failed logins".
TEST_F(ServerTrust, RightLoginsAtOnceFromOneAddressAllSignIn) {
    StartAtTheLoginScreen();
    if (HasFatalFailure()) return;
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back("Crowd" + std::to_string(i));
    for (const std::string& name : names) ASSERT_FALSE(Register(name).empty()) << name;
    ASSERT_FALSE(Register("Ann").empty());

    std::vector<std::shared_ptr<WebRequest>> logins;
    for (int round = 0; round < 5; ++round)
        for (const std::string& name : names) {
            logins.push_back(WebRequest::PostForm(server->apiBase() + "login",
                                                  {{"username", name}, {"password", "pw1234"}}));
            logins.back()->Send();
        }
    screen->SetInputFieldText("Username", "Ann");
    screen->SetInputFieldText("Password", "pw1234");
    screen->Login();
    ASSERT_TRUE(Until([&] {
        return InMenu() &&
               std::all_of(logins.begin(), logins.end(), [](const auto& r) { return r->isDone(); });
    })) << "the logins or the login screen never ended";
    for (const auto& r : logins) {
        ASSERT_EQ(r->responseCode(), 200) << r->text();
        const auto records = nlohmann::json::parse(r->text(), nullptr, false);
        EXPECT_TRUE(records.is_array() && records.size() == 1 && records[0].contains("token")) << r->text();
    }
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
}

}  // namespace
}  // namespace kyx::testing
