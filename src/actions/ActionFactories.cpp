#include "src/actions/ActionFactories.h"

#include "src/actions/FactionFlowActions.h"
#include "src/actions/InterruptionActions.h"
#include "src/actions/RoundEffectActions.h"
#include "src/actions/StatusActions.h"
#include "src/actions/TimerOrderActions.h"
#include "src/actions/TurnFactories.h"

// The families that install makers (requests the turn graph and the cards ask for) add their
// registration function here, one line each; their move types are records (MoveTypes).
void RegisterActionFactories() {
    RegisterTurnAndEndMatchFactories();
    RegisterStatusActionFactories();
    RegisterFactionFlowFactories();
    RegisterRoundEffectFactories();
    RegisterInterruptionFactories();
    RegisterTimerOrderFactories();
}
