#include "src/cards/faction/CardScripts.h"

#include "src/cards/faction/BasicCards.h"

// Each card family adds its registration function here, one line each.
void RegisterCardScripts() {
    RegisterBasicCards();
}
