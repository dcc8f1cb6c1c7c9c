#pragma once
// The round-effect moments as the loop and the action base see them: the current mode and the
// pending round-effect cards per mode and round.

#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "src/match/RoundEffectMode.h"

class FactionCard;

class RoundEffectManager : public kyx::Component {
  public:
    static inline RoundEffectManager* instance = nullptr;
    static constexpr int kRounds = 20;

    RoundEffectMode mode = RoundEffectMode::None;

    RoundEffectManager() { instance = this; }
    ~RoundEffectManager() override {
        if (instance == this) instance = nullptr;
    }

    // The pending cards of a moment and round; GameEnd is one list whatever the round. None for
    // the mode None or a round out of range.
    std::vector<FactionCard*>* PendingList(RoundEffectMode listMode, int round);

    // One tick of the current moment: the first pending card acts; an empty list ends the moment.
    virtual void CustomUpdate();

  private:
    std::array<std::array<std::vector<FactionCard*>, kRounds>, 30> pendingRECLists_{};
    std::vector<FactionCard*> gameEndList_;
};
