#pragma once
// The "OnlineMatch" scene: the camera, the drawn board, the match objects for the hub's match,
// the pointer input, the start-of-match steps, and the hooks that drive the HUD and link the end
// of the match to the server. A match against the computer shows the board with a notice and
// the way back instead, until the computer player exists.
#include <string>

namespace kyx {

class Scene;

// Where the turn graphs are read from: the data folder's "turngraphs".
std::string MatchGraphFolder();
void BuildMatchScene(Scene& scene);

}  // namespace kyx
