#include "src/actions/TurnFactories.h"

#include "src/actions/EndMatchActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/TurnActions.h"
#include "src/match/TurnGraphServices.h"

void RegisterTurnAndEndMatchFactories() {
    using T = WireType;
    MoveDispatcher::RegisterFactory(T::EndTurnAction,
                                    [](MoveReader&) { return std::make_shared<EndTurnAction>(); });
    MoveDispatcher::RegisterFactory(T::StartOvertimeAction,
                                    [](MoveReader&) { return std::make_shared<StartOvertimeAction>(); });
    MoveDispatcher::RegisterFactory(T::SelectedTurnOrderAction, [](MoveReader& r) -> ActionPtr {
        std::string first = r.PlayerName(2);
        return r.ok() ? std::make_shared<SelectedTurnOrderAction>(first) : nullptr;
    });
    MoveDispatcher::RegisterFactory(T::PhaseStartUIAction, [](MoveReader& r) -> ActionPtr {
        int phase = r.Int(2);
        return r.ok() ? std::make_shared<PhaseStartUIAction>(phase, r.own()) : nullptr;
    });
    MoveDispatcher::RegisterFactory(T::EndMoveDetectAction, [](MoveReader& r) {
        return std::make_shared<EndMoveDetectAction>(std::string(r.sender()));
    });
    MoveDispatcher::RegisterFactory(T::EndMatchAction,
                                    [](MoveReader&) { return std::make_shared<EndMatchAction>(); });
    MoveDispatcher::RegisterFactory(T::SelectEOGOrderAction,
                                    [](MoveReader&) { return std::make_shared<SelectEOGOrderAction>(); });
    MoveDispatcher::RegisterFactory(T::SelectedEOGOrderAction, [](MoveReader& r) -> ActionPtr {
        std::string first = r.PlayerName(2);
        return r.ok() ? std::make_shared<SelectedEOGOrderAction>(first) : nullptr;
    });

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
    graph.startingCardDrag = [](std::vector<CommunityCard*> possible) {
        return std::make_shared<CommDrag>(std::move(possible));
    };
    graph.movementDrag = [](std::vector<CommunityCard*> possible, int movements) {
        return std::make_shared<CommDragConsequence>(std::move(possible), movements, false, false, false);
    };
}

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
ActionPtr TurnMatchSteps::MakeSelectedTurnOrderRequest(const std::string& firstPlayerName) {
    return std::make_shared<SelectedTurnOrderRequest>(firstPlayerName);
}
