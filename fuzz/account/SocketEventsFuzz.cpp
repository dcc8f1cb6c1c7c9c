// Socket event payloads after the codec: a frame the codec accepts as an event reaches the server
// link's handler for it, whatever its arguments; nothing may crash. Dialogs and scenes the
// handlers open are cleared between inputs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/net/SocketIOCodec.h"
#include "fuzz/FuzzSupport.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "tests/support/RecordingSocket.h"

namespace {

struct Link {
    kyx::Engine engine;
    kyx::test::RecordingSocket* socket = nullptr;
    kyx::NetworkManager* link = nullptr;
    kyx::PlayerData* hub = nullptr;

    Link() {
        kyx::fuzz::QuietLog();
        for (const char* scene : {"Login", "MainMenu", "MainMenuNew", "OnlineMatch", "EmptyScene"})
            engine.RegisterScene(scene, [](kyx::Scene&) {});
        engine.LoadScene("Login");
        auto folder =
            std::filesystem::temp_directory_path() / ("kyx-fuzz-link-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        auto credentials = std::make_shared<kyx::CredentialStore>(folder.string(), false);
        kyx::GameObject* hubObject = kyx::GameObject::Create("PlayerData");
        kyx::GameObject::DontDestroyOnLoad(hubObject);
        hub = hubObject->AddComponent<kyx::PlayerData>();
        hub->SetCredentialStore(credentials);
        hub->localPlayer.playerName = "Ann";
        hub->oponentPlayer.playerName = "Bob";
        kyx::GameObject* linkObject = kyx::GameObject::Create("NetworkManager");
        kyx::GameObject::DontDestroyOnLoad(linkObject);
        link = linkObject->AddComponent<kyx::NetworkManager>();
        link->credentials = credentials;
        link->socketFactory = [this](const std::string&) {
            auto s = std::make_unique<kyx::test::RecordingSocket>();
            socket = s.get();
            return s;
        };
        link->serverIP = "http://127.0.0.1:1/socket.io/";
        link->BuildConnection();
        kyx::Matchmaking::Install(*link);
        kyx::SocialLink::Install(*link);
        link->ConnectToServer();
        socket->Fire("connect");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Link* l = new Link();
    auto packet = kyx::DecodeSocketPacket(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!packet || packet->type != kyx::SocketPacketType::Event || !packet->data.is_array() ||
        packet->data.empty() || !packet->data[0].is_string())
        return 0;
    std::string event = packet->data[0].get<std::string>();
    kyx::ServerSocket::Json args = packet->data;
    args.erase(args.begin());
    // A friend, so the social handlers get past their friend check; friendships do not pile up.
    l->hub->friendList = {{"Bob", "3"}};
    l->socket->Fire(event, args);
    l->engine.RunFrames(1);
    l->socket->emitted.clear();
    // Back to a fresh login scene, so dialogs and loaded scenes do not pile up.
    l->engine.LoadScene("Login");
    l->engine.RunFrames(1);
    return 0;
}
