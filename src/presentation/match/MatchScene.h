#pragma once
// The "OnlineMatch" scene: the camera, the drawn board, the match objects for the hub's match
// (against the other player, the computer or a lesson's), the pointer input, the start-of-match
// steps, the replay's controls, and the hooks that drive the HUD and link the end of the match
// to the server.
#include <string>

namespace kyx {

class Scene;

// Where the turn graphs are read from: the data folder's "turngraphs".
std::string MatchGraphFolder();
void BuildMatchScene(Scene& scene);

}  // namespace kyx
