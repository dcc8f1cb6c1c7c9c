/*
 * Builds the turn and end-of-match actions for code that doesn't name their classes. Two routes
 * lead here: the lambdas of the record table turn a received move string into an action, and the
 * slots of TurnGraphServices make the requests and local actions that the turn graph asks for.
 * TurnMatchSteps does the same for the start-of-match steps. The factories only return new actions
 * and queue nothing, so placing them is the caller's job. The slots have to be registered before
 * the graph uses them.
 */
#include "src/actions/TurnFactories.h"

#include "src/actions/EndMatchActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/actions/TurnActions.h"
#include "src/match/TurnGraphServices.h"

using T = WireType;

// The records of this family's move types.
constexpr MoveType kMoveTypes[] = {
    {T::EndTurnAction,
     "EndTurnAction",
     2,
     {MoveEcho::Server, -1, {ToMatch()}},
     [](MoveReader&) -> ActionPtr { return std::make_shared<EndTurnAction>(); }},
    {T::StartOvertimeAction,
     "StartOvertimeAction",
     4,
     {MoveEcho::Server, 2, {ToMatch()}},
     [](MoveReader&) -> ActionPtr { return std::make_shared<StartOvertimeAction>(); }},
    {T::SelectedTurnOrderAction,
     "SelectedTurnOrderAction",
     3,
     {MoveEcho::Both, -1, {ToMatch()}},
     [](MoveReader& r) -> ActionPtr {
         // The name is read first and ok() tested after it, so a failed read gives a null action
         // instead of one with a wrong first player.
         std::string first = r.PlayerName(2);
         return r.ok() ? std::make_shared<SelectedTurnOrderAction>(first) : nullptr;
     }},
    {T::PhaseStartUIAction,
     "PhaseStartUIAction",
     3,
     {MoveEcho::Server, -1, {ToMatch()}},
     [](MoveReader& r) -> ActionPtr {
         // The self flag comes from own() and not from a field, so the same string gives different
         // flags on the sender's client and the other one.
         int phase = r.Int(2);
         return r.ok() ? std::make_shared<PhaseStartUIAction>(phase, r.own()) : nullptr;
     }},
    {T::EndMoveDetectAction,
     "EndMoveDetectAction",
     4,
     {MoveEcho::Server, 2, {ToMatch()}},
     [](MoveReader& r) -> ActionPtr {
         // The turn owner is taken to be the sender, with no field for it. A string for the
         // computer's turn must therefore go out under the computer's name.
         return std::make_shared<EndMoveDetectAction>(std::string(r.sender()));
     }},
    {T::EndMatchAction,
     "EndMatchAction",
     4,
     {MoveEcho::Server, 2, {ToMatch()}},
     [](MoveReader&) -> ActionPtr { return std::make_shared<EndMatchAction>(); }},
    {T::SelectEOGOrderAction,
     "SelectEOGOrderAction",
     5,
     {MoveEcho::Server},
     [](MoveReader&) -> ActionPtr { return std::make_shared<SelectEOGOrderAction>(); }},
    {T::SelectedEOGOrderAction,
     "SelectedEOGOrderAction",
     5,
     {MoveEcho::Both, 3, {ToMatch()}},
     [](MoveReader& r) -> ActionPtr {
         std::string first = r.PlayerName(2);
         return r.ok() ? std::make_shared<SelectedEOGOrderAction>(first) : nullptr;
     }},
};

// The table has static storage, so the span stays valid for the whole run.
std::span<const MoveType> TurnMoveTypes() {
    return kMoveTypes;
}

// A second call just assigns equivalent factories again.
void RegisterTurnAndEndMatchFactories() {
    TurnGraphServices& graph = TurnGraphServices::Get();
    graph.endTurnRequest = [] { return std::make_shared<EndTurnRequest>(); };
    graph.startOvertimeRequest = [] { return std::make_shared<StartOvertimeRequest>(); };
    graph.phaseStartUIRequest = [](int phase) { return std::make_shared<PhaseStartUIRequest>(phase); };
    graph.phaseStartUIAction = [](int phase, bool self) {
        return std::make_shared<PhaseStartUIAction>(phase, self);
    };
    graph.endMatchRequest = [] { return std::make_shared<EndMatchRequest>(); };
    graph.selectEOGOrderRequest = [](const std::string& chooser) {
        return std::make_shared<SelectEOGOrderRequest>(chooser);
    };

    // The graph's draws, starting-card pick and movements are the move family's actions.
    graph.drawRequest = [] { return std::make_shared<CommDrawRequestAction>(3, "null"); };
    // The list is moved into the action, but it holds plain pointers: the cards must live as long
    // as the action uses them.
    graph.startingCardDrag = [](std::vector<CommunityCard*> possible) {
        return std::make_shared<CommDrag>(std::move(possible));
    };
    // The graph decides the candidates and the number of movements; the three flags are fixed
    // here.
    graph.movementDrag = [](std::vector<CommunityCard*> possible, int movements) {
        return std::make_shared<CommDragConsequence>(std::move(possible), movements, false, false, false);
    };
}

// Makes the draw action itself, where the graph's drawRequest makes a request. Both name row 3,
// the neutral row.
TurnMatchSteps::TurnMatchSteps() {
    initialDraw = [] { return std::make_shared<CommDrawAction>(3, "null"); };
}

ActionPtr TurnMatchSteps::MakeRedrawAction() {
    return std::make_shared<RedrawAction>();
}
ActionPtr TurnMatchSteps::MakeWaitForOpponentReady() {
    return std::make_shared<WaitForOpponentReady>();
}
ActionPtr TurnMatchSteps::MakeGenericWaitForOtherPlayer() {
    return std::make_shared<GenericWaitForOtherPlayer>();
}
ActionPtr TurnMatchSteps::MakeTurnOrderPickAction() {
    return std::make_shared<TurnOrderPickAction>();
}
// No sender is passed, so the choice goes out for the local player.
ActionPtr TurnMatchSteps::MakeSelectedTurnOrderRequest(const std::string& firstPlayerName) {
    return std::make_shared<SelectedTurnOrderRequest>(firstPlayerName);
}
