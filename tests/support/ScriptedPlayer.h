#pragma once
// The scripted player of the whole-match tests: on its client's turn, a drag waiting for the
// player takes the first offered card to the row of its starting position, a movement takes the
// first card that can move towards the player's side all the way (or to the first row it may go
// to; a staging card always goes there), a card choice takes the first card on offer, an afterlife
// choice the first dead card, a row choice the first row on offer, a hand choice the first card it
// names that may be played now (else the first), a shown dialog is confirmed, and the
// faction-play step plays the first card of the hand that may be played now. The client of a
// round-effect card's owner answers the choices of its moment the same way, on either turn, and
// an open interruption menu as the client's interruptionAnswer says: the first card offered, the
// skip, or no answer at all (the menu's countdown runs out).
#include <memory>
#include <string>

#include "src/match/KyXAction.h"

class CardManager;
class CommunityCard;
class FactionCard;

namespace kyx::test {

class MatchClient;

struct ScriptedMove {
    ActionPtr step;  // kept alive: the move may end it
    CommunityCard* card = nullptr;
    int row = 0;
    FactionCard* play = nullptr;
    bool select = false;     // card answers a card choice: a click on it
    bool afterlife = false;  // card answers an afterlife choice
    int pickedRow = -1;      // the answer to a row choice
    std::string handPick;    // the id answering a choice from a hand
    bool confirmDialog = false;
    FactionCard* interruption = nullptr;  // pressed in the interruption menu
    bool skipInterruption = false;        // the menu's skip
    explicit operator bool() const {
        return card || play || pickedRow != -1 || !handPick.empty() || confirmDialog || interruption ||
               skipInterruption;
    }
    std::string Describe() const;
};

// What the player of client (the current client) does next; nothing on the other player's turn.
ScriptedMove NextScriptedMove(MatchClient& client);
// Makes the move as the input manager's release does (client current).
void MakeScriptedMove(MatchClient& client, const ScriptedMove& move);
// In the blink-arrow modes a drop goes where the arrow points, which the drag over a row sets: this
// points it at row (nothing in the other modes).
void AimBlinkArrow(CommunityCard& card, int row);
// Ends a drag of card with it lying over row, as the input manager's release does.
void DropOnRow(CardManager& board, CommunityCard& card, int row);

}  // namespace kyx::test
