#include "src/match/MatchSkip.h"

#include "engine/core/Log.h"

#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"

bool SkipCurrentAction() {
    MatchHooks::Get().CloseSkipButton();
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    if (!current || !current->Skippable()) return false;
    const ActionOrigins origin = current->origin;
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
    // A skipped step of a round-effect list marks that list; those lists come with the round effects.
    return true;
}
