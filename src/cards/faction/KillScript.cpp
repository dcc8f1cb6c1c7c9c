/*
 * Turns a card, picked by the player or handed in directly, into an appended CardKillRequest; both
 * paths meet in KillNow.
 */
#include "src/cards/faction/KillScript.h"

#include "src/actions/KillReviveActions.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"

bool KillScript::OfferKill(std::vector<CommunityCard*> candidates, KillMode mode, bool skippable,
                           Then alsoDo) {
    if (candidates.empty()) return false;
    // The handler captures this, so the script must still exist when the answer arrives.
    PickCard(std::move(candidates), "KILL", skippable,
             [this, mode, alsoDo = std::move(alsoDo)](CommunityCard& card) {
                 // Runs first, so alsoDo sees the card before its kill request is appended.
                 if (alsoDo) alsoDo(card);
                 KillNow(&card, mode);
             });
    return true;
}

void KillScript::KillNow(const CommunityCard* card, KillMode mode) {
    // A null card appends nothing; the request carries the card's ID, not its pointer.
    if (card) Append(std::make_shared<CardKillRequest>(card->cardID, mode));
}

std::vector<CommunityCard*> KillScript::Unprotected(std::vector<int> rows) {
    return Candidates(CardFilter().InRows(std::move(rows)).Unprotected());
}

int KillScript::Row(const CommunityCard* card) {
    return RowOf(card);
}
