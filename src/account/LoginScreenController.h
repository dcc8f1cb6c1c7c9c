#pragma once
// What the player data needs of the login screen for the automatic login at start-up. The login
// screen's controller implements it.
#include <string_view>

#include "engine/core/Object.h"

namespace kyx {

class LoginScreenController : public Component {
  public:
    // Puts text into one of the screen's input fields ("Username", "Password").
    virtual void SetInputFieldText(std::string_view field, std::string_view text) = 0;
    virtual void Login() = 0;
    virtual void GuestLogin() = 0;
    // The next login is tried again, after growing waits, for as long as the server gives no
    // answer; any answer ends it as at any login.
    virtual void KeepTryingUntilAnswered() {}
};

}  // namespace kyx
