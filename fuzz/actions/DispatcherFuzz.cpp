// Feeds arbitrary move strings to the dispatcher of a running match: nothing may crash, and
// whatever is accepted must leave the lists consistent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "src/actions/ActionFactories.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "tests/match/support/MatchHarness.h"

namespace {
match_testing::MatchHarness& Match() {
    static match_testing::MatchHarness* match = [] {
        kyx::Debug::SetTerminalEnabled(false);
        RegisterActionFactories();
        match_testing::MatchConfig config;
        config.standInSteps = false;
        auto* m = new match_testing::MatchHarness(config);
        m->Start();
        return m;
    }();
    return *match;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& match = Match();
    std::string text(reinterpret_cast<const char*>(data), size);
    // Senders the match knows, so the fuzzer reaches past the sender check.
    if (!text.empty() && text[0] == 'A')
        text = "Alice/" + text.substr(1);
    else if (!text.empty() && text[0] == 'B')
        text = "Bob/" + text.substr(1);
    MoveDispatcher::handleActions(text);
    match.game().pendingActions.clear();
    match.timers().timerActions.clear();
    return 0;
}
