#include "src/cards/faction/KillScript.h"

#include "src/actions/KillReviveActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"

namespace {

CardManager* Board() {
    return CardManager::instance;
}

}  // namespace

bool KillScript::OfferKill(std::vector<CommunityCard*> candidates, KillMode mode, bool skippable,
                           Then alsoDo) {
    if (candidates.empty()) return false;
    PickCard(std::move(candidates), "KILL", skippable,
             [this, mode, alsoDo = std::move(alsoDo)](CommunityCard& card) {
                 if (alsoDo) alsoDo(card);
                 KillNow(&card, mode);
             });
    return true;
}

void KillScript::KillNow(const CommunityCard* card, KillMode mode) {
    if (card) Append(std::make_shared<CardKillRequest>(card->cardID, mode));
}

void KillScript::Revive(CommunityCard* card, int row) {
    if (card) Append(std::make_shared<CardReviveRequest>(card, row));
}

void KillScript::Draw(int row, const std::string& cardID) {
    Append(std::make_shared<CommDrawRequestAction>(row, cardID));
}

void KillScript::DrawToStaging() {
    Append(std::make_shared<CommDrawRequestAction>(true, true, "null"));
}

void KillScript::DragStagingCard(std::vector<int> rows) {
    if (CommunityCard* card = StagingCard()) DragToRows({card}, std::move(rows), false);
}

CommunityCard* KillScript::StagingCard() {
    CardManager* board = Board();
    return board && !board->plateauCards.empty() ? board->plateauCards.front() : nullptr;
}

std::vector<CommunityCard*> KillScript::Unprotected(std::vector<int> rows) {
    return Candidates(CardFilter().InRows(std::move(rows)).Unprotected());
}

CommunityCard* KillScript::DeckCard(size_t i) {
    CardManager* board = Board();
    return board && i < board->deckCards.size() ? board->deckCards[i] : nullptr;
}

bool KillScript::AfterlifeEmpty() {
    return !Board() || Board()->afterlifeCards.empty();
}

CommunityCard* KillScript::RandomAfterlifeCard() {
    if (AfterlifeEmpty()) return nullptr;
    const auto& dead = Board()->afterlifeCards;
    GameManager* gm = GameManager::instance;
    int i = gm ? gm->random.Range(0, static_cast<int>(dead.size())) : 0;
    return dead[static_cast<size_t>(i)];
}

CommunityCard* KillScript::LowestAfterlifeCard(int bound) {
    if (AfterlifeEmpty()) return nullptr;
    CommunityCard* best = Board()->afterlifeCards.front();
    for (CommunityCard* card : Board()->afterlifeCards)
        if (card->properties.value < bound) {
            best = card;
            bound = card->properties.value;
        }
    return best;
}

CommunityCard* KillScript::HighestAfterlifeCard(int bound) {
    if (AfterlifeEmpty()) return nullptr;
    CommunityCard* best = Board()->afterlifeCards.front();
    for (CommunityCard* card : Board()->afterlifeCards)
        if (card->properties.value > bound) {
            best = card;
            bound = card->properties.value;
        }
    return best;
}

int KillScript::Row(const CommunityCard* card) {
    return card && Board() ? Board()->FindCurrentPosition(card) : -1;
}
