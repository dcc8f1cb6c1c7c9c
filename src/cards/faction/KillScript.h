#pragma once
// What the kill and draw-and-kill cards share: the kill choice and the plain kill (revives,
// draws and the afterlife and deck look-ups are the frame's).

#include <functional>
#include <vector>

#include "src/cards/faction/CardScript.h"

class KillScript : public CardScript {
  protected:
    using Then = std::function<void(CommunityCard&)>;

    // A "KILL" choice over candidates; its answer kills the card in mode, after alsoDo. Empty
    // candidates offer nothing (the step is lost); false then.
    bool OfferKill(std::vector<CommunityCard*> candidates, KillMode mode = KillMode::Normal,
                   bool skippable = false, Then alsoDo = {});
    void KillNow(const CommunityCard* card, KillMode mode = KillMode::Normal);
    static std::vector<CommunityCard*> Unprotected(std::vector<int> rows);
    static int Row(const CommunityCard* card);
};
