/*
 * Keeps a round-effect card's action queues, one per moment and round, and drives them tick by
 * tick. RECUpdate looks up the list for the manager's mode and the match round, gives its actions
 * to WorkOn and calls MomentTick, where a subclass can use LeadTick or ReplayTick to advance it.
 * Board work goes out as requests built by short helpers such as Place, Book and Kill. The list's
 * inProcess flag and stuffLeft counter carry progress between ticks, so currentList has to be set
 * before either tick function runs. The rest serves the pointer on a table card, through the
 * viewer hooks, and the timer bubble.
 */
#include "src/cards/effects/RoundEffectCard.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/RoundEffectActions.h"
#include "src/actions/StatusActions.h"
#include "src/cards/effects/RoundEffectViewerHooks.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"

// ---- ListOfActions

void ListOfActions::FinishActions(FactionCard& fatherCard, RoundEffectMode REModeList) {
    if (!fatherCard.IsRoundEffectCard()) return;
    // Without a game manager this is round 1, the same list Get reaches when it clamps
    // CurrentRound's fallback of 0.
    const int round = GameManager::instance ? GameManager::instance->round : 1;
    actions.push_back(std::make_shared<RemoveRECRequest>(fatherCard, REModeList, round));
}

void ListOfActions::FinishActionsAndRemoveREC(FactionCard& fatherCard, RoundEffectMode) {
    if (!fatherCard.IsRoundEffectCard()) return;
    actions.push_back(std::make_shared<DestroyRECRequest>(fatherCard));
}

// ---- ActionsLists

ListOfActions* ActionsLists::Get(RoundEffectMode mode, int round) {
    // The end of the game has a single list, so the round is ignored here.
    if (mode == RoundEffectMode::GameEnd) return &gameEnd_;
    if (mode == RoundEffectMode::None) return nullptr;
    // Round 0 lands in slot 1 and round 9 in slot 8, so all rounds past 8 share one list. The mode
    // is a plain index: a new one needs a numeric value below 30, the size of the outer array.
    return &lists_[static_cast<size_t>(mode)][static_cast<size_t>(std::clamp(round, 1, 8))];
}

ListOfActions* ActionsLists::GetListByNameAndRound(std::string_view name, int round) {
    // An unknown name and None both end in a log line and null, whereas Get answers null for None
    // silently.
    auto mode = RoundEffectModeFromName(name);
    if (!mode || *mode == RoundEffectMode::None) {
        kyx::Debug::LogError("Error: list '" + std::string(name) + "' does not exist.");
        return nullptr;
    }
    return Get(*mode, round);
}

// Membership is decided by address: the list must lie inside the mode's own row of rounds, so the
// round need not be known. A copy of a list would not match.
bool ActionsLists::IsOf(const ListOfActions* list, RoundEffectMode mode) const {
    if (!list || mode == RoundEffectMode::None) return false;
    if (mode == RoundEffectMode::GameEnd) return list == &gameEnd_;
    const auto& lists = lists_[static_cast<size_t>(mode)];
    return list >= lists.data() && list < lists.data() + lists.size();
}

// ---- RoundEffectCard

RoundEffectCard::RoundEffectCard() {
    // One stage is the default, matching Step below, which acts on stage 1. Subclasses with more
    // to do raise stepCounter in their own constructor.
    form = StepForm::Stages;
    stepCounter = 1;
}

// Text that is refused or is not an object leaves facePlayed as it was, and so does a missing or
// unknown value. A missing key is normal and is not logged.
void RoundEffectCard::ApplySettings(const std::string& text) {
    std::string refused;
    nlohmann::json settings = kyx::ParseOutsideJson(text, refused);
    if (!settings.is_object()) {
        kyx::Debug::LogError("Card " + cardID + ": settings refused (" +
                             (refused.empty() ? std::string("not an object") : refused) + "); defaults kept");
        return;
    }
    if (!settings.contains("facePlayed")) return;
    const nlohmann::json& face = settings["facePlayed"];
    // The comparison is exact. A value that is not a string, such as 1, compares unequal to both
    // and ends in the error branch instead of throwing.
    if (face == "down")
        facePlayed = Face::down;
    else if (face == "up")
        facePlayed = Face::up;
    else
        kyx::Debug::LogError("Card " + cardID + ": facePlayed " + face.dump() + " is neither up nor down");
}

ActionList* RoundEffectCard::ActionListFor(RoundEffectMode mode, int round) {
    ListOfActions* list = actionsLists.Get(mode, round);
    return list ? &list->actions : nullptr;
}

void RoundEffectCard::MarkListSkipped(RoundEffectMode mode, int round) {
    if (ListOfActions* list = actionsLists.Get(mode, round)) list->skippedAction = true;
}

int RoundEffectCard::CurrentRound() {
    return GameManager::instance ? GameManager::instance->round : 0;
}

RoundEffectMode RoundEffectCard::CurrentMode() {
    return RoundEffectManager::instance ? RoundEffectManager::instance->mode : RoundEffectMode::None;
}

// Decided by the current owner, so a card that changes hands also changes the client that leads
// it.
bool RoundEffectCard::LeadsHere() const {
    return currentOwner == HubLocalName();
}

bool RoundEffectCard::ReplaysHere() const {
    return currentOwner == HubOpponentName();
}

void RoundEffectCard::UpdateCurrentList() {
    currentList = actionsLists.GetListByNameAndRound(RoundEffectModeName(CurrentMode()), CurrentRound());
}

void RoundEffectCard::RECUpdate() {
    // Looked up afresh on each tick, because the mode or the round may have changed since the last
    // one. With no list for the moment, the tick ends before MomentTick.
    UpdateCurrentList();
    if (!currentList) return;
    WorkOn(&currentList->actions);
    MomentTick();
    WorkOn(nullptr);
}

// Advances the list by one step per tick. With stages 2, the first tick only stores the counter;
// an empty list then runs stage with stuffLeft 2, later with 1, and at 0 the ending is queued. A
// stage that answers false keeps the counter and runs again on the next empty tick. currentList
// must not be null.
void RoundEffectCard::LeadTick(int stages, ListEnd end, const std::function<bool(ListOfActions&)>& stage) {
    ListOfActions& list = *currentList;
    if (!list.inProcess) {
        list.inProcess = true;
        list.stuffLeft = stages;
        return;
    }
    // Requests queued by one stage have to drain before the next stage runs, so stages do not
    // overlap.
    if (!list.actions.empty()) return TickBusyList();
    ForgetChoices();
    // Without a stage function the list goes straight to its ending, whatever the counter says.
    if (list.stuffLeft > 0 && stage) {
        if (stage(list)) list.stuffLeft -= 1;
        return;
    }
    // Either ending is a request pushed onto this same list, so the busy branch above ticks it
    // next.
    if (end == ListEnd::Release)
        list.FinishActions(*this, CurrentMode());
    else
        list.FinishActionsAndRemoveREC(*this, CurrentMode());
}

// There is no counter and no ending here: the list does nothing beyond ticking the actions that
// arrive in it.
void RoundEffectCard::ReplayTick() {
    ListOfActions& list = *currentList;
    if (!list.inProcess) {
        list.inProcess = true;
        return;
    }
    TickBusyList();
}

bool RoundEffectCard::Step(int stage) {
    if (stage != 1) return false;
    Place();
    return true;
}

void RoundEffectCard::Place() {
    Append(std::make_shared<AddRoundEffectRequest>(*this));
}

void RoundEffectCard::Book(RoundEffectMode list, int round, bool allFollowingRounds) {
    Append(std::make_shared<AddRECToListRequest>(*this, list, round, allFollowingRounds));
}

void RoundEffectCard::Reveal() {
    Append(std::make_shared<RoundEffectRevealRequest>(*this));
}

// In round 3, an opponent who opens has already had that round's turn, so the answer is 4;
// otherwise their turn is still to come and it is 3. This holds when called during the owner's
// turn.
int RoundEffectCard::OpponentsNextRound() {
    const bool opponentOpens = GameManager::instance && GameManager::instance->inverseTurnOrder;
    return CurrentRound() + (opponentOpens ? 1 : 0);
}

// A null card is skipped here and in the helpers below, so a caller can pass on a search that
// found nothing.
void RoundEffectCard::Protect(CommunityCard* card) {
    if (card) Append(std::make_shared<CommProtectRequest>(card, this));
}
void RoundEffectCard::Freeze(CommunityCard* card) {
    if (card) Append(std::make_shared<CommFreezeRequest>(card, this));
}
void RoundEffectCard::AddValue(CommunityCard* card, int amount) {
    if (card) Append(std::make_shared<CommValueAddRequest>(card, nullptr, amount));
}
void RoundEffectCard::SetValue(CommunityCard* card, int value) {
    if (card) Append(std::make_shared<CommValueChangeRequest>(card, nullptr, value));
}
void RoundEffectCard::Recolour(CommunityCard* card, CardColors colour) {
    if (card) Append(std::make_shared<ChangeColorRequest>(colour, card, nullptr));
}
// The request names its target by cardID, unlike the helpers above, which hand over the pointer.
void RoundEffectCard::Kill(CommunityCard* card) {
    if (card) Append(std::make_shared<CardKillRequest>(card->cardID, KillMode::Normal));
}

// Searches the manager's two table lists for this very object. Without a manager the card counts
// as not on the table.
int RoundEffectCard::TableViewer() const {
    const RoundEffectManager* table = RoundEffectManager::instance;
    if (!table) return 0;
    auto holds = [this](const RoundEffectManager::Cards& cards) {
        return std::find(cards.begin(), cards.end(), this) != cards.end();
    };
    return holds(table->roundEffects1) ? 1 : holds(table->roundEffects2) ? 2 : 0;
}

void RoundEffectCard::OnClick() {
    if (TableViewer() == 0) return CardScript::OnClick();
    MouseTouchUp();
}

// A click while this side's viewer is locked closes it. From hidden or hover, the other side's
// viewer and the afterlife window make way first, then this one is locked. An open menu blocks all
// of it.
void RoundEffectCard::MouseTouchUp() {
    RoundEffectViewerHooks& viewers = RoundEffectViewerHooks::Get();
    if (viewers.AnyMenuOpen()) return;
    const int viewer = TableViewer();
    if (viewer == 0) return;
    if (viewers.ViewerMode(viewer) == RoundEffectViewerMode::locked) return viewers.CloseViewer(viewer);
    viewers.CloseViewer(viewer == 1 ? 2 : 1);
    viewers.CloseOrMinimizeAfterlife();
    viewers.LockViewer(viewer);
}

void RoundEffectCard::PointerHover() {
    CardScript::PointerHover();
    const int viewer = TableViewer();
    // A card more than 0.2 away from its stored position, for instance while it is moving, opens
    // nothing.
    if (viewer == 0 || (transform().position() - position).Length() > 0.2f) return;
    RoundEffectViewerHooks& viewers = RoundEffectViewerHooks::Get();
    // Hovering starts from a hidden viewer only, so it cannot turn a locked one back into hover
    // mode.
    if (viewers.ViewerMode(viewer) == RoundEffectViewerMode::hidden) viewers.HoverViewer(viewer);
}

void RoundEffectCard::OnPointerExit(kyx::PointerEventData& event) {
    CardScript::OnPointerExit(event);
    const int viewer = TableViewer();
    RoundEffectViewerHooks& viewers = RoundEffectViewerHooks::Get();
    // A viewer locked by a click stays open when the pointer leaves.
    if (viewer != 0 && viewers.ViewerMode(viewer) == RoundEffectViewerMode::hover)
        viewers.CloseViewer(viewer);
}

void RoundEffectCard::ActivateTimerBubble() {
    if (disableTimer) return;
    FactionHooks& hooks = FactionHooks::Get();
    // The player whose turn it is not decides: its side starts the bubble clock on both clients.
    if (GameManager::instance && LocalTimerManager::instance && !GameManager::LocalTurnNow())
        LocalTimerManager::SendOrder(LocalTimerOrder::StartBubbleTimer);
    // Both clients show the bubble, whichever of them sent the clock order.
    hooks.ShowFactionBubble(*this);
    if (LocalTimerManager::instance && RoundEffectManager::instance)
        RoundEffectManager::instance->lastTimerRoundEffects.emplace_back(
            cardName, currentOwner, LocalTimerManager::instance->TimeInMatch);
}

void RoundEffectCard::RemoveActionFromList(const KyXAction* action, std::string_view nameOfList, int round) {
    if (ListOfActions* list = actionsLists.GetListByNameAndRound(nameOfList, round))
        RemoveFromActionList(list->actions, action);
}

// The action goes in front of those already waiting and so becomes the head of the list. RECUpdate
// leaves currentList set after its tick, so a call between ticks reaches the list used last; with
// no list the action is dropped.
void RoundEffectCard::AddActionToTopList(ActionPtr action) {
    if (currentList && action) currentList->actions.insert(currentList->actions.begin(), std::move(action));
}

// Each moment maps to one virtual that is empty in this class, so a subclass overrides just the
// moments it needs. A new enum value needs its own case, or it passes without effect.
void RoundEffectCard::OnMomentHook(RoundEffectHook hook) {
    switch (hook) {
        case RoundEffectHook::OpponentStartTurn:
            return OnOpponentStartTurn();
        case RoundEffectHook::OwnerStartTurn:
            return OnOwnerStartTurn();
        case RoundEffectHook::OpponentEndMovePhase:
            return OnOpponentEndMovePhase();
        case RoundEffectHook::OwnerEndMovePhase:
            return OnOwnerEndMovePhase();
        case RoundEffectHook::OpponentEndFactionPlay:
            return OnOpponentEndFactionPlay();
        case RoundEffectHook::OwnerEndFactionPlay:
            return OnOwnerEndFactionPlay();
        case RoundEffectHook::OwnerEndTurn:
            return OnOwnerEndTurn();
        case RoundEffectHook::OpponentEndTurn:
            return OnOpponentEndTurn();
    }
}
