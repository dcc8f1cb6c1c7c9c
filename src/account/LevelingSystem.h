#pragma once
// The level curve; a component on the player data's object.
#include "engine/core/Object.h"

namespace kyx {

class LevelingSystem : public Component {
  public:
    // The experience total at which a player of this level reaches the next one; 0 outside 0..100.
    static int GetExperienceToNextLevel(int actualLevel);
    void LevelUp(int /*actualLevel*/) {}
};

}  // namespace kyx
