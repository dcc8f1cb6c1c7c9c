// A whole match between two clients in which each side plays a faction card every turn.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/match/GameManager.h"
#include "tests/support/TwoClientMatch.h"

namespace {

TEST(FactionMatch, EachSidePlaysAFactionCardEveryTurnAndBothClientsAgreeAfterEveryMove) {
    kyx::test::TwoClientMatch match(kyx::test::FactionMatchConfig());
    ASSERT_TRUE(match.PlayUntilFinished());
    const auto& seen = match.host().delivered;
    // Once the two lists are known to be equal, the counts taken from the host's list hold for the
    // guest as well.
    EXPECT_EQ(seen, match.guest().delivered);
    auto count = [&seen](const std::string& type) {
        return std::count_if(seen.begin(), seen.end(), [&type](const std::string& w) {
            // The slashes on both sides make the type match as a whole field, so a longer type
            // name that contains it is not counted.
            return w.find("/" + type + "/") != std::string::npos;
        });
    };
    EXPECT_EQ(count("InsertFactionCardAction"), 16) << "one play per turn";
    EXPECT_EQ(count("RemoveFactionCard"), 16) << "every play ends with its removal";
    EXPECT_GT(count("CommDragConsequence"), 16) << "the movement cards moved cards";
    EXPECT_GT(match.agreementChecks, 48);
    const GameResults host = match.host().game().gameResult, guest = match.guest().game().gameResult;
    // The results have to mirror each other: a win on one client needs a defeat on the other. Two
    // victories or two defeats would mean that the clients disagree.
    EXPECT_TRUE((host == GameResults::Draw && guest == GameResults::Draw) ||
                (host == GameResults::Victory && guest == GameResults::Defeat) ||
                (host == GameResults::Defeat && guest == GameResults::Victory));
}

}  // namespace
