#pragma once
// The menus outside a match: one base whose subclasses differ in how they appear and go (a window
// that grows vertically over a darkening blocker, a panel that slides in from an edge, a panel
// that slides down from above, a group of named submenus of which one is open), and the app-wide
// canvas of the options and friends menus.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace kyx {

class CanvasGroup;
class Image;
class RectTransform;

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
    void PressedMenuBtn(const std::string& menuName) override;
    // The options' multiplayer switch that the play section's two halves set.
    bool playingMultiplayer = false;

  private:
    void MoveToPoint(int waypoint);
    Tween move_;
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
