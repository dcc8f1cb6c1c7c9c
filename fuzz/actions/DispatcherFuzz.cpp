// Feeds arbitrary move strings to the dispatcher of a running match: nothing may crash, and
// whatever is accepted must leave the lists consistent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveType.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "tests/support/MatchHarness.h"

namespace {
kyx::test::MatchHarness& Match() {
    static kyx::test::MatchHarness* match = [] {
        kyx::fuzz::QuietLog();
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
    // Senders the match knows, so the fuzzer reaches past the sender check: "A"/"B" and a byte
    // that picks a declared move type's name, so it also reaches every type's fields, or "a"/"b"
    // and the rest as it is.
    auto sender = [](char c) -> std::string { return c == 'A' || c == 'a' ? "Alice/" : "Bob/"; };
    if (text.size() >= 2 && (text[0] == 'A' || text[0] == 'B')) {
        auto types = MoveTypes::All();
        const MoveType& type = types[static_cast<uint8_t>(text[1]) % types.size()];
        text = sender(text[0]) + std::string(type.name) + "/" + text.substr(2);
    } else if (!text.empty() && (text[0] == 'a' || text[0] == 'b')) {
        text = sender(text[0]) + text.substr(1);
    }
    MoveDispatcher::handleActions(text);
    match.game().pendingActions.clear();
    match.timers().timerActions.clear();
    return 0;
}
