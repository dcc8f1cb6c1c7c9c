#pragma once
// The skip button: slides in while the step being resolved may be skipped, and its press drops
// that step. Not a menu of the registry: the board keeps the pointer while it shows.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {
class RectTransform;
}

enum class MenuStates { closed = 0, loading = 1, opening = 2, open = 3, closing = 4, unloading = 5 };

class SkipButton : public kyx::Component {
  public:
    static inline SkipButton* instance = nullptr;
    static constexpr float speed = 5.65f;
    static constexpr float stateChangeDiff = 5;
    static constexpr float closedX = -170;
    // One frame of a slide to goal at `speed` (the faction card panel slides so too): true once
    // within stateChangeDiff of it.
    static bool SlideTowards(kyx::Vector2& at, kyx::Vector2 goal, float deltaTime);
    // The button at the bottom left of parent, slid out.
    static SkipButton* Create(kyx::GameObject* parent);

    MenuStates state = MenuStates::closed;
    bool open = false, close = false;
    kyx::RectTransform* rect = nullptr;
    kyx::GameObject* childObj = nullptr;
    kyx::Vector2 closedPosition, openPosition;

    void OpenButton() { open = true; }
    void CloseButton() { close = true; }
    void OpenMenu();
    void CloseMenu();
    // The press: the button slides out; a skippable step of the local player's turn is dropped.
    void SkipAction();
    bool IsOpen() const { return state == MenuStates::opening || state == MenuStates::open; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
