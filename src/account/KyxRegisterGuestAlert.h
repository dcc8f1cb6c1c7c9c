#pragma once
// The main menu's dialog that turns a guest account into a normal one with an e-mail address and
// a password, and the menu button that opens it for guests.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace kyx {

class CredentialStore;

class KyxRegisterGuestAlert : public Component {
  public:
    // The dialog's inputs (bound to its fields by the screen) and its error label.
    std::string email;
    std::string password1;
    std::string password2;
    std::string errorMessage;
    bool errorShown = false;
    std::shared_ptr<CredentialStore> credentials;

    void Register();
    void Close();
    void SetErrorMessage(const std::string& text);

  private:
    Sequence UpgradeRequest(std::string mail, std::string password);
};

class CheckGuestAccountButton : public Component {
  public:
    static inline CheckGuestAccountButton* instance = nullptr;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void OnEnable() override;
    // Opens the guest-upgrade dialog.
    KyxRegisterGuestAlert* OnClick();
    void HideButton() { gameObject().SetActive(false); }

  private:
    bool checked_ = false;
};

}  // namespace kyx
