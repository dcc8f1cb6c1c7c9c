#pragma once
// The credits window (with the beta sign-up) and the game-rules window, over the active scene.

namespace kyx {

void OpenCreditsWindow();
void OpenGameRulesWindow();

}  // namespace kyx
