#pragma once
// The scenes of the account flow: the login screen, a plain main menu with a way to start a
// match, the match scene as far as the match start needs it, and the app-wide objects.
#include <string>

namespace kyx {

class Engine;
struct AppOptions;

// Creates the player data, the level curve and the server link (kept across scenes) with the
// addresses of this run.
void CreateAppWideObjects(const AppOptions& options);
// "Login", "MainMenuNew", "OnlineMatch" and "EmptyScene".
void RegisterAccountScenes(Engine& engine);

}  // namespace kyx
