/*
 * Drives one interruption card through its life on two clients by queueing requests on the host
 * and running the match until a condition holds. Lay, Offer and PressFirst bring the card into its
 * moment's list, and Enter then switches both clients to that list. From there MomentOffered finds
 * the choice waiting at the head of the host's actions, Answer gives one and waits for it to be
 * taken, and MomentEnds waits for both clients to leave the moment. Waits are bounded, and most
 * steps end by checking that the clients agree.
 */
#include "tests/cards/effects/InterruptionScenario.h"

#include "src/actions/InterruptionActions.h"
#include "src/actions/RoundEffectActions.h"
#include "src/actions/SelectionActions.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/cards/effects/InterruptionRFX.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/matchcontext/MatchContext.h"

namespace kyx::test {

namespace {

FactionCardData InterruptionCard(const std::string& className, const std::string& settings) {
    FactionCardData card = kyx::test::ScriptedCard(className);
    card.kind = FactionCardKind::interruption;
    card.settings = settings;
    return card;
}

InterruptionMenu& MenuOf(MatchClient& client) {
    return *client.context->interruptionMenu;
}

bool MenuOpen(MatchClient& client) {
    return MenuOf(client).state == InterruptionMenu::State::open;
}

}  // namespace

InterruptionScenario::InterruptionScenario(const std::string& className, const std::string& board,
                                           const std::string& settings)
    : scenario(kyx::test::ScenarioOf(InterruptionCard(className, settings), board)) {}

void InterruptionScenario::Lay() {
    s().Play(kScriptedCardID);
    s().Ends();
}

Names InterruptionScenario::Offer(MatchClient& interrupter, InterruptionMoment moment) {
    // The request is queued on the host whichever client is to be asked.
    s().match.Queue(host(), std::make_shared<RFXInterruptionRequest>(interrupter.name(), moment));
    auto reached = [&] {
        const ActionList& list = interrupter.game().pendingActions;
        // The host can be idle while the interrupter holds the question but has not opened its
        // menu yet. Without this check that gap would be taken for no offer.
        const bool asked = !list.empty() && dynamic_cast<RFXInterruptionAction*>(list.front().get());
        return MenuOpen(interrupter) ||
               (host().game().pendingActions.empty() && !asked && s().match.AtRest());
    };
    if (!s().match.RunUntil(reached, 400)) ADD_FAILURE() << "the interruption exchange does not settle";
    Names names;
    if (MenuOpen(interrupter))
        for (const InterruptionRFX* card : MenuOf(interrupter).shown) names.push_back(card->cardName);
    return names;
}

void InterruptionScenario::PressFirst(MatchClient& interrupter) {
    InterruptionMenu& menu = MenuOf(interrupter);
    // Calling front on an empty list is undefined, so a menu without cards is reported as a test
    // failure instead.
    if (menu.shown.empty()) {
        ADD_FAILURE() << interrupter.name() << "'s menu offers nothing to press";
        return;
    }
    s().match.With(interrupter, [&] { menu.OnMiniPressedPlayButton(menu.shown.front()); });
    // The choice is acted on at the action's next tick, which closes the menu.
    s().match.RunUntil([&] { return !MenuOpen(interrupter); }, 50);
    s().Agree("after the interruption card was pressed");
}

void InterruptionScenario::Activate(InterruptionMoment moment) {
    Lay();
    // The cast to void lets the failure be reported and the function left in one statement;
    // nothing is pressed then.
    if (Offer(host(), moment).empty()) return void(ADD_FAILURE() << "the card is not offered");
    PressFirst(host());
}

void InterruptionScenario::Enter(RoundEffectMode mode) {
    s().match.Queue(host(), std::make_shared<ChangeRoundEffectModeRequest>(mode));
    // The mode change reaches both clients before the moment's first tick.
    s().match.RunUntil([&] { return host().game().pendingActions.empty(); }, 400);
    // The names are dropped; the call is made to run the match up to the first choice or the end
    // of the moment.
    MomentOffered();
}

// Both modes are checked because one client may leave the moment before the other. The same state
// holds before a moment is entered, so this says something only after Enter.
bool InterruptionScenario::MomentOver() {
    return host().roundEffects().mode == RoundEffectMode::None &&
           guest().roundEffects().mode == RoundEffectMode::None && host().game().pendingActions.empty() &&
           s().match.AtRest();
}

Names InterruptionScenario::MomentOffered() {
    Names offered;
    auto waiting = [&] {
        // The condition is polled repeatedly, so names gathered by an earlier poll must not pile
        // up.
        offered.clear();
        if (MomentOver()) return true;
        KyXAction* head = nullptr;
        s().match.With(host(), [&] { head = host().game().GetCurrentAction(); });
        // An action that has not started has no choice ready yet, so the match keeps running.
        if (!head || !head->inProcess || host().roundEffects().mode == RoundEffectMode::None) return false;
        auto names = [&](const std::vector<CommunityCard*>& cards) {
            for (const CommunityCard* card : cards) offered.push_back(BoardTextName(card->cardID));
        };
        // An answered action can still be at the head until it is processed; its finished flag
        // keeps it from being offered a second time.
        if (auto* drag = dynamic_cast<CommDragConsequenceBase*>(head); drag && !drag->moveFinished) {
            names(drag->possibleDrags);
            return true;
        }
        if (auto* pick = dynamic_cast<CommSelectAction*>(head); pick && !pick->selectionFinished) {
            names(pick->possiblePicks);
            return true;
        }
        // A row of -1 means that none has been picked yet.
        if (auto* rows = dynamic_cast<SelectRow*>(head); rows && rows->pickedRow == -1) {
            for (int row : rows->rowsToPick) offered.push_back(std::to_string(row));
            return true;
        }
        return false;
    };
    if (!s().match.RunUntil(waiting, 4000)) ADD_FAILURE() << "the moment neither waits for a choice nor ends";
    s().Agree("while the moment waits");
    return offered;
}

void InterruptionScenario::PickInMoment(const std::string& card) {
    Answer([&] { s().Pick(card); });
}

void InterruptionScenario::PickRowInMoment(int row) {
    Answer([&] { s().PickRow(row); });
}

void InterruptionScenario::Answer(const std::function<void()>& answer) {
    // Runs the match to the waiting choice first, so that the answer does not arrive before the
    // card asks.
    MomentOffered();
    const KyXAction* choice = nullptr;
    s().match.With(host(), [&] { choice = host().game().GetCurrentAction(); });
    answer();
    s().match.RunUntil(
        [&] {
            const KyXAction* head = nullptr;
            s().match.With(host(), [&] { head = host().game().GetCurrentAction(); });
            // The old action is recognised by address alone and never dereferenced, since it may
            // be gone by now. Waiting for a new head keeps the next call from seeing the answered
            // choice.
            return head != choice;
        },
        50);
    s().Agree("after the answer");
}

std::vector<int> InterruptionScenario::DragRows() {
    MomentOffered();
    std::vector<int> rows;
    s().match.With(host(), [&] {
        // Stays empty when the waiting choice is not a drag or the moment is over.
        if (auto* drag = dynamic_cast<CommDragConsequenceBase*>(host().game().GetCurrentAction()))
            rows = drag->possiblePositions;
    });
    return rows;
}

bool InterruptionScenario::MomentEnds() {
    // A choice still open keeps the moment from ending, so this also shows that the card asks for
    // nothing more.
    if (!s().match.RunUntil([&] { return MomentOver(); }, 4000)) {
        ADD_FAILURE() << "the moment does not end";
        return false;
    }
    return s().Agree("at the end of the moment");
}

InterruptionRFX* InterruptionScenario::Card(MatchClient& client) {
    InterruptionRFX* found = nullptr;
    s().match.With(client, [&] {
        // The host's row is searched on whichever client is given, so the guest yields its own
        // mirror of the card. A card of another type under this id gives null.
        for (FactionCard* card : client.roundEffects().RowOf(host().name()))
            if (card->cardID == kScriptedCardID) found = dynamic_cast<InterruptionRFX*>(card);
    });
    return found;
}

}  // namespace kyx::test
