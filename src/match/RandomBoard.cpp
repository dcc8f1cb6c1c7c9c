#include "src/match/MatchRecording.h"
#include "src/match/RandomBoard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchLesson.h"
#include "src/match/MatchHub.h"

using kyx::Debug;

int RandomBoard::GenerateRandomIndex() {
    const bool any =
        std::any_of(tabletops.begin(), tabletops.end(), [](const KyxBoard& b) { return b.available; });
    // Without an available arena the draw would never end.
    if (!any) return 0;
    for (;;) {
        const int index = random.Range(0, static_cast<int>(tabletops.size()));
        if (tabletops[static_cast<size_t>(index)].available) return index;
    }
}

void RandomBoard::Start() {
    MatchHub* hub = MatchHub::Get();
    if (hub && hub->IsHost())
        InstantiateArena(GenerateRandomIndex());
    else if (announced)
        InstantiateArena(*announced);
    else
        fallback_ = kFallbackTicks;
}

void RandomBoard::FixedUpdate() {
    if (fallback_ <= 0 || Finished() || --fallback_ > 0) return;
    Debug::Log("No arena announced by the server; choosing one here");
    InstantiateArena(GenerateRandomIndex());
}

void RandomBoard::InstantiateArena(int randomIndex) {
    if (Finished())
        return Debug::Log("Arena " + std::to_string(randomIndex) +
                          " came after the arena was built; ignored");
    if (randomIndex < 0 || static_cast<size_t>(randomIndex) >= tabletops.size())
        return Debug::LogError("Arena index " + std::to_string(randomIndex) + " names no arena; ignored");
    built_ = randomIndex;
    MatchRecording::Get().SetArena(randomIndex);
    fallback_ = 0;
    const std::string& name = tabletops[static_cast<size_t>(randomIndex)].name;
    // A lesson may force the art of its arena; the sounds stay those of the drawn one.
    const MatchLesson& lesson = MatchLesson::Get();
    const std::string forced = lesson.Playing() ? lesson.ForcedArena() : std::string();
    const std::string& art = forced.empty() ? name : forced;
    Debug::Log("About to instantiate arena: random_boards/baked/" + art + "/baked_prefab");
    MatchHooks::Get().BuildArena(art, name);
}
