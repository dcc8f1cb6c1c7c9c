#pragma once
// What the match screen puts beside the HUD to explain itself: the side panel with the
// afterlife's count, the result shown over the board from the match's end until the end panel
// comes, the mouse-over tooltips of the pile counters and of the side panel's tab, and a game tip
// that slides in from the side as the first round begins (not in a lesson or a replay).
#include "engine/core/Object.h"

namespace kyx {
class CanvasGroup;
}  // namespace kyx

class UIManager;

class MatchGuides : public kyx::Component {
  public:
    // The tip's wait after the first round begins and its time on screen, in seconds.
    static constexpr float kTipDelay = 1, kTipSeconds = 8;
    static constexpr int kTips = 6;  // "tip_txt1" .. "tip_txt6"

    // Builds them on the HUD once the match engine and the card viewers exist.
    static MatchGuides* Create(UIManager& hud);

    kyx::CanvasGroup* endReason = nullptr;
    bool tipShown = false;

    void Update() override;

  private:
    void ShowTip();
};
