#pragma once
// The end panel's texts: the result title and animation of a live match or a replay, the result
// label, the statistic lines' values and the generic value bar's text.
#include <optional>
#include <string>

#include "src/match/MatchTypes.h"
#include "src/recording/RecordModel.h"

namespace kyx {

struct ResultTitle {
    std::string text;
    const char* trigger = "OnVictory";
    bool removeRating = false;  // a draw has no rating change to show
};

// A live match's title (the key's text) and animation, by its result.
ResultTitle LiveResultTitle(GameResults result);
// A replay's: the winner's name in capitals for each "*"; none for a surrender result.
std::optional<ResultTitle> ReplayResultTitle(GameResults reason, const std::string& winnerName);
// The small result label's text; none where the label stays as it is.
std::optional<std::string> ResultLabelText(GameResults result, bool replay, const std::string& winnerName);

// ": " and the value of one statistic: a card count with its word, shuffles, a round's number or a
// round's time as minutes and seconds.
std::string StatSuffix(MatchStats stat, int value);
// At least two digits: 7 reads 07, 123 stays 123.
std::string TwoDigits(int value);
// "30 <grey>/ 120</grey>".
std::string GenericBarText(int value, int target);

}  // namespace kyx
