#include "src/actions/ActionFactories.h"

// Each action family adds its registration function here, one line each.
void RegisterActionFactories() {}
