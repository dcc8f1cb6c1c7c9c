/*
 * Checks the shared colour sequence and the choice of arena. The colour tests walk a generator
 * directly, then let the host of a two-client match start the sequence and draw equally many
 * colours on both clients to see that they agree. The arena tests build a one-client match as host
 * or guest through Chooser, let it tick, and read the outcome from the component and from a hook
 * that records the arenas built.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "src/actions/ColorSequenceStart.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/RandomBoard.h"
#include "src/match/RandomColorGenerator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TwoClientMatch.h"

namespace {

// A fresh generator per call keeps one walk from carrying on where another stopped.
std::vector<int> Walk(int first, bool backwards, int n) {
    RandomColorGenerator colors;
    colors.SyncRandomColorGenerators(first, backwards);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(colors.NextColor());
    return out;
}

TEST(ColourSequence, WalksTheTableBothWaysAndWrapsAtItsEnds) {
    // Forwards from 255 gives 2 then 7, backwards from 0 gives 7 then 2: the same neighbours
    // across the join, read in opposite order.
    EXPECT_EQ(Walk(255, false, 2), (std::vector<int>{2, 7}));
    EXPECT_EQ(Walk(0, true, 2), (std::vector<int>{7, 2}));
    EXPECT_EQ(Walk(3, false, 4), (std::vector<int>{6, 2, 4, 1}));
    // The table as a whole: so many of each colour.
    std::array<int, 8> counts{};
    // The colour itself is the index, so the table must hold nothing outside 0 to 7. The expected
    // counts add up to 256, in keeping with 255 as the last start used above.
    for (int c : RandomColorGenerator::listOfColors) counts[static_cast<size_t>(c)] += 1;
    EXPECT_EQ(counts, (std::array<int, 8>{37, 32, 33, 20, 35, 35, 28, 36}));
}

TEST(ColourSequence, TheHostsStartReachesBothClientsAndLeavesTheSharedRandomInStep) {
    kyx::test::TwoClientMatch match;
    ASSERT_TRUE(match.RunUntil(kyx::test::MatchStep::FirstTurn));
    match.With(match.guest(), [] { StartColorSequence(); });  // the guest starts nothing
    match.With(match.host(), [] { StartColorSequence(); });
    ASSERT_TRUE(match.Settle());
    std::vector<int> drawn[2];
    uint64_t next[2];
    int i = 0;
    for (kyx::test::MatchClient* c : {&match.host(), &match.guest()}) {
        // The static instance is read inside With so that each client draws from its own
        // generator. Both draw five colours before Next, so equal next values show that the
        // sequence used the match's random equally on both.
        match.With(*c, [&] {
            for (int k = 0; k < 5; ++k) drawn[i].push_back(RandomColorGenerator::instance->NextColor());
            next[i] = c->game().random.Next();
        });
        ++i;
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_NE(drawn[0], Walk(0, false, 5)) << "the host moved the sequence from its start";
    EXPECT_EQ(next[0], next[1]);
    // The guest called StartColorSequence too, so a count of one shows that its call sent nothing.
    EXPECT_EQ(std::count_if(match.host().delivered.begin(), match.host().delivered.end(),
                            [](const std::string& w) {
                                return w.find("/SyncRandomColorGenerators/") != std::string::npos;
                            }),
              1);
}

struct ArenaHooks : MatchHooks {
    std::vector<std::string> built;
    void BuildArena(const std::string& art, const std::string&) override { built.push_back(art); }
};

class Arena : public ::testing::Test {
  protected:
    // Replaces the match, so a RandomBoard from an earlier call must not be used afterwards, while
    // hooks keeps what it recorded. The tabletops and the announced index have to be set before
    // the tick, which is the component's first chance to act on them.
    RandomBoard* Chooser(bool host, std::optional<int> announced = std::nullopt) {
        kyx::test::MatchConfig config;
        config.host = host;
        config.steps = kyx::test::MatchStepsKind::None;
        match = std::make_unique<kyx::test::MatchHarness>(config);
        match->client().installedMatchHooks = &hooks;
        match->Start();
        auto* board = match->client().matchObject().AddComponent<RandomBoard>();
        board->tabletops = {{"a", false}, {"b", true}, {"c", true}};
        board->announced = announced;
        match->Tick();
        return board;
    }
    ArenaHooks hooks;
    std::unique_ptr<kyx::test::MatchHarness> match;
};

TEST_F(Arena, TheHostChoosesAtOnceAndTheGuestFallsBackAfterFiveSeconds) {
    RandomBoard* host = Chooser(true);
    ASSERT_TRUE(host->Finished());
    EXPECT_NE(host->BuiltIndex(), 0) << "an arena that is not available is never drawn";
    EXPECT_EQ(hooks.built.size(), 1u);

    hooks.built.clear();
    RandomBoard* guest = Chooser(false);
    // Chooser has ticked once already, so this makes kFallbackTicks - 1 in all, just short of the
    // fallback; the two ticks below carry it past.
    match->Tick(RandomBoard::kFallbackTicks - 2);
    EXPECT_FALSE(guest->Finished());
    match->Tick(2);
    EXPECT_TRUE(guest->Finished());
    EXPECT_EQ(hooks.built.size(), 1u);
}

TEST_F(Arena, TheServersIndexIsTakenOnceAndABadOneIsIgnored) {
    RandomBoard* guest = Chooser(false, 2);
    EXPECT_EQ(guest->BuiltIndex(), 2);
    kyx::test::LogCapture log;
    guest->InstantiateArena(1);  // came after the arena was built
    EXPECT_EQ(guest->BuiltIndex(), 2);
    EXPECT_EQ(hooks.built, std::vector<std::string>{"c"});

    guest = Chooser(false);
    // 7 lies beyond the three tabletops, 0 to 2, so nothing is built and the guest goes on
    // waiting.
    guest->InstantiateArena(7);
    EXPECT_FALSE(guest->Finished());
    EXPECT_TRUE(log.Contains("names no arena"));
    match->Tick(RandomBoard::kFallbackTicks);
    EXPECT_TRUE(guest->Finished()) << "the fallback still chooses";
}

}  // namespace
