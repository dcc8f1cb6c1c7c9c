/*
 * Polls the registered menus each frame and fades a dark overlay in or out to match. MenuManager
 * turns the answer into DarkenScreen or ClearScreen calls, which leave a request flag on
 * MenuDarknessSM; that object's Update acts on the flags and walks empty, loading, full, unloading
 * and back to empty. The two find each other through their static instances, and each copes with
 * the other being absent.
 */
#include "src/presentation/kit/MenuShell.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "src/services/settings/SettingsPanel.h"

// No settings panel counts as closed.
bool SettingsMenu::IsOpen() const {
    return kyx::SettingsPanel::instance && kyx::SettingsPanel::instance->isOpen;
}

// ---- MenuManager

void MenuManager::Awake() {
    instance = this;
}

void MenuManager::Start() {
    // The registry is built once: the scene's menus, then the options panel.
    runtimeMenus = menus;
    if (auto* settings = gameObject().GetComponent<SettingsMenu>())
        runtimeMenus.push_back(settings);
    else
        runtimeMenus.push_back(gameObject().AddComponent<SettingsMenu>());
}

void MenuManager::OnDestroy() {
    // A newer manager may have taken over instance, and it must stay registered.
    if (instance == this) instance = nullptr;
}

bool MenuManager::isAnyMenuOpen() const {
    bool open = false;
    for (const KyXGenericMenu* menu : runtimeMenus)
        if (menu && menu->IsOpen()) open = true;  // every menu is asked
    return open;
}

void MenuManager::DarkenScreen() {
    if (MenuDarknessSM::instance) MenuDarknessSM::instance->DarkenScreen();
}

void MenuManager::ClearScreen() {
    if (!isAnyMenuOpen() && MenuDarknessSM::instance) MenuDarknessSM::instance->ClearScreen();
}

void MenuManager::Update() {
    if (isAnyMenuOpen())
        DarkenScreen();
    else
        ClearScreen();
}

// ---- MenuDarknessSM

void MenuDarknessSM::Awake() {
    instance = this;
    image = gameObject().GetComponent<kyx::Image>();
}

void MenuDarknessSM::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MenuDarknessSM::DarkenScreen() {
    // During unloading the request is kept: the fade-out runs to empty first, then loading starts.
    if (state != FillerStates::empty && state != FillerStates::unloading) return;
    load = true;
    if (image) image->SetEnabled(true);
}

void MenuDarknessSM::ClearScreen() {
    if (state != FillerStates::loading && state != FillerStates::full) return;
    unload = true;
}

void MenuDarknessSM::Update() {
    if (!image) return;
    // Capped at 1, so a frame longer than about 0.177 s (1 / 5.65) lands on the target instead of
    // passing it.
    const float t = std::clamp(speed * static_cast<float>(kyx::Time::deltaTime()), 0.f, 1.f);
    switch (state) {
        case FillerStates::empty:
            image->color = empty;
            image->raycastTarget = false;
            if (load) {
                load = false;
                state = FillerStates::loading;
            } else {
                image->SetEnabled(false);
            }
            break;
        case FillerStates::loading:
            image->color = kyx::Color::Lerp(image->color, full, t);
            image->raycastTarget = true;
            image->SetEnabled(true);
            if (0.5f - image->color.a < 0.03f) state = FillerStates::full;
            break;
        case FillerStates::full:
            image->color = full;
            image->SetEnabled(true);
            // unload may date from a moment during loading when no menu was open, so the menus are
            // asked again here.
            if (unload && !(MenuManager::instance && MenuManager::instance->isAnyMenuOpen())) {
                unload = false;
                state = FillerStates::unloading;
            }
            break;
        case FillerStates::unloading:
            image->SetEnabled(true);
            // Each step takes a share of what is left: at 60 frames a second t is about 0.094, and
            // alpha falls from 0.85 to under 0.03 in 34 frames. raycastTarget stays true until
            // empty.
            image->color = kyx::Color::Lerp(image->color, empty, t);
            if (image->color.a < 0.03f) state = FillerStates::empty;
            break;
    }
}
