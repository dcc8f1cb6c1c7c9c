#pragma once
// One whole headless client of a social test, as the app builds it (player data, server link,
// social link, match start, login screen), logging in through its login screen against the
// stand-in server; and what its screens would show of the social events, as lines.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/net/NetSystem.h"
#include "engine/net/WebRequest.h"
#include "src/account/DataBaseManager.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/account/SocialListener.h"
#include "engine/core/Strings.h"
#include "tests/integration/support/DevServer.h"
#include "tests/integration/support/LoginScreen.h"
#include "tests/integration/support/PeerProcess.h"

namespace kyx::test {

// What the screens would show, as lines.
struct Screens : SocialListener {
    std::vector<std::string> seen;
    void AddFriendPanel(const std::string& name, bool online, int) override {
        seen.push_back(name + (online ? " listed online" : " listed offline"));
    }
    void SetFriendOnline(const std::string& name, bool online) override {
        seen.push_back(name + (online ? " online" : " offline"));
    }
    void ReceivedFriendChallenge(const std::string& name) override {
        seen.push_back("challenge from " + name);
    }
    void OpenDeckSelector() override { seen.push_back("deck selector"); }
    void SetFriendAvatar(const std::string& name, int avatar) override {
        seen.push_back(name + " avatar " + std::to_string(avatar));
    }
    bool Saw(const std::string& line) const {
        return std::find(seen.begin(), seen.end(), line) != seen.end();
    }
};

// One whole client of this process, as the app builds it, logging in through its login screen.
class Client {
  public:
    Client(const DevServer& server, const std::filesystem::path& folder) : folder_(folder) {
        engine.AddSystem(&net);
        std::filesystem::create_directories(folder_);
        credentials_ = std::make_shared<CredentialStore>(folder_.string(), false);
        for (const char* scene : {"MainMenuNew", "OnlineMatch", "EmptyScene"})
            engine.RegisterScene(scene, [](Scene&) {});
        engine.RegisterScene("Login", [this](Scene&) { screen_ = BuildTestLoginScreen(credentials_); });
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        engine.LoadScene("Login");
        engine.store().SetString("Username", "");  // no automatic login: the test presses the button

        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->SetCredentialStore(credentials_);
        link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
        link->liveServerIP = link->testServerIP = link->serverIP = server.socketUrl();
        link->databaseURL = server.apiBase();
        link->credentials = credentials_;
        link->hooks.closeLoadingScreen = [] {
            if (DataBaseManager::instance) DataBaseManager::instance->CloseLoadingScreen();
        };
        Matchmaking::Install(*link);
        social = &SocialLink::Install(*link);
        social->Listen(&screens);
    }
    ~Client() {
        if (social) social->Unlisten(&screens);
        if (link && link->manager) link->manager->Close();
        engine.RemoveSystem(&net);
        std::filesystem::remove_all(folder_);
    }

    // A new account of that name with the password LogIn uses.
    bool Register(const DevServer& server, const std::string& name) {
        auto r =
            WebRequest::PostForm(server.apiBase() + "register",
                                 {{"name", ""}, {"username", name}, {"mail", ""}, {"password", "pw1234"}});
        r->Send();
        return Until([&] { return r->isDone(); }) && r->text().find("token") != std::string::npos;
    }
    // A form POST to the REST base with this client's session (after LogIn).
    bool Post(const std::string& path, WebRequest::Fields fields) {
        auto r = WebRequest::PostForm(link->databaseURL + path, std::move(fields));
        r->Send();
        return Until([&] { return r->isDone(); }) && r->succeeded();
    }
    bool LogIn(const std::string& name) {
        screen_->SetInputFieldText("Username", name);
        screen_->SetInputFieldText("Password", "pw1234");
        screen_->Login();
        return Until([&] { return engine.activeSceneName() == "MainMenuNew"; });
    }
    bool Until(const std::function<bool()>& done, double wallSeconds = kHangSeconds) {
        return PumpUntil(engine, net, done, wallSeconds, kFrameWait);
    }
    bool InMatch() { return engine.activeSceneName() == "OnlineMatch" && !hub->communityDeck.empty(); }
    // Own deck, the opponent's deck and the community deck, each joined.
    std::string Decks() const {
        return JoinList(hub->localPlayer.cards, '/') + "|" + JoinList(hub->oponentPlayer.cards, '/') + "|" +
               JoinList(hub->communityDeck, '/');
    }

    NetSystem net;
    Engine engine;
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    SocialLink* social = nullptr;
    Screens screens;

  private:
    std::filesystem::path folder_;
    std::shared_ptr<CredentialStore> credentials_;
    DataBaseManager* screen_ = nullptr;
};

// The challenged friend's side, in its own process: once logged in and listing the challenger
// online (a challenge is taken only from a listed friend), it says "menu" to the parent, accepts
// the challenge and waits for the challenger's deck. "" when it went so, else what went wrong.
inline std::string AcceptChallengeAndAwaitTheDeck(Client& me, const std::string& name,
                                                  const std::string& challenger,
                                                  PeerProcess::Parent& parent) {
    if (!me.LogIn(name)) return name + " never reached the main menu";
    if (!me.Until([&] { return me.screens.Saw(challenger + " listed online"); }))
        return name + "'s friend list does not show " + challenger + " online";
    parent.Tell("menu");
    if (!me.Until([&] { return me.screens.Saw("challenge from " + challenger); }))
        return "no challenge reached " + name;
    me.social->AcceptFriendChallenge(challenger);
    // The challenger chose first: this side takes its data before choosing.
    if (!me.Until([&] { return me.hub->oponentPlayer.isReady; }))
        return challenger + "'s deck never reached " + name;
    return "";
}

}  // namespace kyx::test
