#include "src/actions/ColorSequenceStart.h"

#include "engine/core/Random.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/RandomColorGenerator.h"

void StartColorSequence() {
    MatchHub* hub = MatchHub::Get();
    GameManager* gm = GameManager::instance;
    if (!hub || !hub->IsHost() || !gm) return;
    // A stream of its own: a draw on the host alone must not move the match's shared one.
    kyx::RandomSource random(gm->random.seed() ^ 0x636f6c6f7572ull);
    const int first = random.Range(0, RandomColorGenerator::kLength);
    const bool backwards = random.Value() < 0.5f;
    hub->SendAction(MoveWire::SyncRandomColorGenerators(hub->LocalPlayerName(), first, backwards));
}
