#pragma once
// The automated test mode's player: while the test mode runs, it answers every choice of the
// local side with a random legal one (the starting card, movements, faction plays, card, row,
// hand and afterlife choices, the turn-order pick, interruptions, confirmation dialogs), as the
// player's input would, and notes each in the test mode's turn log. Its choices come from a
// stream of its own derived from the match seed, so the match's shared stream stays in step with
// the other client's. It acts only while its match is the current one.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

class MatchContext;

class TestModePlayer : public kyx::Component {
  public:
    static constexpr uint64_t kStreamSalt = 0x74657374706c6179ull;

    MatchContext* context = nullptr;
    kyx::RandomSource random;
    int delayBetweenActions = 10;
    bool prioritizeFactionCards = false;

    void FixedUpdate() override;
    // Makes the next automatic choice when one is due; true when it made one.
    bool Act();

  private:
    int wait_ = 0;
};
