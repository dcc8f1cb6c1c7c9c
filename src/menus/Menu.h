#pragma once
// The menus outside a match: one base whose subclasses differ in how they appear and go (a window
// that grows vertically over a darkening blocker, a panel that slides in from an edge, a panel
// that slides down from above, a group of named submenus of which one is open), and the app-wide
// canvas of the options and friends menus.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace kyx {

class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Slider;

class Menu : public Component {
  public:
    bool open = false;

    RectTransform* RectTF();
    CanvasGroup* GetCanvasGroup() const;

    // True while the menu's object is itself active.
    virtual bool IsOpen() const;
    void Awake() override;
    virtual void Open();
    virtual void Close();
    virtual void HardClose();
    // Not interactable and no longer open; the object stays active while it animates out.
    void SoftClose();

  protected:
    RectTransform* rectTF = nullptr;
};

class GenericWindow : public Menu {
  public:
    Image* canvasBlock = nullptr;
    bool instaOpening = false;
    static constexpr float kSeconds = 0.15f;

    bool IsOpen() const override { return open; }
    void Awake() override;
    void Update() override;
    void Open() override;
    void Close() override;
    void HardClose() override;
    // Opens at once, also a window that has never been active.
    void InstaOpen();
    void ChangeCanvasBlockColor(Color color);

  private:
    Color BlockColor(float alpha) const;
    Tween scaleTween_, blockTween_;
};

class LateralPanelMenu : public Menu {
  public:
    enum class Side { Right = 0, Left = 1 };
    Side side = Side::Right;
    float animationSpeed = 8;
    bool defaultPosIsOpen = false;
    RectTransform* panelRectTf = nullptr;
    Vector2 closedRectPos, openRectPos;
    bool initialized = false;

    bool IsOpen() const override { return open; }
    void Awake() override;
    void Update() override;
    void Close() override { SoftClose(); }
    virtual void Initialize();
    void DeterminePositions();

  private:
    bool positioned_ = false;
};

class MainMenu : public Menu {
  public:
    struct NamedMenu {
        std::string name;
        Menu* menu = nullptr;
    };
    std::vector<NamedMenu> menus;
    std::string activeMenuName;
    bool openFirstOnStart = false;
    bool allowCloseSubmenus = false;

    void Start() override;
    virtual void PressedMenuBtn(const std::string& menuName);
    void CloseAllSubMenus();
};

// Hidden above its place (waypoint 1), slid down to it (waypoint 0) when opened.
class PlayMenu : public MainMenu {
  public:
    float animationSpeed = 8;
    Vector2 openPanelPos, closedPanelPos;
    float seconds = 0.25f;

    void Awake() override;
    void Open() override;
    void Close() override;
    // Also sets the options menu's multiplayer switch: "singleplayer" clears it, "multiplayer" sets it.
    void PressedMenuBtn(const std::string& menuName) override;

  private:
    void MoveToPoint(int waypoint);
    Tween move_;
};

// The app-wide options overlay: a panel of on/off options over a light blocker. It shrinks into
// place as it opens and is gone at once when closed. Each option's button flips it; its slider
// shows it, sliding to 1 or 0.
class OptionsMenu : public Menu {
  public:
    struct BoolAndControl {
        std::string name;
        bool toggle = true;
        Slider* slider = nullptr;
        Button* button = nullptr;
        // Where the option lives: read when the menu opens, told each flip (either may be empty).
        std::function<bool()> current;
        std::function<void(bool)> changed;
        void Toggle();
    };
    static inline OptionsMenu* instance = nullptr;

    RectTransform* optionsPanel = nullptr;
    Image* blockerImg = nullptr;
    std::vector<BoolAndControl> toggleOptions;
    // Debugging switches, cleared in a release build.
    bool simulateMobile = false;
    bool playingMultiplayer = false;
    float blockerMaxAlpha = 0.3f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Open() override;
    void Close() override;
    void DisableDebugOptions();
};

// A menu that destroys itself when it closes.
class StandaloneDestroyMenu : public Menu {
  public:
    void HardClose() override;
};

// The app-wide canvas holding the options and friends menus.
class PermanentMenuCanvas : public Singleton<PermanentMenuCanvas> {
  public:
    Menu* friendsMenu = nullptr;
    Menu* optionsMenu = nullptr;
    void Awake() override { SingletonAwake(); }
    void OpenOptions();
    void OpenFriends();
};

}  // namespace kyx
