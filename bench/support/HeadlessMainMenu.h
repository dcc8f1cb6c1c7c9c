#pragma once
// The menu benchmarks' shared fixture: the main menu built without a window.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace kyx {

class PlayerData;

// The program's main menu without a window: the player-data hub with the catalogue of the source
// tree (wherever the benchmark runs from), the English texts and the scene "MainMenuNew", drawn
// through a renderer of the given mode.
class HeadlessMainMenu {
  public:
    HeadlessMainMenu(RenderMode mode, const std::string& playerName);
    ~HeadlessMainMenu();
    HeadlessMainMenu(const HeadlessMainMenu&) = delete;
    HeadlessMainMenu& operator=(const HeadlessMainMenu&) = delete;

    // False when the renderer could not be opened or the game data is missing; failure() says which.
    bool ok() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }
    // The hub of the menu's player: fill it before Open.
    PlayerData& hub() { return *hub_; }
    // Loads the scene and runs its first two frames.
    void Open();

    Engine engine;
    RenderSystem render;

  private:
    PlayerData* hub_ = nullptr;
    std::string failure_;
};

}  // namespace kyx
