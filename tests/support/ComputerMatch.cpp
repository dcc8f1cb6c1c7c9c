/*
 * Runs a match of one client against its computer player: the constructor joins the relay to the
 * move dispatcher, and each check of the run's condition may make one scripted move for the local
 * side before testing for the end.
 */
#include "tests/support/ComputerMatch.h"

#include <algorithm>

#include "src/actions/MoveDispatcher.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TwoClientMatch.h"

namespace kyx::test {

MatchConfig ComputerMatchConfig(bool withFactionCards) {
    MatchConfig config = withFactionCards ? FactionMatchConfig() : WholeMatchConfig();
    config.opponent = OpponentKind::Computer;
    config.opponentName = "Machine";
    config.matchType = TypeOfMatch::AI;
    return config;
}

ComputerMatch::ComputerMatch(MatchConfig config) : MatchHarness(std::move(config)) {
    relay().dispatcher = [](const std::string& wire) { MoveDispatcher::handleActions(wire); };
}

bool ComputerMatch::PlayUntilFinished(int maxTicks) {
    return RunUntil(
        [this] {
            // A move that tests false means the script has nothing to do now, and the match just
            // runs on.
            if (ScriptedMove move = NextScriptedMove(client())) MakeScriptedMove(client(), move);
            return Reached(MatchStep::Finished);
        },
        maxTicks);
}

int ComputerMatch::ComputerMoves() const {
    const auto& sent = SentStrings();
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const std::string& wire) {
        return wire.find("/AIMovedCardAction/") != std::string::npos;
    }));
}

}  // namespace kyx::test
