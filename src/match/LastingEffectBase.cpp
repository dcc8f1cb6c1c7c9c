/*
 * Keeps the shared bookkeeping of lasting-effect cards: the slot a card lies in, the rows open to
 * it, and the placed cards that answer a trigger. A slot number indexes rowEffectsCards,
 * rowAvailable and kSlotRows alike, so the three must keep the same order. A check first calls
 * CollectPlaying to fill the manager's playing list, and PlayingHead then reads its front.
 */
#include "src/match/LastingEffectBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"

bool TickHeadStep(AIActionList& steps) {
    if (steps.empty()) return false;
    AIActionPtr head = steps.front();  // kept alive while it leaves the list
    head->CustomUpdate();
    // Runs even when CustomUpdate has just taken the step off the list.
    head->CustomFixedUpdate();
    return true;
}

void RemoveStep(AIActionList& steps, const AIAction* step) {
    auto it =
        std::find_if(steps.begin(), steps.end(), [step](const AIActionPtr& s) { return s.get() == step; });
    if (it != steps.end()) steps.erase(it);
}

int LastingEffectBase::ConvertRowNumberToIndex(int row) {
    const int slot = BoardRows::SlotOf(row);
    if (slot < 0) kyx::Debug::LogError("INVALID ROW NUMBER: " + std::to_string(row));
    return slot;
}

// An unsuitable row gives null without the error that ConvertRowNumberToIndex logs.
FactionCard* LastingEffectBase::SlotOfRow(int row) {
    FactionManager* fm = FactionManager::instance;
    const int slot = BoardRows::SlotOf(row);
    return fm && slot >= 0 ? fm->rowEffectsCards[static_cast<size_t>(slot)] : nullptr;
}

int LastingEffectBase::CurrentRow() const {
    FactionManager* fm = FactionManager::instance;
    if (!fm) return -1;
    for (size_t slot = 0; slot < kSlotRows.size(); ++slot)
        if (fm->rowEffectsCards[slot] == this) return kSlotRows[slot];
    return -1;
}

void LastingEffectBase::CustomStart() {
    place = Place::row;
    rowAvailable = {};
}

// CheckPossibleRows only has to set flags; clearing old ones is CustomStart's part. Flags set for
// slots 1 and 3 give rows 2 and 5.
std::vector<int> LastingEffectBase::GetPossibleRows() {
    CheckPossibleRows();
    std::vector<int> rows;
    for (size_t slot = 0; slot < kSlotRows.size(); ++slot)
        if (rowAvailable[slot]) rows.push_back(kSlotRows[slot]);
    return rows;
}

void LastingEffectBase::TakeDrawnCard(CommunityCard* drawn) {
    if (!drawn) return;
    colorDrown = drawn->properties.cardColor;
    cardDrown = drawn;
    drawn->factionRelated = this;
    drawn->isInRow = true;
    // Comes last so that the reaction finds the colour and both card links in place.
    RowEffectMove();
}

void LastingEffectBase::CollectPlaying(Trigger trigger) {
    FactionManager* fm = FactionManager::instance;
    if (!fm) return;
    fm->rowEffectsPlaying.clear();
    for (FactionCard* card : fm->rowEffects)
        if (LastingEffectBase* lasting = card->AsLastingEffect(); lasting && lasting->trigger == trigger) {
            fm->rowEffectsPlaying.push_back(card);
            // Raised only when a card matches; with no match the flag keeps its earlier value.
            fm->playingRowEffects = true;
        }
}

LastingEffectBase* LastingEffectBase::PlayingHead() {
    FactionManager* fm = FactionManager::instance;
    return fm && !fm->rowEffectsPlaying.empty() ? fm->rowEffectsPlaying.front()->AsLastingEffect() : nullptr;
}
