#pragma once
// The match clocks on screen, under the top bar: the local player's time bank on the left, the
// turn clock in the middle, the opponent's bank on the right, each with its seconds and a bar,
// the banks in their factions' colours (the faction bubble shows the bubble clock).
// Hidden in matches whose clocks do not run.
#include <string>

#include "engine/core/Object.h"

namespace kyx {

class Image;
class Text;

class MatchClocks : public Component {
  public:
    // The top of the banks' line, in canvas units from the top.
    static constexpr float kBankTop = -124;
    // The top of the turn clock's line, under the phase icons.
    static constexpr float kTurnTop = -100;
    static MatchClocks* Create(GameObject* hudRoot);
    void Update() override;

    const std::string& RoundText() const;
    const std::string& SelfBankText() const;
    const std::string& OpponentBankText() const;
    bool Shown() const;

  private:
    struct Clock {
        Text* label = nullptr;
        Image* bar = nullptr;
        Image* track = nullptr;
    };
    GameObject* strip_ = nullptr;
    Clock round_, self_, opponent_;
};

}  // namespace kyx
