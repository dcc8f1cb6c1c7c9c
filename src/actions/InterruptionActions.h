#pragma once
// The interruption exchange: the turn graph's request opens the interruption menu on the
// interrupter's client (and holds the other client), and the activation announces the chosen
// card, or a skip, to both clients.

#include <span>
#include <functional>
#include <optional>
#include <string>

#include "src/match/KyXAction.h"
#include "src/match/TurnControl.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> InterruptionMoveTypes();

class FactionCard;

// What the exchange needs of the interruption cards and their menu, which build on the action
// families and so cannot be named here. The interruption-card family fills it when it registers;
// an empty entry reads as "no interruption card".
struct InterruptionServices {
    // Opens the menu for the moment when the local player holds a card for it now; false when not.
    std::function<bool(InterruptionMoment moment)> openMenu;
    std::function<void()> closeMenu;
    // The step that books card into the list of its moment for the current round; none when the
    // card cannot be booked now.
    std::function<ActionPtr(FactionCard& card)> bookForMoment;
    std::function<std::optional<InterruptionMoment>(const FactionCard& card)> momentOf;
    // Marks owner's table card cardID as activated in that turn; false when owner has no
    // interruption card of that id on the table.
    std::function<bool(const std::string& owner, const std::string& cardID, InterruptionTurn turn)> activate;

    static InterruptionServices& Get() {
        static InterruptionServices services;
        return services;
    }
};

void RegisterInterruptionFactories();

class RFXInterruptionRequest : public KyXRequest {
  public:
    RFXInterruptionRequest(std::string interrupterName, InterruptionMoment moment)
        : interrupterName(std::move(interrupterName)), moment(moment) {}
    std::string interrupterName;
    InterruptionMoment moment;
    std::string TypeName() const override { return "RFXInterruptionRequest"; }

  protected:
    std::string BuildWireString() override;
};

// On the interrupter's client only: the menu is open until the player chooses, skips or lets it
// time out. Never sent.
class RFXInterruptionAction : public KyXAction {
  public:
    explicit RFXInterruptionAction(InterruptionMoment moment) : moment(moment) {}
    InterruptionMoment moment;
    FactionCard* selectedCard = nullptr;
    void CustomUpdate() override;
    // The menu's answer: the card is acted on at the next tick; none is a skip, sent at once.
    void SelectCard(FactionCard* card);
    std::string TypeName() const override { return "RFXInterruptionAction"; }

  private:
    void SendSkip();
    bool answered_ = false;
};

class ActivatedIRFXRequest : public KyXRequest {
  public:
    // card none: the interrupter let the moment pass.
    ActivatedIRFXRequest(const FactionCard* card, InterruptionTurn activatedTurn, InterruptionMoment moment);
    std::string cardID;     // "null" for a skip
    std::string ownerName;  // "null" for a skip
    InterruptionTurn activatedTurn;
    InterruptionMoment interruptionMoment;
    std::string TypeName() const override { return "ActivatedIRFXRequest"; }

  protected:
    std::string BuildWireString() override;
};

// On both clients: the chosen card learns during whose turn it was activated, which decides
// which client leads its effect.
class ActivatedIRFXAction : public KyXAction {
  public:
    ActivatedIRFXAction(std::string cardCurrentOwner, std::string cardID, InterruptionTurn activatedTurn)
        : cardCurrentOwner(std::move(cardCurrentOwner)),
          cardID(std::move(cardID)),
          activatedTurn(activatedTurn) {}
    std::string cardCurrentOwner;
    std::string cardID;
    InterruptionTurn activatedTurn;
    void CustomUpdate() override;
    std::string TypeName() const override { return "ActivatedIRFXAction"; }
};
