#pragma once
// The settings singleton, reduced to the audio volumes the player data reads.
#include "engine/core/Object.h"

namespace kyx {

class SettingsManager : public Singleton<SettingsManager> {
  public:
    float musicVolume = 1.0f;  // 0 to 1
    float sfxVolume = 1.0f;    // 0 to 1
    void Awake() override { SingletonAwake(); }
};

}  // namespace kyx
