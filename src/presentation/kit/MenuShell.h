#pragma once
// The in-match menu shell: every menu over the board says whether it is open, the registry
// answers whether any is, and the dark overlay fades in while one is.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {
class Image;
}

class KyXGenericMenu : public kyx::Component {
  public:
    virtual bool IsOpen() const = 0;
};

// The options panel as a menu of the match.
class SettingsMenu : public KyXGenericMenu {
  public:
    bool IsOpen() const override;
};

class MenuManager : public kyx::Component {
  public:
    static inline MenuManager* instance = nullptr;
    std::vector<KyXGenericMenu*> menus;
    std::vector<KyXGenericMenu*> runtimeMenus;

    bool isAnyMenuOpen() const;
    void DarkenScreen();
    void ClearScreen();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

enum class FillerStates { empty = 0, loading = 1, full = 2, unloading = 3 };

class MenuDarknessSM : public kyx::Component {
  public:
    static inline MenuDarknessSM* instance = nullptr;
    static constexpr float speed = 5.65f;
    static constexpr kyx::Color empty{0, 0, 0, 0}, full{0, 0, 0, 0.85f};
    FillerStates state = FillerStates::empty;
    kyx::Image* image = nullptr;
    bool load = false, unload = false;

    void DarkenScreen();
    void ClearScreen();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
