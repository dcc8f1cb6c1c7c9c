#include "tests/integration/support/LoginScreen.h"

#include "engine/core/CredentialStore.h"
#include "src/account/DataBaseManager.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "tests/integration/support/DevServer.h"

namespace kyx {

DataBaseManager* BuildTestLoginScreen(std::shared_ptr<CredentialStore> credentials) {
    auto* screen = GameObject::Create("LoginScreen")->AddComponent<DataBaseManager>();
    screen->credentials = std::move(credentials);
    screen->canvasLogin = GameObject::Create("LoginPanel");
    screen->canvasRegister = GameObject::Create("RegisterPanel");
    screen->canvasLoading = GameObject::Create("LoadingPanel");
    screen->canvasUsername = GameObject::Create("UsernamePanel");
    for (GameObject* p : {screen->canvasRegister, screen->canvasLoading, screen->canvasUsername})
        p->SetActive(false);
    return screen;
}

NetworkManager* StartTestLink(const DevServer& server, std::shared_ptr<CredentialStore> credentials,
                              std::vector<test::RecordingSocket::Emitted>* journal) {
    auto* link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
    link->liveServerIP = link->testServerIP = link->serverIP = server.socketUrl();
    link->databaseURL = server.apiBase();
    link->credentials = std::move(credentials);
    link->socketFactory = [journal](const std::string& url) {
        return std::make_unique<test::RecordingSocket>(MakeSocketIOServerSocket(url, ServerSocketOptions{}),
                                                       journal);
    };
    link->hooks.closeLoadingScreen = [] {
        if (DataBaseManager::instance) DataBaseManager::instance->CloseLoadingScreen();
    };
    Matchmaking::Install(*link);
    return link;
}

}  // namespace kyx
