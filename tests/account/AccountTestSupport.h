/*
 * Gives the account tests an engine and a hub that loads its catalogue during MakeHub, from the
 * folder SetUp has chosen; a test that wants other data must therefore change dataFolder before it
 * calls MakeHub.
 */
#pragma once
// A headless engine with a player-data hub on the shipped catalogue.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/account/PlayerData.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {

inline std::string ShippedData() {
    return std::string(KYX_SOURCE_DIR) + "/assets/data";
}
inline std::string Fixture(const std::string& name) {
    return std::string(KYX_SOURCE_DIR) + "/tests/account/fixtures/" + name;
}

class HubTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerData::dataFolder = ShippedData(); }
    // Keeps the hub's object in hubObject, so that a test can destroy it.
    PlayerData& MakeHub() {
        hubObject = GameObject::Create("PlayerData");
        return *hubObject->AddComponent<PlayerData>();
    }
    Engine engine;
    GameObject* hubObject = nullptr;
};

}  // namespace kyx::test
