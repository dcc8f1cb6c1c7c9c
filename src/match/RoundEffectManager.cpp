#include "src/match/RoundEffectManager.h"

#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"

std::vector<FactionCard*>* RoundEffectManager::PendingList(RoundEffectMode listMode, int round) {
    if (listMode == RoundEffectMode::None) return nullptr;
    if (listMode == RoundEffectMode::GameEnd) return &gameEndList_;
    if (round < 0 || round >= kRounds) return nullptr;
    return &pendingRECLists_[static_cast<size_t>(listMode)][static_cast<size_t>(round)];
}

void RoundEffectManager::CustomUpdate() {
    GameManager* gm = GameManager::instance;
    auto* cards = PendingList(mode, gm ? gm->round : 0);
    if (!cards || cards->empty()) {
        mode = RoundEffectMode::None;
        return;
    }
    cards->front()->RECUpdate();
}
