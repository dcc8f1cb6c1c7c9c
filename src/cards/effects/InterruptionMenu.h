#pragma once
// The interruption menu: at an interruption moment it offers the local player the interruption
// cards laid on the table that fit the moment, with a countdown of 10.99 seconds of game time.
// A card pressed is activated; the skip, or the countdown running out, lets the moment pass. The
// panel itself is drawn by the match screen, which reads this state and calls the operations.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/match/TurnControl.h"

class FactionCard;
class InterruptionRFX;
class RFXInterruptionAction;

class InterruptionMenu : public kyx::Component {
  public:
    static inline InterruptionMenu* instance = nullptr;
    static constexpr double kCountdownSeconds = 10.99;
    static constexpr size_t kSlots = 5;  // mini-card places of the panel

    enum class State { open = 0, closed = 1 };
    State state = State::closed;
    InterruptionMoment currentMoment = InterruptionMoment::TurnStart;
    // The cards in the mini-card places, in table order.
    std::vector<InterruptionRFX*> shown;
    // The card under the large preview; none when nothing is highlighted.
    FactionCard* highlighted = nullptr;
    // The countdown: the slice's fill (1 down to 0) and the whole seconds left.
    float timerFill = 1;
    std::string timerText = "10";

    InterruptionMenu() { instance = this; }
    ~InterruptionMenu() override;

    // The interruption cards of playerName that may be activated now, in table order; turn 1 asks
    // for that player's own turn, 2 for the opponent's.
    static std::vector<InterruptionRFX*> GetList(const std::string& playerName, int turn,
                                                 InterruptionMoment moment);
    static void Show(InterruptionMoment moment);
    static void Close();
    // Lets the moment pass (the skip control, the time-out).
    void Skip();
    // Hands the choice to the waiting interruption action; none, or a card that is not an
    // interruption card, passes the moment.
    void ActivateCard(FactionCard* card);
    void OnMiniPressedPlayButton(FactionCard* card) { ActivateCard(card); }
    void OnPressedPlayButton();
    void UpdateList();
    // Open and a card highlighted: the menu holds the pointer.
    bool IsOpen() const { return state == State::open && highlighted; }
    bool CountdownRunning() const { return countdown_; }

    void LateUpdate() override;

  private:
    // The action being ticked, when it is the interruption action.
    std::shared_ptr<RFXInterruptionAction> WaitingAction() const;
    void StartCountdown();
    bool countdown_ = false;
    double countdownStart_ = 0;
    double lastElapsed_ = 0;
};
