#pragma once
// The main menu scene ("MainMenuNew"): the top bar, the five areas, home and the play section,
// the counters, the progress buttons and the waiting panel, put together from the menus', the
// community's and the lessons' screens.
namespace kyx {
class Scene;
void BuildMainMenuScene(Scene& scene);
}  // namespace kyx
