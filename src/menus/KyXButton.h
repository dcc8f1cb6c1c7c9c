#pragma once
// Pointer buttons on scene objects (menu props and a few simple panels) with two switches for all
// of them: menuOpen (a menu opened through these buttons is open: only buttons inside it work)
// and canClick (cleared for good once a match scene starts loading).
#include <string>

#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/UIFactory.h"

namespace kyx {

class Button;
class MuteMusicOption;
class MuteSfxOption;

// The room a menu button keeps between its label and each of its sides.
constexpr float kLabelPadding = 12;

// A menu button whose label follows the localisation key, with the click sound.
Button* KeyButton(GameObject* parent, const std::string& name, const std::string& key,
                  const UIFactory::Placement& at, Color color = {0.24f, 0.45f, 0.78f, 1});

class KyXButton : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerExitHandler,
                  public IPointerClickHandler {
  public:
    enum class ClickAnim { none = 0, scale = 1 };
    ClickAnim clickAnim = ClickAnim::none;
    bool insideWindow = false;
    bool enabled = true;
    float minScale = 1, maxScale = 1.05f;
    bool mouseClicking = false;

    static inline bool menuOpen = false;
    static inline bool canClick = true;

    virtual void ButtonPressed() {}

    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(PointerEventData&) override { mouseClicking = true; }
    void OnPointerUp(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override { mouseClicking = releasedHere_ = false; }
    void OnPointerClick(PointerEventData&) override;

  private:
    // The release comes before its click: the click still sees the press it ends.
    bool releasedHere_ = false;
};

// Closes its panel and clears menuOpen. Outside the main menu, with updateSFX set, it brings its two
// legacy mute switches up to date when it starts, then presses itself.
class buttonClosePanel : public KyXButton {
  public:
    GameObject* menuToClose = nullptr;
    bool isMainMenu = false;
    bool updateSFX = false;
    MuteMusicOption* musicOption = nullptr;
    MuteSfxOption* sfxOption = nullptr;
    void ButtonPressed() override;
    void Start() override;
};

// Opens its panel and sets menuOpen.
class waitingList : public KyXButton {
  public:
    GameObject* menuToOpen = nullptr;
    void ButtonPressed() override;
};

// Back to the menu scene "MainMenu".
class mainMenuButtonCard : public KyXButton {
  public:
    void ButtonPressed() override;
};

// Opens the settings panel; for a button.
class OpenOptions : public Component {
  public:
    void OpenOptionsPanel();
};

}  // namespace kyx
