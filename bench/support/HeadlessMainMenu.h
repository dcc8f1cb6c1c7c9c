#pragma once
// The menu benchmarks' shared fixture: the main menu built without a window.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace kyx {

class PlayerData;

// The program's main menu without a window: the player-data hub, the English texts and the scene
// "MainMenuNew", drawn through a renderer of the given mode.
class HeadlessMainMenu {
  public:
    HeadlessMainMenu(RenderMode mode, const std::string& playerName);
    ~HeadlessMainMenu();
    HeadlessMainMenu(const HeadlessMainMenu&) = delete;
    HeadlessMainMenu& operator=(const HeadlessMainMenu&) = delete;

    // False when the renderer could not be opened; nothing else is then set up.
    bool ok() const { return ok_; }
    // The hub of the menu's player: fill it before Open.
    PlayerData& hub() { return *hub_; }
    // Loads the scene and runs its first two frames.
    void Open();

    Engine engine;
    RenderSystem render;

  private:
    PlayerData* hub_ = nullptr;
    bool ok_ = false;
};

}  // namespace kyx
