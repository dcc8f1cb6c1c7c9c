#pragma once
// The app-wide loading overlay.
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace kyx {

class LoadingUI : public Singleton<LoadingUI> {
  public:
    void Awake() override { SingletonAwake(); }
    void OpenLoadingUI(std::string_view text) {
        isOpen = true;
        shownText = std::string(text);
    }
    void CloseLoadingUI() { isOpen = false; }

    bool isOpen = false;
    std::string shownText;
};

}  // namespace kyx
