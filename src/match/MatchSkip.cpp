#include "src/match/MatchSkip.h"

#include "engine/core/Log.h"

#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/RoundEffectManager.h"

namespace {

// The list entry of the action being resolved, so that it outlives its own removal.
ActionPtr Shared(GameManager& gm, KyXAction* current) {
    auto headOf = [current](const ActionList* list) {
        return list && !list->empty() && list->front().get() == current ? list->front() : nullptr;
    };
    if (ActionPtr head = headOf(&gm.pendingActions)) return head;
    FactionCard* first = FactionManager::instance ? FactionManager::instance->FirstPending() : nullptr;
    if (ActionPtr head = headOf(first ? &first->actions : nullptr)) return head;
    RoundEffectManager* rem = RoundEffectManager::instance;
    auto* cards = rem ? rem->PendingList(rem->mode, gm.round) : nullptr;
    return headOf(cards && !cards->empty() ? cards->front()->ActionListFor(rem->mode, gm.round) : nullptr);
}

}  // namespace

bool SkipCurrentAction() {
    MatchHooks::Get().CloseSkipButton();
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    if (!current || !current->Skippable()) return false;
    // The press comes outside any tick: nothing else keeps the step alive while it leaves.
    ActionPtr keep = Shared(*gm, current);
    const ActionOrigins origin = current->origin;
    const RoundEffectMode listOfStep = current->originREList;
    kyx::Debug::Log(current->TypeName() + ": skipped");
    current->RemoveActionFromList();
    if (CardManager* board = CardManager::instance) {
        board->DisableAllCardParticles();
        board->AlignAllCards();
    }
    CardHooks::Get().SetSelectingCardBackground(false);
    for (CommunityCard* card : gm->possiblePicks) {
        card->possibleSelect = false;
        card->SetDisplSize(DisplaySize::normal);
    }
    if (origin == ActionOrigins::faction)
        if (FactionCard* first =
                FactionManager::instance ? FactionManager::instance->FirstPending() : nullptr)
            first->skippedAction = true;
    if (origin == ActionOrigins::roundEffect)
        if (RoundEffectManager* rem = RoundEffectManager::instance) {
            auto* cards = rem->PendingList(listOfStep, gm->round);
            if (cards && !cards->empty()) cards->front()->MarkListSkipped(listOfStep, gm->round);
        }
    return true;
}
