#pragma once
// A counter of the cards left in one player's faction deck, written each frame (only when the
// number changed).
#include "engine/core/Object.h"

namespace kyx {
class Text;
}  // namespace kyx

class FactionDeckCount : public kyx::Component {
  public:
    bool self = true;  // the local player's deck, else the opponent's
    kyx::Text* tm = nullptr;

    void Start() override;
    void Update() override;

  private:
    int shown_ = -1;
};
