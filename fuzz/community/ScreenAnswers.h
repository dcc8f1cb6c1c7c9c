#pragma once
// The objects every community screen's fuzz target needs: the engine and the player-data hub, Ann
// playing.
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "src/account/PlayerData.h"

namespace kyx::fuzz {

struct ScreenObjects {
    Engine engine;
    PlayerData* hub = nullptr;

    ScreenObjects() {
        QuietLog();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
    }
};

}  // namespace kyx::fuzz
