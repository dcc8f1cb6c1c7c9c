/*
 * Opens, closes and animates the menu windows. Closing has two halves: SoftClose stops input but
 * leaves the object active so that an animation can still run, and HardClose then deactivates it.
 * The window types differ in what happens between the halves: a tween whose completion calls
 * HardClose, a per-frame approach in Update, or nothing. MainMenu adds named submenus with at most
 * one active name, and PlayMenu builds on it with a sliding panel. OptionsMenu is a single
 * instance that survives scene changes.
 */
#include "src/menus/Menu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace kyx {

RectTransform* Menu::RectTF() {
    // Fetched on first use, so callers that come before Awake also get it.
    if (!rectTF) rectTF = RectTransform::Of(&gameObject());
    return rectTF;
}

CanvasGroup* Menu::GetCanvasGroup() const {
    return gameObject().GetComponent<CanvasGroup>();
}

bool Menu::IsOpen() const {
    return gameObject().activeSelf();
}

void Menu::Awake() {
    RectTF();
}

void Menu::Open() {
    gameObject().SetActive(true);
    if (CanvasGroup* group = GetCanvasGroup()) group->interactable = true;
    open = true;
}

void Menu::SoftClose() {
    open = false;
    if (CanvasGroup* group = GetCanvasGroup()) group->interactable = false;
}

void Menu::Close() {
    SoftClose();
    HardClose();
}

void Menu::HardClose() {
    gameObject().SetActive(false);
}

// ---- GenericWindow

Color GenericWindow::BlockColor(float alpha) const {
    // Keeps the blocker's own tint and replaces only the alpha, so fades never change its hue.
    Color c = canvasBlock ? canvasBlock->color : Color{0, 0, 0, 0};
    c.a = alpha;
    return c;
}

void GenericWindow::Awake() {
    Menu::Awake();
    if (instaOpening) return;  // cleared on the window's next frame
    transform().localScale = {1, 0, 1};
    HardClose();
}

void GenericWindow::Update() {
    instaOpening = false;
}

void GenericWindow::Open() {
    Menu::Open();
    transform().localScale = {1, 0, 1};
    // A closing tween still running would end in HardClose and hide the window that was just
    // reopened.
    scaleTween_.Kill();
    scaleTween_ = Tweens::ScaleY(&gameObject(), 1, kSeconds).SetEase(Ease::OutSine);
    if (CanvasGroup* group = GetCanvasGroup()) group->alpha = 1;
    if (canvasBlock) {
        canvasBlock->gameObject().SetActive(true);
        canvasBlock->color = BlockColor(0);
        blockTween_.Kill();
        blockTween_ = Tweens::ColorTo(canvasBlock, BlockColor(0.8f), kSeconds);
    }
}

void GenericWindow::InstaOpen() {
    // Must be set before Menu::Open: activating the object can run Awake, which would otherwise
    // flatten and hide the window again.
    instaOpening = true;
    Menu::Open();
    transform().localScale = {1, 0, 1};
    scaleTween_.Kill();
    scaleTween_ = Tweens::ScaleY(&gameObject(), 1, 0.01f).SetEase(Ease::OutSine);
    if (CanvasGroup* group = GetCanvasGroup()) group->alpha = 1;
    if (canvasBlock) {
        canvasBlock->gameObject().SetActive(true);
        blockTween_.Kill();
        canvasBlock->color = BlockColor(0.8f);
    }
}

// Input stops at once, but the object stays active until the scale tween completes. The blocker
// fades over the same time, so it is clear when the window is hidden.
void GenericWindow::Close() {
    SoftClose();
    if (canvasBlock) {
        blockTween_.Kill();
        blockTween_ = Tweens::ColorTo(canvasBlock, BlockColor(0), kSeconds);
    }
    scaleTween_.Kill();
    scaleTween_ =
        Tweens::ScaleY(&gameObject(), 0, kSeconds).SetEase(Ease::OutSine).OnComplete([this] { HardClose(); });
}

void GenericWindow::HardClose() {
    if (canvasBlock) canvasBlock->gameObject().SetActive(false);
    Menu::HardClose();
}

void GenericWindow::ChangeCanvasBlockColor(Color color) {
    if (canvasBlock) canvasBlock->color = color;
}

// ---- LateralPanelMenu

void LateralPanelMenu::Awake() {
    Menu::Awake();
    Initialize();
}

void LateralPanelMenu::Initialize() {
    // A second run would read the already shifted position as the authored one. A right-hand panel
    // 300 wide, authored open at x 0, is closed at 300; run again, it would count 300 as open and
    // 600 as closed.
    if (initialized) return;
    initialized = true;
    if (!panelRectTf) panelRectTf = RectTF();
    DeterminePositions();
}

// The authored position is one end of the slide and the other lies one panel width away, outward
// for closed and inward for open. The panel is then put at the closed end, whichever was authored.
void LateralPanelMenu::DeterminePositions() {
    const Vector2 p = panelRectTf->anchoredPosition;
    const float w = panelRectTf->size().x;
    const float outward = side == Side::Right ? w : -w;
    if (defaultPosIsOpen) {
        openRectPos = p;
        closedRectPos = {p.x + outward, p.y};
    } else {
        closedRectPos = p;
        openRectPos = {p.x - outward, p.y};
    }
    panelRectTf->anchoredPosition = closedRectPos;
}

void LateralPanelMenu::Update() {
    // Capped at 1 so that a long frame lands on the target instead of overshooting it.
    const float t = std::min(1.0f, float(Time::deltaTime()) * animationSpeed);
    const Vector2 target = IsOpen() ? openRectPos : closedRectPos;
    Vector2& p = panelRectTf->anchoredPosition;
    p = {p.x + (target.x - p.x) * t, p.y + (target.y - p.y) * t};
    if (!IsOpen() && std::hypot(p.x - closedRectPos.x, p.y - closedRectPos.y) < 0.1f) HardClose();
}

// ---- MainMenu

void MainMenu::Start() {
    // Also clears the active name, so the press below counts as a first press and not as a repeat.
    CloseAllSubMenus();
    if (openFirstOnStart && !menus.empty()) PressedMenuBtn(menus.front().name);
}

void MainMenu::PressedMenuBtn(const std::string& menuName) {
    // A repeated press closes the submenu only where that is allowed; otherwise it changes
    // nothing.
    if (menuName == activeMenuName) {
        if (allowCloseSubmenus) CloseAllSubMenus();
        return;
    }
    Menu* found = nullptr;
    for (auto& named : menus)
        if (named.name == menuName) {
            found = named.menu;
            break;
        }
    // An entry whose menu is null ends here too. The active name is still unchanged, so the
    // current submenu stays open.
    if (!found) {
#ifdef KYX_DEVELOPMENT_BUILD
        Debug::Log("Menu name does not exist: " + menuName);
#endif
        return;
    }
    activeMenuName = menuName;
    // Compares menus, not names, so a menu listed under two names is not closed just before it
    // opens.
    for (auto& named : menus)
        if (named.menu && named.menu != found) named.menu->Close();
    found->Open();
}

void MainMenu::CloseAllSubMenus() {
    for (auto& named : menus)
        if (named.menu) named.menu->Close();
    // Left set, the next press on the same name would be taken for a repeat and not open the
    // submenu.
    activeMenuName.clear();
}

// ---- PlayMenu

void PlayMenu::Awake() {
    Menu::Awake();
    RectTransform* rect = RectTF();
    // The authored position is the open one and the closed one lies a panel height above: at y 0
    // and 400 high, the panel waits at y 400. It stays active there.
    openPanelPos = rect->anchoredPosition;
    closedPanelPos = {openPanelPos.x, openPanelPos.y + rect->size().y};
    rect->anchoredPosition = closedPanelPos;
}

// Waypoint 0 is open and 1 is closed, and only arriving at 1 deactivates the panel. The old move
// is killed first so that its completion cannot hide a panel that was reopened meanwhile.
void PlayMenu::MoveToPoint(int waypoint) {
    move_.Kill();
    move_ = Tweens::MoveAnchored(RectTF(), waypoint == 0 ? openPanelPos : closedPanelPos, seconds)
                .SetEase(Ease::OutSine)
                .OnComplete([this, waypoint] {
                    if (waypoint == 1) HardClose();
                });
}

void PlayMenu::Open() {
    Menu::Open();
    MoveToPoint(0);
}

void PlayMenu::Close() {
    SoftClose();
    MoveToPoint(1);
    CloseAllSubMenus();
}

void PlayMenu::PressedMenuBtn(const std::string& menuName) {
    MainMenu::PressedMenuBtn(menuName);
    if (!OptionsMenu::instance) return;
    // Follows the name alone, so it is also set when the press was a repeat that closed the
    // submenu.
    if (menuName == "singleplayer") OptionsMenu::instance->playingMultiplayer = false;
    if (menuName == "multiplayer") OptionsMenu::instance->playingMultiplayer = true;
}

// ---- OptionsMenu

namespace {

float Approach(float from, float to, float t) {
    // With a rate of 20 and a 0.1 s frame, t is 2 and is cut to 1, which lands exactly on the
    // target.
    return from + (to - from) * std::min(t, 1.f);
}

}  // namespace

void OptionsMenu::BoolAndControl::Toggle() {
    toggle = !toggle;
    if (changed) changed(toggle);
}

void OptionsMenu::Awake() {
    // The first instance wins: a later copy destroys itself before it registers or takes any
    // setup.
    if (instance && instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Menu::Awake();
    instance = this;
    GameObject::DontDestroyOnLoad(&gameObject());
#ifndef KYX_DEVELOPMENT_BUILD
    DisableDebugOptions();
#endif
}

void OptionsMenu::OnDestroy() {
    // A rejected copy is destroyed too, and must not clear the pointer to the surviving menu.
    if (instance == this) instance = nullptr;
}

void OptionsMenu::DisableDebugOptions() {
    simulateMobile = false;
    playingMultiplayer = false;
}

void OptionsMenu::Start() {
    SoftClose();
    HardClose();
    for (size_t i = 0; i < toggleOptions.size(); ++i)
        if (Button* button = toggleOptions[i].button)
            button->onClick.AddListener([this, i] {
                if (i < toggleOptions.size()) toggleOptions[i].Toggle();
            });
}

void OptionsMenu::Open() {
    Menu::Open();
    for (BoolAndControl& option : toggleOptions) {
        // Reads the live setting on each opening, as it may have changed elsewhere. The slider is
        // set without notifying, so showing a value does not count as changing it.
        if (option.current) option.toggle = option.current();
        if (option.slider) option.slider->SetValueWithoutNotify(option.toggle ? 1.f : 0.f);
    }
    if (CanvasGroup* group = GetCanvasGroup()) group->alpha = 1;
    // Starts oversized; Update then shrinks it to 1.
    if (optionsPanel) optionsPanel->transform().localScale = {1.5f, 1.5f, 1.5f};
}

void OptionsMenu::Update() {
    const auto dt = static_cast<float>(Time::deltaTime());
    for (BoolAndControl& option : toggleOptions)
        if (option.slider)
            option.slider->SetValueWithoutNotify(
                Approach(option.slider->value(), option.toggle ? 1.f : 0.f, dt * 20));
    const float t = dt * 15;
    if (optionsPanel) {
        Vector3& scale = optionsPanel->transform().localScale;
        // After SoftClose alone the panel grows towards 5 while it fades out. Close skips this,
        // since it hides the object at once.
        const float to = open ? 1.f : 5.f;
        scale = {Approach(scale.x, to, t), Approach(scale.y, to, t), Approach(scale.z, to, t)};
    }
    if (blockerImg) {
        Color& c = blockerImg->color;
        c = {Approach(c.r, 0, t), Approach(c.g, 0, t), Approach(c.b, 0, t),
             Approach(c.a, open ? blockerMaxAlpha : 0.f, t)};
    }
    CanvasGroup* group = GetCanvasGroup();
    if (group) group->alpha = Approach(group->alpha, open ? 1.f : 0.f, t);
    // Without a canvas group there is no fade to wait for, so the menu is hidden on the first
    // frame after SoftClose.
    if (!open && (!group || group->alpha < 0.01f)) HardClose();
}

void OptionsMenu::Close() {
    if (blockerImg) blockerImg->color = {0, 0, 0, 0};
    SoftClose();
    HardClose();
}

// ---- StandaloneDestroyMenu, PermanentMenuCanvas

void StandaloneDestroyMenu::HardClose() {
    // This menu ends by being destroyed, not hidden, so pointers to it must not be used afterwards
    // and it cannot be reopened.
    GameObject::Destroy(&gameObject());
}

void PermanentMenuCanvas::OpenOptions() {
    if (optionsMenu) optionsMenu->Open();
}

void PermanentMenuCanvas::OpenFriends() {
    if (friendsMenu) friendsMenu->Open();
}

}  // namespace kyx
