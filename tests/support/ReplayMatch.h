#pragma once
// A recorded match and its replay, for the replay's tests and benchmarks:
//
//   RecordedMatch live = PlayRecordedMatch(FactionMatchConfig());   // both clients record
//   ReplayClient replay(*live.record, FactionMatchConfig());          // the host's record
//   replay.RunToEnd();
//   EXPECT_EQ(replay.turnBoards, live.turnBoards);
//
// A turn board is the whole board (BoardText.h: rows, values, colours, statuses, afterlife, deck,
// scores, faction hands, decks and discards) in the host's numbering, taken at the tick the
// match passed its turn, with the round and turn it passed to.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/recording/RecordModel.h"
#include "tests/support/MatchHarness.h"

namespace kyx {
class Engine;
class MatchRecorderManager;
class ReplayDriver;
}  // namespace kyx

namespace kyx::test {

struct TurnBoard {
    int round = 0;
    int turn = 0;
    std::string board;
    bool operator==(const TurnBoard&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TurnBoard& board);

struct RecordedMatch {
    bool finished = false;
    // The host's closed record, and the host's board at every turn change.
    std::optional<RecordDataContainer> record;
    std::vector<TurnBoard> turnBoards;
};
// A whole two-client match with both recorders on (the scripted players of TwoClientMatch).
RecordedMatch PlayRecordedMatch(const MatchConfig& hostConfig, int maxTicks = 200000);

// One headless client replaying a record as the recorded local player (host's config: the
// catalogues; names, decks and order come from the record). It runs in the engine that is
// running (an integration test's), or in an engine of its own when none is. What it sends comes
// straight back to its dispatcher, as in a replay in the app.
class ReplayClient {
  public:
    // speedIndex: the stored replay speed it starts at (3: the top speed).
    ReplayClient(const RecordDataContainer& record, const MatchConfig& recordedConfig, int speedIndex = 1);
    ~ReplayClient();

    MatchClient& client() { return *client_; }
    GameManager& game();
    MatchRecorderManager& recorder() { return *recorder_; }
    ReplayDriver* driver();
    // Ticks until the match finished or the replay stopped for good (an error); false when
    // maxTicks passed first. eachTick runs after every tick.
    bool RunToEnd(int maxTicks = 400000);
    bool RunUntil(const std::function<bool()>& condition, int maxTicks = 400000);
    std::function<void()> eachTick;
    // Where the replay stands (round, turn, the match's list, each player's next step), for a
    // failure's message.
    std::string State();
    // The board at every turn change, as RecordedMatch::turnBoards.
    std::vector<TurnBoard> turnBoards;

  private:
    void NoteTurnChange();
    void Tick();
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MatchClient> client_;
    std::vector<std::string> outbox_;
    MatchRecorderManager* recorder_ = nullptr;
    int round_ = 0, turn_ = 0;
};

}  // namespace kyx::test
