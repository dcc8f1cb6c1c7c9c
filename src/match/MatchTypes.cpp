#include "src/match/MatchTypes.h"
#include "src/match/CommunityCardValues.h"

static_assert(FactionWireText(Factions::alphaguard) == "veravudare");
