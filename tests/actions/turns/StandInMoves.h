#pragma once
// Quick stand-ins for the community card move and draw family, so whole matches run headless:
// the starting-card pick and the movements are made by a script at their second tick, draws are
// instant. They speak the real wire strings. Registered only for types that have no constructor.

#include <functional>
#include <vector>

#include "src/match/KyXAction.h"

class CommunityCard;

namespace stand_in {

// Which of the offered cards the player picks; default: the first.
using Chooser = std::function<CommunityCard*(const std::vector<CommunityCard*>&)>;

void InstallMoves(Chooser chooser = {});
ActionPtr InitialDraw();

}  // namespace stand_in
