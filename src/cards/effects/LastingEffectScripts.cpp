/*
 * Gathers the three families of lasting-effect cards behind one call, by running each family's own
 * registration function.
 */
#include "src/cards/effects/LastingEffectScripts.h"

#include "src/cards/effects/DrawTriggeredCards.h"
#include "src/cards/effects/MoveTriggeredCards.h"
#include "src/cards/effects/RowColourCards.h"

void RegisterLastingEffectCards() {
    RegisterRowColourCards();
    RegisterMoveTriggeredCards();
    RegisterDrawTriggeredCards();
}
