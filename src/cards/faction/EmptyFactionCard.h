#pragma once
// The placeholder pending faction card of the opponent's turn. It holds the opponent's faction
// actions that the dispatcher puts into it; while inactive the match loop serves its own queue.

#include "src/match/FactionCard.h"

class EmptyFactionCard : public FactionCard {
  public:
    bool cardFinished = false;
    bool active = false;

    bool IsEmptyFactionCard() const override { return true; }
    bool PlaceholderActive() const override { return active; }
    void SetPlaceholderActive(bool on) override { active = on; }
    // First step: highlights off; every later step ticks the head of its own actions.
    void CustomUpdate() override;

    // A placeholder object under parent (or at the scene root).
    static EmptyFactionCard* Create(kyx::GameObject* parent = nullptr);
};
