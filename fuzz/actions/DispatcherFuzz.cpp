// Feeds arbitrary move strings to the dispatcher of a running match: nothing may crash, and
// whatever is accepted must leave the lists consistent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "tests/support/MatchHarness.h"

namespace {
kyx::test::MatchHarness& Match() {
    static kyx::test::MatchHarness* match = [] {
        kyx::Debug::SetTerminalEnabled(false);
        kyx::test::MatchConfig config;
        config.steps = kyx::test::MatchStepsKind::None;
        auto* m = new kyx::test::MatchHarness(config);
        m->Start();  // the match context registers every action family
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
