#pragma once
// The program's scene registry and app-wide objects: every scene by name (the start-up, the
// login screen, the main menu, the match) and what lives across them (the player data, the
// server link, the settings, the dialogs, the test mode).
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
