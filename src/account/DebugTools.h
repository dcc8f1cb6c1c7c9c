#pragma once
// The developer tools of development builds: the hidden switch that turns debug mode on and
// opens the server-address panel, objects shown only to test accounts in debug mode, and the
// fast login of the login screen. A release build refuses every one of them.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace kyx {

class InputField;
class LoginScreenController;

// Five presses or more: debug mode on, and each press opens another debug panel.
class DebugModeEnabler : public Component {
  public:
    int timePressed = 0;
    void PressButton();
};

// Hides its object unless debug mode is on and the player is a test-object account.
class DebugObject : public Component {
  public:
    void Start() override;
};

// The panel for the socket address and the REST base URL.
class AlertDebugMode : public Component {
  public:
    InputField* serverIP = nullptr;
    InputField* databaseURL = nullptr;

    static AlertDebugMode* Create(GameObject* object);
    // host[:port]: the socket address becomes http (loopback) or https (any other host) + text +
    // "/socket.io/", and the link reconnects.
    bool SetServerIP(const std::string& text);
    // The REST base URL; plain http only to loopback.
    bool SetDatabaseURL(const std::string& text);
};

struct DebugAccount {
    std::string username, password;
};

// The three fast-login accounts (keys J, 1, 2) from an owner-only JSON file
// {"J": {"username": ..., "password": ...}, "1": ..., "2": ...}; none when the file is absent,
// unreadable or readable by others.
std::array<std::optional<DebugAccount>, 3> LoadDebugAccounts(const std::string& file);
std::string DebugAccountsFile();  // debug-accounts.json in the config folder

// Left Shift + J, 1 or 2 on the login screen: that account's name and password, and the login.
class NetworkDebugger : public Component {
  public:
    LoginScreenController* dbManager = nullptr;
    bool canDoFastLogin = true;
    std::array<std::optional<DebugAccount>, 3> accounts;
    void Update() override;
};

// The login screen's tools in a development build: the hidden switch (an unmarked corner) and
// the fast login.
void AddLoginDebugTools(GameObject* canvasRoot, LoginScreenController* screen);

}  // namespace kyx
