/*
 * Gathers the script registrations of the card families behind one function, so that set-up code
 * has a single call to make before cards are created by class name.
 */
#include "src/cards/faction/FactionCards.h"

#include "src/cards/faction/BasicCards.h"
#include "src/cards/faction/DrawCards.h"
#include "src/cards/faction/DrawKillCards.h"
#include "src/cards/faction/HandCards.h"
#include "src/cards/faction/ExchangeCards.h"
#include "src/cards/faction/KillCards.h"
#include "src/cards/faction/ConditionalMoveCards.h"
#include "src/cards/faction/MoveCards.h"
#include "src/cards/faction/ReviveCards.h"
#include "src/cards/faction/PlaceKillCards.h"
#include "src/cards/faction/RandomPickKillCards.h"
#include "src/cards/faction/StagingDrawCards.h"
#include "src/cards/faction/SwapCards.h"
#include "src/cards/faction/ValueCards.h"

// Each card family adds its registration function here, one line each.
void RegisterFactionCards() {
    RegisterBasicCards();
    RegisterKillCards();
    RegisterDrawKillCards();
    RegisterMoveFamilyCards();
    RegisterConditionalMoveCards();
    RegisterSwapCards();
    RegisterValueCards();
    RegisterReviveCards();
    RegisterDrawCards();
    RegisterHandCards();
    RegisterPlaceKillCards();
    RegisterRandomPickKillCards();
    RegisterStagingDrawCards();
    // A new family needs its header included above and its call added here; a family with only the
    // include would compile, but this entry point would leave its classes unregistered.
    RegisterExchangeCards();
}
