#pragma once
// One real client against the stand-in server, set up as the through-server tests need it: the
// server with a fresh database, the engine with its network system, a temporary folder with the
// credential store, the player-data hub and the server link (its socket's emits kept in
// `emitted`). Accounts are made over REST; frames are pumped until the event a test waits for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "src/account/ServerSocket.h"
#include "tests/integration/support/DevServer.h"
#include "tests/support/RecordingSocket.h"

namespace kyx {

class CredentialStore;
class NetworkManager;
class PlayerData;
class SocketIO;

namespace test {

class RealClient : public ::testing::Test {
  protected:
    RealClient() { engine.AddSystem(&net); }
    void TearDown() override;

    // Starts the stand-in server; a fatal failure when it does not start.
    void StartServer(DevServerOptions options = {});
    // Scenes the flow under test loads without needing what they hold.
    void RegisterEmptyScenes(std::initializer_list<const char*> names);
    // This test's temporary folder (named by prefix, process and test) and its credential store.
    void MakeFolder(const std::string& prefix);
    // The app-wide hub, with the credential store; kept across scene loads when persistent.
    PlayerData* CreateHub(bool persistent = true);
    // The server link for the running server as the client's start builds it: socket and REST on
    // the stand-in server, every emit recorded in `emitted`. BuildConnection (or the login) makes
    // the socket.
    NetworkManager* CreateLink(bool persistent = true);
    ServerSocketOptions socketOptions;  // the link's socket, as the client's own by default

    // A new account made over REST; its session token, or "" when the server refused it.
    std::string Register(const std::string& name, const std::string& password = "pw1234");
    // A second player on a plain socket signed in as a new account of that name; not yet opened,
    // so the test sets its handlers first.
    std::unique_ptr<SocketIO> PlainPlayer(const std::string& name);
    // The Razorcorp starter deck, which every new account past the lessons owns: the one deck the
    // server takes into a room between two people.
    static std::vector<std::string> StarterDeck();
    // The room request a client sends, for a plain player with the starter deck.
    static void RequestRoom(SocketIO& player, const std::string& name,
                            const std::string& roomType = "casual");

    // Frames on the virtual clock until done holds or wallSeconds of real time pass (a bound that
    // only ends a hang), each frame waiting up to longestWait for network arrivals.
    bool Until(const std::function<bool()>& done, double wallSeconds = kHangSeconds);
    double longestWait = 0.5;
    // Waits until the server has echoed the link's next event, so it has handled all sent before.
    bool Settle();
    // The texts of the dialogs shown in the active scene.
    std::vector<std::string> Dialogs();

    NetSystem net;
    Engine engine;
    std::unique_ptr<DevServer> server;
    std::filesystem::path folder;
    std::shared_ptr<CredentialStore> credentials;
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    std::vector<RecordingSocket::Emitted> emitted;
};

}  // namespace test
}  // namespace kyx
