#pragma once
// The opening redraw: the three cards on top of the local faction deck, up to two of them marked
// to go back into the deck, a 31-second bar, and on confirming (or at the time-out) the local
// deck reordered, the exchanged cards swapped for the next ones and all three flown to the hand.
// Its countdown and animations count fixed ticks, so the frame rate does not change them; then it
// ends the redraw step and removes itself.
#include <array>

#include "engine/core/Math.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/hud/SkipButton.h"

class FactionCardDesignerCanvas;

namespace kyx {
class Button;
class Image;
}  // namespace kyx

class FactionCardRedrawer : public KyXGenericMenu {
  public:
    static inline FactionCardRedrawer* instance = nullptr;
    static constexpr float kLimitSeconds = 31;
    static constexpr int kDone = 200;  // counter value at which it ends the step
    static FactionCardRedrawer* Create(kyx::GameObject* parent);

    std::array<FactionCardDesignerCanvas*, 3> cards{};
    std::array<kyx::Image*, 3> redrawImages{};
    std::array<int, 3> redrawFrame{};  // overlay frame 0..3 of each card
    bool changeRedrawFrame = false;
    std::array<bool, 3> redraws{};
    int changeCounter = 0;
    MenuStates state = MenuStates::closed;
    bool open = false, close = false, changeCards = false;
    int loadingCounter = 0;
    std::array<kyx::Vector2, 3> cardInPos{}, cardOutPos{}, cardHandPos{};
    kyx::GameObject *confirmButton = nullptr, *pickCardsText = nullptr, *timerBar = nullptr;
    int64_t timerStart = 0;  // fixed tick when the panel opened
    bool bothPlayersLoaded = true;

    void OpenPanel();
    void ChangeStatus(int card);
    void ConfirmRedraw();
    void HidePanel();
    void ChangeCards();
    void StartTimer();
    void BuildCards();
    bool IsOpen() const override { return state == MenuStates::opening || state == MenuStates::open; }
    bool Confirmed() const { return confirmed_; }
    kyx::Vector2 CardPosition(int card) const;
    float BarScale() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void OverlayTick();
    void Exchange();
    void HandOff();
    void Place(int card, kyx::Vector2 at);
    bool confirmed_ = false;
};
