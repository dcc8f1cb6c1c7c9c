#pragma once
// The replay's controls over the match: pause and resume, the speed down and up with its label,
// one button per round (those after the record's last round removed) with the marker over the
// round a jump runs to, and the way back to the menu. What the app sends during a replay goes
// straight to the move dispatcher, after the tick that sent it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {
class Button;
class MatchRecorderManager;
class ReplayDriver;
class Text;
}  // namespace kyx

class ReplayControlsBar : public kyx::Component {
  public:
    static constexpr int kRounds = 8;
    static inline ReplayControlsBar* instance = nullptr;
    // restartAtRound: the record store's restart; returnToMenu: leaving the replay.
    static ReplayControlsBar* Create(kyx::MatchRecorderManager& recorder,
                                     std::function<void(int)> restartAtRound,
                                     std::function<void()> returnToMenu);

    kyx::Button* pauseButton = nullptr;
    kyx::Button* slowerButton = nullptr;
    kyx::Button* fasterButton = nullptr;
    kyx::Button* menuButton = nullptr;
    std::array<kyx::Button*, kRounds> roundButtons{};
    kyx::Text* speedLabel = nullptr;
    kyx::GameObject* roundMarker = nullptr;

    // The strings the replay sent, for the dispatcher at the next tick.
    std::vector<std::string> outbox;

    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

  private:
    kyx::ReplayDriver* Driver() const;
    void Attach(kyx::ReplayDriver& driver);
    void ShowMarker(int round);
    void LimitRounds(int maxRound);

    kyx::MatchRecorderManager* recorder_ = nullptr;
    kyx::ReplayDriver* attached_ = nullptr;
    std::function<void(int)> restartAtRound_;
    std::function<void()> returnToMenu_;
    std::function<void(const std::string&)> savedSender_;
};
