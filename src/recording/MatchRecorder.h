#pragma once
// The app-wide record player, reduced to holding the real local player aside during a replay.
#include "engine/core/Object.h"
#include "src/account/AccountRecords.h"

namespace kyx {

class MatchRecorder : public Singleton<MatchRecorder> {
  public:
    static MatchRecorder* INS() { return instance; }
    void Awake() override { SingletonAwake(); }

    KyxPlayer localPlayerData;  // the real local player while a recorded one stands in

    // The recorded player takes the local player's place for the replay.
    void EnterReplay(const KyxPlayer& recordedPlayer);
    // Puts the real local player back, with a fresh current match and an empty opponent.
    void LeaveReplay();

  private:
    bool replaying_ = false;
};

}  // namespace kyx
