#pragma once
// The turn-order window of the round leader (and of the end rounds' chooser): both players'
// faction marks and names, a shrinking bar and one button per player. The bar and the time-out
// run on the waiting step's own fixed ticks, so there is one clock: 31 seconds after it opened
// the opponent is chosen (the step's own 1850-tick draw remains for a match without the window).
// For the match's first pick the board's start pictures show beside it; while the pointer is held
// down the window lets the board show through.
#include <memory>
#include <string>

#include "src/presentation/kit/MenuShell.h"

namespace kyx {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace kyx

class KyXAction;

class TurnOrderPicker : public KyXGenericMenu {
  public:
    static inline TurnOrderPicker* instance = nullptr;
    static constexpr float kLimitSeconds = 31;
    static constexpr float kSeeThrough = 0.15f;  // the window's opacity while the pointer is held
    static TurnOrderPicker* Create(kyx::GameObject* parent);

    bool isOpen = false;
    kyx::Image *iconImage1 = nullptr, *iconImage2 = nullptr;
    kyx::Text *p1NameText = nullptr, *p2NameText = nullptr;
    kyx::Button *button1 = nullptr, *button2 = nullptr;
    kyx::GameObject* timerBar = nullptr;
    kyx::GameObject* window = nullptr;

    void OpenWindow();
    void PickSelf();
    void PickOpponent();
    void CloseWindow();
    void HardClose();
    void Colorize(int opponentFaction);
    bool IsOpen() const override { return isOpen; }
    float BarScale() const;
    // The bar's share for seconds since opening: full for the first second, empty at 31.
    static float BarAt(float secondsOpen);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Pick(bool opponentStarts);
    // The start-of-match pick step it was opened for: a pick made without its buttons (the step's
    // own draw, a board picture) closes it too.
    std::weak_ptr<KyXAction> openedFor_;
    bool openedForPick_ = false;
    kyx::CanvasGroup* group_ = nullptr;
};
