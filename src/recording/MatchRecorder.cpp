#include "src/recording/MatchRecorder.h"

#include "src/account/PlayerData.h"

namespace kyx {

void MatchRecorder::EnterReplay(const KyxPlayer& recordedPlayer) {
    PlayerData* hub = PlayerData::instance;
    if (!hub) return;
    if (!replaying_) localPlayerData = hub->localPlayer;
    replaying_ = true;
    hub->localPlayer = recordedPlayer;
}

void MatchRecorder::LeaveReplay() {
    PlayerData* hub = PlayerData::instance;
    if (!hub || !replaying_) return;
    replaying_ = false;
    hub->localPlayer = localPlayerData;
    hub->currentMatch = MatchType{};
    hub->oponentPlayer = KyxPlayer{};
}

}  // namespace kyx
