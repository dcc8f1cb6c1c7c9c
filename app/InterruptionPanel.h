#pragma once
// The interruption menu on screen: the cards on offer with a play button each, the countdown's
// slice and seconds, and the skip button. It reads the menu's state every frame and calls the
// menu's operations; it widens open and narrows shut.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"

class FactionCard;
class InterruptionRFX;

namespace kyx {

class Button;
class Image;
class Text;

class InterruptionPanel : public Component {
  public:
    static InterruptionPanel* Create();
    // The panel is shown (also while it widens or narrows).
    bool Shown() const;
    void Update() override;

  private:
    static constexpr size_t kSlots = 5;
    void Refill(const std::vector<InterruptionRFX*>& cards);

    GameObject* box_ = nullptr;
    Text* title_ = nullptr;
    Image* slice_ = nullptr;
    Text* seconds_ = nullptr;
    Text* preview_ = nullptr;
    std::array<Button*, kSlots> slots_{};
    std::array<Text*, kSlots> slotTexts_{};
    std::vector<InterruptionRFX*> filled_;
};

}  // namespace kyx
