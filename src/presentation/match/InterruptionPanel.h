#pragma once
// The interruption menu on screen: the cards on offer as mini faces with a play button each, the
// large preview of the card pinned or hovered with its own play button, the countdown's slice
// and seconds, and the skip button. It widens open and narrows shut.
#include <string>
#include <vector>

#include "src/presentation/faces/FactionMiniList.h"

class InterruptionRFX;

class InterruptionPanel : public FactionMiniList {
  public:
    static constexpr size_t kSlots = 5;
    static InterruptionPanel* Create();

    kyx::GameObject* box = nullptr;
    kyx::Text* title = nullptr;
    kyx::Image* timerSliceImg = nullptr;
    kyx::Text* timerTxt = nullptr;
    kyx::Button* skipButton = nullptr;

    // The panel is shown (also while it widens or narrows).
    bool Shown() const;
    bool IsOpen() const override;
    void UpdateList() override;

  protected:
    void FrameUpdate() override;
    void OnShown() override;
    void OnHidden() override;

  private:
    std::vector<InterruptionRFX*> filled_;
    std::vector<std::pair<FF_MiniDesignerExtra*, int>> playSubscriptions_;
};
