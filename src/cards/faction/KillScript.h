#pragma once
// What the kill and draw-and-kill cards share: the kill choice and the plain kill, revives and
// draws, the staging card's drag, the afterlife searches, and the look-ahead into the community
// deck (past its end there is no card).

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
    void Revive(CommunityCard* card, int row);
    void Draw(int row, const std::string& cardID = "null");
    // The top card, face up for both players, to the staging area.
    void DrawToStaging();
    // The staging card dragged to one of rows; nothing when the staging area is empty.
    void DragStagingCard(std::vector<int> rows);

    static CommunityCard* StagingCard();
    static std::vector<CommunityCard*> Unprotected(std::vector<int> rows);
    // Community deck card i from the top (0 is drawn first); none past the end of the deck.
    static CommunityCard* DeckCard(size_t i);
    static CommunityCard* RandomAfterlifeCard();
    // Strict comparisons from the bound: equal values keep the earlier card.
    static CommunityCard* LowestAfterlifeCard(int bound);
    static CommunityCard* HighestAfterlifeCard(int bound);
    static bool AfterlifeEmpty();
    static int Row(const CommunityCard* card);
};
