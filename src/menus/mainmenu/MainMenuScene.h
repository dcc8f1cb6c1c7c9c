#pragma once
namespace kyx {
class Scene;
// A plain main menu: the player, the selected deck, the play buttons and the waiting panel.
void BuildMainMenuScene(Scene& scene);
}  // namespace kyx
