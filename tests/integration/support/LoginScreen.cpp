/*
 * Assembles a login screen from bare game objects: one carries the login component, which receives
 * the credential store and four panels, and the register, loading and username panels are then
 * hidden so that the login panel alone keeps its initial state.
 */
#include "tests/integration/support/LoginScreen.h"

#include "engine/core/CredentialStore.h"
#include "src/account/DataBaseManager.h"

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

}  // namespace kyx
