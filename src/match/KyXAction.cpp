/*
 * Carries a queued step from its first tick to its removal. At the first tick AssignOrigin records
 * which list holds the step, and RemoveActionFromList later uses that record to find the same list
 * again. KyXRequest and AnimatedAction build on this pair: one sends a string and waits for its
 * echo, the other counts down ticks. Both use inProcess to tell the first tick from the later
 * ones.
 */
#include "src/match/KyXAction.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"

void RemoveFromActionList(ActionList& list, const KyXAction* action) {
    auto it =
        std::find_if(list.begin(), list.end(), [action](const ActionPtr& a) { return a.get() == action; });
    if (it != list.end()) list.erase(it);
}

bool OwnWorkDue(bool& started, ActionList& own, bool (*over)(const KyXAction&)) {
    if (!started) {
        started = true;
        return false;
    }
    if (own.empty()) return true;
    ActionPtr head = own.front();  // kept alive while it leaves the list
    head->CustomUpdate();
    // This erases whatever is first, so the head must still be in the list when over accepts it.
    if (over && over(*head)) own.erase(own.begin());
    // False even if this tick emptied the list. With one inner step that leaves on its first tick,
    // tick 1 starts, tick 2 runs the step and tick 3 returns true.
    return false;
}

// Later tests override earlier ones: an active round-effect mode wins over the match queue, which
// wins over the faction card. When none applies, origin keeps the value it already had.
void KyXAction::AssignOrigin() {
    if (originAssigned) return;
    originAssigned = true;
    FactionManager* fm = FactionManager::instance;
    if (FactionCard* first = fm ? fm->FirstPending() : nullptr) {
        if (!first->actions.empty() && first->actions.front().get() == this) {
            // AnimatedAction calls this before Setup, so the counter receives processTicks as it
            // was before the budget is set.
            fm->counter = processTicks;
            origin = ActionOrigins::faction;
            originREList = RoundEffectMode::None;
        }
    }
    GameManager* gm = GameManager::instance;
    if (gm && !gm->pendingActions.empty() && gm->pendingActions.front().get() == this) {
        origin = ActionOrigins::gameManager;
        originREList = RoundEffectMode::None;
    }
    RoundEffectManager* rem = RoundEffectManager::instance;
    if (rem && rem->mode != RoundEffectMode::None) {
        origin = ActionOrigins::roundEffect;
        originREList = rem->mode;
    }
}

void KyXAction::RemoveActionFromList() {
    // Leaving its list may free this action (nothing else need hold it), so read what comes after
    // first.
    const bool closeSkipButton = skippable_;
    switch (origin) {
        case ActionOrigins::faction: {
            FactionManager* fm = FactionManager::instance;
            if (FactionCard* first = fm ? fm->FirstPending() : nullptr)
                RemoveFromActionList(first->actions, this);
            else
                kyx::Debug::LogError("KyXAction: a faction action left with no pending faction card.");
            break;
        }
        case ActionOrigins::roundEffect: {
            RoundEffectManager* rem = RoundEffectManager::instance;
            GameManager* gm = GameManager::instance;
            // The list is looked up by the mode stored at the first tick, so a later change of the
            // manager's mode does not matter.
            auto* cards = rem && gm ? rem->PendingList(originREList, gm->round) : nullptr;
            if (cards && !cards->empty()) {
                if (ActionList* list = cards->front()->ActionListFor(originREList, gm->round))
                    RemoveFromActionList(*list, this);
            } else {
                kyx::Debug::LogError("KyXAction: no pending round-effect card holds this action.");
            }
            break;
        }
        case ActionOrigins::gameManager:
            if (GameManager::instance) RemoveFromActionList(GameManager::instance->pendingActions, this);
            break;
        case ActionOrigins::localtimer:
            if (LocalTimerManager::instance) LocalTimerManager::instance->DeleteAction(this);
            break;
        // Nothing is taken from a list for these two; only the skip button is still closed below.
        case ActionOrigins::lastingEffect:
        case ActionOrigins::other:
            break;
    }
    if (closeSkipButton) MatchHooks::Get().CloseSkipButton();
}

void KyXAction::MakeSkippable() {
    skippable_ = true;
    MatchHooks::Get().OpenSkipButton();
}

void KyXRequest::CustomUpdate() {
    MatchHub* hub = MatchHub::Get();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (!ShouldSend()) {
            RemoveActionFromList();
            return;
        }
        // sent_ stays false here, so the next tick removes the request instead of waiting for an
        // echo.
        if (!hub) return;
        std::string wire = BuildWireString();
        // Registered before sending, so the echo is already expected whenever it arrives.
        ticket_ = hub->Echoes().Expect(wire);
        sent_ = true;
        hub->SendAction(wire);
        return;
    }
    // Waits for the echo of its own string; the echo (or a clean-up of the match state) ends it.
    if (!sent_ || !hub || !hub->Echoes().IsOutstanding(ticket_)) RemoveActionFromList();
}

// With a budget of 3, tick 1 sets up, ticks 2 to 4 run Step(2), Step(1) and Step(0), and the
// action leaves after the last. A budget of 0 still gets one step, Step(-1), on the second tick.
void AnimatedAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        processTicks = Setup();
        return;
    }
    processTicks -= 1;
    Step(processTicks);
    if (processTicks <= 0) RemoveActionFromList();
}
