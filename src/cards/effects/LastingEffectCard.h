#pragma once
// Base of the faction cards that stay in a row slot (rows 1, 2, 4, 5) and react to moves and
// draws with automatic steps that run alike on both clients and send nothing. It adds to the
// match-side base the drag onto a slot, the catalogue settings and the reaction skeleton the
// cards share. Statuses they cause are applied after every other status of a card.

#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "src/match/LastingEffectBase.h"

class CommunityCard;

class LastingEffectCard : public LastingEffectBase {
  public:
    // The settings every lasting-effect card reads: "requiresDraw", "trigger" ("commMove",
    // "commDraw"), "doCardsInRow"; a card's own keys are read by ApplyOwnSettings.
    void ApplySettings(const std::string& settingsJson) override;
    // Only while a slot is free for it.
    bool CanPlayRightNow() const override;

    // The worth of the placed card to its owner: 6 per card of the drawn colour in rows 1 to 5.
    virtual float ValueOnBoard() const;
    // The computer's value of a community card in this card's row.
    float ModifyContextValueOfCard(CommunityCard& /*card*/, float valueSoFar) override { return valueSoFar; }
    void IAPlaceCard(int /*row*/) override {}
    // The computer's placement: no message, straight to the head of the match's list, the
    // computer owning the card and its hand.
    void QueueComputerPlacement(int row);
    void ShowLastingEffectCard();

    // Every empty slot is offered (all four when anySlot), once per drag.
    void CheckPossibleRows() override;
    void DragOverBoard() override;
    void DroppedInRow() override;
    // The standard end of a reaction: idle, the row's trigger light off, out of the playing list.
    void CheckIfActionEnded() override;

  protected:
    // The card's own settings keys; a bad value is logged and the default kept.
    virtual void ApplyOwnSettings(const nlohmann::json& /*settings*/) {}
    bool offersOccupiedSlots = false;

    // One call of a reaction: when idle (and allowed), start it; then tick the head step, or end
    // the reaction (standard end) when no step is left.
    void React(bool mayStart, const std::function<void()>& start);
    // Queues a step with the row's trigger light.
    void Queue(AIActionPtr step, bool light = true);
    // Clears the queue and queues the card's own removal; the reaction ends on this call.
    void Cancel();
    // Every card of the snapshot in the drawn colour moves by movement rows; a protected or frozen
    // one cancels the whole reaction.
    void MoveMatching(const std::vector<CommunityCard*>& snapshot, int movement);
    // The own row's cards now, in the row's order (a copy).
    std::vector<CommunityCard*> OwnRowCards() const;
    int MirroredRow() const { return 6 - CurrentRow(); }
    bool MatchesDrawnColour(const CommunityCard& card) const;
    // The card carries a status from this card (the handled mark, or any other it gave).
    bool HandledBy(const CommunityCard& card) const;
    void MarkHandled(CommunityCard& card);
    // Recolours the card of the own row, updates it and records the change for a replay.
    void RecolourAndRecord(CommunityCard& card, CardColors colour);
    // The card sits on the side of the player who placed it.
    bool OnOwnersSide() const;
    bool PlacedByLocalPlayer() const;
    // The sum of worth(value) over the cards of the drawn colour in rows 1 to 5 (protected and
    // frozen ones too).
    float SumOverDrawnColour(const std::function<float(int value)>& worth) const;
    // A colour setting by name; a missing or unknown one is logged and fallback kept.
    CardColors ColourSetting(const nlohmann::json& settings, const char* key, CardColors fallback) const;
};

// A lasting-effect card of the catalogue class T in the given slot, exactly (no subclass).
template <class T>
T* SlotCardOf(FactionCard* slot) {
    if (!slot) return nullptr;
    T* card = dynamic_cast<T*>(slot);
    return card && typeid(*card) == typeid(T) ? card : nullptr;
}

// Deck preparation shared by the cards that must not draw a colour or value already claimed:
// while the top card is not allowed, it goes to the bottom, at most once round the deck; when no
// card is allowed the top card is taken as it is.
void CycleDeckWhile(const std::function<bool(const CommunityCard&)>& notAllowed);
