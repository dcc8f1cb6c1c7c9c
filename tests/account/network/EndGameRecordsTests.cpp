// The result words of "end game" are the server's vocabulary: one per match result.
#include <gtest/gtest.h>

#include "src/account/EndGameRecords.h"

namespace kyx::test {
namespace {

TEST(ResultWord, OneWordPerResult) {
    const std::pair<GameResults, const char*> table[] = {
        {GameResults::Victory, "normalWin"},
        {GameResults::Defeat, "normalDefeat"},
        {GameResults::Draw, "tie"},
        {GameResults::TimeVictory, "timeWin"},
        {GameResults::TimeDefeat, "timeDefeat"},
        {GameResults::SurrenderVictory, "surrenderWin"},
        {GameResults::SurrenderDefeat, "surrenderDefeat"},
    };
    for (auto [result, word] : table) EXPECT_EQ(ResultWord(result), word);
}

}  // namespace
}  // namespace kyx::test
