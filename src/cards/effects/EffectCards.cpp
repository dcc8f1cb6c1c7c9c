/*
 * Fans one call out to the registration functions of the effect families, so its caller needs none
 * of their headers. Including a family's header is not enough: without its call below, this
 * function registers none of that family's classes.
 */
#include "src/cards/effects/EffectCards.h"

#include "src/cards/effects/DrawShuffleCopyCards.h"
#include "src/cards/effects/DrawTriggeredCards.h"
#include "src/cards/effects/InterruptionCards.h"
#include "src/cards/effects/MoveTriggeredCards.h"
#include "src/cards/effects/MultiRoundCards.h"
#include "src/cards/effects/NextTurnCards.h"
#include "src/cards/effects/OneRoundCards.h"
#include "src/cards/effects/OpponentTurnTraps.h"
#include "src/cards/effects/RowColourCards.h"
#include "src/cards/effects/TrapCards.h"

// Each effect family adds its registration function here, one line each.
void RegisterEffectCards() {
    RegisterRowColourCards();
    RegisterMoveTriggeredCards();
    RegisterDrawTriggeredCards();
    RegisterOneRoundCards();
    RegisterDrawShuffleCopyCards();
    RegisterNextTurnCards();
    RegisterOpponentTurnTraps();
    RegisterInterruptionCards();
    RegisterTrapCards();
    RegisterMultiRoundCards();
}
