#pragma once
// Base of the interruption cards: round-effect cards laid face down on the table without a
// booking, offered by the interruption menu at their moment, and once activated booked into the
// list of that very moment of the current round. The owner's client leads their effect, the
// other client replays it, whichever turn the activation came in.

#include <functional>
#include <optional>
#include <string>

#include "src/cards/effects/RoundEffectCard.h"
#include "src/match/TurnControl.h"

class InterruptionRFX : public RoundEffectCard {
  public:
    using Turn = InterruptionTurn;

    // Template values (the card's settings).
    InterruptionMoment moment = InterruptionMoment::TurnStart;
    Turn turn = Turn::Self;
    // Also offered at the game end, and after the round limit it uses the game-end lists.
    bool EndOfGame = false;

    Turn ActiveTurn() const { return activeTurn_; }
    // Set on both clients at the activation; only Self or Opponent.
    void SetActiveTurn(Turn activated);

    // The pending list the activation books the card into: the moment's list of the player on
    // turn, or after the round limit a game-end list; None (logged) when the card has none.
    RoundEffectMode GetListToAddCard() const;
    // The card's "1" and "2" lists of its moment; nothing (logged) after the round limit for a
    // card that has no game-end lists.
    std::optional<RoundEffectMode> CorrectList1() const { return CorrectList('1'); }
    std::optional<RoundEffectMode> CorrectList2() const { return CorrectList('2'); }

    void ApplySettings(const std::string& settingsJson) override;

  protected:
    // Who leads: the owner's client when the card stands in its "1" list activated in the owner's
    // turn, or in its "2" list activated in the other's; everyone else replays.
    void MomentTick() override;
    // One tick of the effect on the leading client.
    virtual void DoActionsAndLeadRequests() = 0;
    // One tick of the replay: the echoed actions, the closing destroy among them.
    virtual void DoActionsOnly() { ReplayTick(); }

    // The lead branch of a card with that many stages, ended by the card's destroy: on an empty
    // list, stage(list) runs the stage its counter names, appends at most one action and answers
    // whether the counter counts down.
    void LeadStages(int stages, const std::function<bool(ListOfActions& list)>& stage) {
        LeadTick(stages, ListEnd::Destroy, stage);
    }
    // The first stage of every interruption card: face up, announced on both clients.
    void Reveal();

  private:
    std::optional<RoundEffectMode> CorrectList(char side) const;
    Turn activeTurn_ = Turn::Self;
};
