#pragma once
// The login screen as the client's "Login" scene holds it, without its pictures: the screen's
// component with its four panels, the login panel shown.
#include <memory>
#include <vector>

#include "tests/support/RecordingSocket.h"

namespace kyx {

class CredentialStore;
class DataBaseManager;
class DevServer;
class NetworkManager;

DataBaseManager* BuildTestLoginScreen(std::shared_ptr<CredentialStore> credentials);

// The server link of a run against the stand-in server, its socket's emits kept in the journal.
NetworkManager* StartTestLink(const DevServer& server, std::shared_ptr<CredentialStore> credentials,
                              std::vector<test::RecordingSocket::Emitted>* journal);

}  // namespace kyx
