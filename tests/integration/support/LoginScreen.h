#pragma once
// The login screen as the client's "Login" scene holds it, without its pictures: the screen's
// component with its four panels, the login panel shown.
#include <memory>

namespace kyx {

class CredentialStore;
class DataBaseManager;

DataBaseManager* BuildTestLoginScreen(std::shared_ptr<CredentialStore> credentials);

}  // namespace kyx
