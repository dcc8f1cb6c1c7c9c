#pragma once
// The app-wide waiting overlay: a layer with a message that asks the player to wait while a screen
// waits on the server (deck saving, validation, guest registration).
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kyx {

class Text;

class LoadingUI : public Singleton<LoadingUI> {
  public:
    Text* textMessage = nullptr;
    GameObject* ui = nullptr;  // the overlay; shown while open

    void Awake() override;
    // The message is shown as given (already localised).
    void OpenLoadingUI(std::string_view text);
    void CloseLoadingUI();

    bool isOpen = false;
    std::string shownText;
};

}  // namespace kyx
