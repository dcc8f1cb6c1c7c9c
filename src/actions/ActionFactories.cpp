#include "src/actions/ActionFactories.h"

#include "src/actions/FactionFlowActions.h"
#include "src/actions/InterruptionActions.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/RoundEffectActions.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/actions/StatusActions.h"
#include "src/actions/TimerOrderActions.h"
#include "src/actions/TurnFactories.h"

// Each action family adds its registration function here, one line each.
void RegisterActionFactories() {
    RegisterTurnAndEndMatchFactories();
    RegisterMoveAndDrawFactories();
    RegisterStatusActionFactories();
    RegisterKillReviveFactories();
    RegisterShuffleSwapDupeFactories();
    RegisterFactionFlowFactories();
    RegisterRoundEffectFactories();
    RegisterInterruptionFactories();
    RegisterTimerOrderFactories();
}
