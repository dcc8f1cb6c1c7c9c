#pragma once
// The board's pair of start pictures beside the turn-order window: the local player's faction
// mark and the opponent's. Hovered (with no menu open) a picture grows and comes 10 units toward
// the camera, the other one goes behind it; a click on it makes the same start choice as the
// window's buttons. Shown only while the window is open for the match's first pick.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"

namespace kyx {
class SpriteRenderer;
class WorldText;
}  // namespace kyx

class SelectTurnOrder : public kyx::Component,
                        public kyx::IPointerEnterHandler,
                        public kyx::IPointerExitHandler,
                        public kyx::IPointerClickHandler {
  public:
    static inline SelectTurnOrder* alpha = nullptr;  // the local player's picture
    static inline SelectTurnOrder* razor = nullptr;  // the opponent's picture
    // The pair on the board, hidden until shown.
    static void CreatePair();
    // Both pictures in (growing from nothing, with the clash cue) or away.
    static void ShowPair(bool shown);
    static bool PairShown();

    bool isEnemy = false;
    float initialSize = 1;
    float growth = 0.15f;
    float growthSpeed = 8;
    kyx::Vector3 smallSize{1, 1, 1}, bigSize{1, 1, 1};
    bool mouseOver = false;
    float initialZ = 0;
    kyx::SpriteRenderer* rend = nullptr;
    kyx::WorldText* nameText = nullptr;

    // The faction's colour and the player's name.
    void Colorize(int faction, const std::string& name);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerEnter(kyx::PointerEventData&) override;
    void OnPointerExit(kyx::PointerEventData&) override;
    void OnPointerClick(kyx::PointerEventData&) override;

  private:
    SelectTurnOrder* Other() const { return isEnemy ? alpha : razor; }
    bool hovered_ = false;  // the pointer is over it, menus or not
};

// Held while the primary pointer button is down (pressed with no menu open): the turn-order
// window lets the board show through meanwhile.
class HideTurnOrderPicker : public kyx::Component,
                            public kyx::IPointerDownHandler,
                            public kyx::IPointerUpHandler {
  public:
    static inline bool hidden = false;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(kyx::PointerEventData&) override;
    void OnPointerUp(kyx::PointerEventData&) override;
};

// The clash cue of the start pictures: the clash sound and a short camera shake.
class StarterPicker : public kyx::Component {
  public:
    static constexpr float kShakeTicks = 15, kShakeIntensity = 0.8f;
    static void PlayClashSound();
};

// Whether a menu over the board takes the pointer (the menus' own flag or an in-match menu).
bool AnyMenuTakesThePointer();
