#pragma once
// A headless engine with a player-data hub on the shipped catalogue, and a log collector.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/account/PlayerData.h"

namespace kyx::test {

inline std::string ShippedData() {
    return std::string(KYX_SOURCE_DIR) + "/assets/data";
}
inline std::string Fixture(const std::string& name) {
    return std::string(KYX_SOURCE_DIR) + "/tests/account/fixtures/" + name;
}

class LogCollector {
  public:
    LogCollector() {
        id_ = Debug::AddSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCollector() { Debug::RemoveSink(id_); }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    bool Has(const std::string& text, LogLevel level) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](auto& l) { return l.text == text && l.level == level; });
    }
    size_t CountContaining(const std::string& part) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](auto& l) { return l.text.find(part) != std::string::npos; });
    }
    void Clear() { lines.clear(); }

  private:
    int id_;
};

class HubTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerData::dataFolder = ShippedData(); }
    PlayerData& MakeHub() {
        hubObject = GameObject::Create("PlayerData");
        return *hubObject->AddComponent<PlayerData>();
    }
    Engine engine;
    GameObject* hubObject = nullptr;
};

}  // namespace kyx::test
