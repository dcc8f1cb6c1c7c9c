/*
 * Decides which lasting effect answers a drawn community card when several are on the board. An
 * Architect compares values with its cardDrown and an Inventor compares colours; each searches the
 * slots for the other class before acting, so a card that both match is killed and not also moved.
 * The answer is queued as an automatic step. Placement first cycles the deck past claims already
 * held, and the remaining methods rate the cards and place one for the computer player.
 */
#include "src/cards/effects/DrawTriggeredCards.h"

#include <algorithm>
#include <set>

#include "src/cards/effects/AutomaticSteps.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/GameManager.h"

namespace {

CommunityCard* DrawnCard(const std::string& id) {
    return CardManager::instance ? CardManager::instance->GetCommunityCardFromID(id) : nullptr;
}

// The other placed cards of exactly class T that hold a drawn card.
template <class T>
std::vector<T*> OthersWithDrawnCard(const LastingEffectCard* self) {
    std::vector<T*> found;
    // A card without a drawn card holds no claim and is left out, so callers may read cardDrown of
    // each result without a null check.
    for (int row : LastingEffectBase::kSlotRows)
        if (T* card = SlotCardOf<T>(LastingEffectBase::SlotOfRow(row));
            card && card != self && card->cardDrown)
            found.push_back(card);
    return found;
}

// From the neutral row into the card's row.
int MovementInto(int row) {
    // The neutral row is 3, so row 5 gives 2 and row 1 gives -2.
    return row - 3;
}

int Round() {
    return GameManager::instance ? GameManager::instance->round : 0;
}

float ClaimValueOnBoard() {
    GameManager* gm = GameManager::instance;
    const int limit = gm ? gm->RoundLimit() : 8;
    const float r = static_cast<float>(Round() - (limit != 0 ? 1 / limit : 0));
    return 40 * std::clamp(1 - r, 0.f, 1.f);
}

}  // namespace

// ---- Architect

void Architect::PreActivateActions(int) {
    std::set<int> claimed;
    for (Architect* other : OthersWithDrawnCard<Architect>(this))
        claimed.insert(other->cardDrown->properties.value);
    // With 4 and 7 claimed, a top card worth 4, 7, 1 or 10 is passed over, while a 5 stays on top
    // to be claimed.
    CycleDeckWhile([&claimed](const CommunityCard& top) {
        const int v = top.properties.value;
        return v < 2 || v > 9 || claimed.count(v) > 0;
    });
}

void Architect::RowEffectDraw(const std::string& drawnCardID) {
    React(cardDrown != nullptr, [this, &drawnCardID] {
        CommunityCard* drawn = DrawnCard(drawnCardID);
        if (!drawn || drawn->properties.value != cardDrown->properties.value) return;
        const int row = CurrentRow();
        // This test and the one in Inventor::RowEffectDraw are two halves of one rule: on a shared
        // match this side kills and the other returns. Changing only one of them could leave the
        // card both killed and moved, or answered by neither.
        for (Inventor* inventor : OthersWithDrawnCard<Inventor>(this))
            if (inventor->colorDrown == drawn->properties.cardColor) {
                Queue(std::make_shared<AICardKill>(drawn, row));
                inventorRowPlayingParticles = inventor->CurrentRow();
                CardHooks::Get().ShowRowTriggerParticles(inventorRowPlayingParticles);
                return;
            }
        Queue(std::make_shared<AICommMove>(drawn, 0, MovementInto(row), row));
    });
}

void Architect::CheckIfActionEnded() {
    LastingEffectCard::CheckIfActionEnded();
    // The value -1 means that no row is playing particles, so a reaction that only moved a card
    // stops nothing, and a second call does not stop the same row again.
    if (inventorRowPlayingParticles != -1)
        CardHooks::Get().StopRowTriggerParticles(inventorRowPlayingParticles);
    inventorRowPlayingParticles = -1;
}

float Architect::ValueOnBoard() const {
    return ClaimValueOnBoard();
}

float Architect::AIValue() const {
    const int r = Round();
    // A free row 5 rates highest, then a free row 4: in round 3 they give 18 and 15. With both
    // taken the result is -185, far below either.
    if (!SlotOfRow(5)) return static_cast<float>(30 - 4 * r);
    if (!SlotOfRow(4)) return static_cast<float>(27 - 4 * r);
    return static_cast<float>(-173 - 4 * r);
}

// ---- Inventor

void Inventor::PreActivateActions(int) {
    std::set<CardColors> claimed;
    for (Inventor* other : OthersWithDrawnCard<Inventor>(this)) claimed.insert(other->colorDrown);
    CycleDeckWhile(
        [&claimed](const CommunityCard& top) { return claimed.count(top.properties.cardColor) > 0; });
}

void Inventor::RowEffectDraw(const std::string& drawnCardID) {
    React(cardDrown != nullptr, [this, &drawnCardID] {
        CommunityCard* drawn = DrawnCard(drawnCardID);
        if (!drawn || drawn->properties.cardColor != colorDrown) return;
        for (Architect* architect : OthersWithDrawnCard<Architect>(this))
            if (architect->cardDrown->properties.value == drawn->properties.value)
                return;  // the Architect kills it
        Queue(std::make_shared<AICommMove>(drawn, 0, MovementInto(CurrentRow()), CurrentRow()));
    });
}

float Inventor::ValueOnBoard() const {
    return ClaimValueOnBoard();
}

float Inventor::AIValue() const {
    const int r = Round();
    // The division is a whole-number one: round 3 gives 40 / 3 = 13, less 6, so 7. Round 0 skips
    // the division and gives 0.
    return static_cast<float>((r != 0 ? 40 / r : 0) - 2 * r);
}

void Inventor::IAPlaceCard(int) {
    // The row passed in is ignored. Row 5 is tried before row 4, and with both filled nothing is
    // queued.
    if (!SlotOfRow(5))
        QueueComputerPlacement(5);
    else if (!SlotOfRow(4))
        QueueComputerPlacement(4);
}

void RegisterDrawTriggeredCards() {
    FactionCardScripts::Register<Architect>("Architect");
    FactionCardScripts::Register<Inventor>("Inventor");
}
