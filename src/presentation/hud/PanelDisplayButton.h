#pragma once
// The match's side panel: it slides in from the left edge with the afterlife's count, and out
// again, eased each frame toward where its buttons last sent it. The count is written only when
// the afterlife's size changes.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {
class RectTransform;
class Text;
}  // namespace kyx

class PanelDisplayButton : public kyx::Component {
  public:
    static constexpr float kShownX = 138, kHiddenX = -150;
    static constexpr float kEase = 5;  // the fraction of the way each second

    // Builds "SidePanel" (hidden at the left edge) with its counter, the tab that shows it and the
    // button that hides it, under the HUD's canvas.
    static PanelDisplayButton* Create(kyx::GameObject& hud);

    kyx::RectTransform* sidePanel = nullptr;
    kyx::Text* afterlifeCount = nullptr;
    kyx::Vector3 position;

    void ShowSidePanel();
    void HideSidePanel();

    void Awake() override;
    void Update() override;

  private:
    void SendTo(float x);
};
