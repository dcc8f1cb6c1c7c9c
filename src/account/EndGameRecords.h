#pragma once
// The server's end-of-match answers ("End Game", "Level Rewards") and the result words of "end game".
#include <optional>
#include <string>
#include <string_view>

#include "src/match/MatchTypes.h"

namespace kyx {

struct EndGameResult {
    std::string result;  // the server's result word
    std::string matchType;
    int mmr = 0;  // rating change
    int common_currency = 0;
    int experience = 0;

    // The record of the JSON object text; none (logged) when the text is not such an object or a
    // field has the wrong type. Missing fields stay 0 or empty.
    static std::optional<EndGameResult> FromJSON(std::string_view text);
};

struct LevelRewards {
    int credits = 0;
    int dna = 0;
    int packs = 0;

    static std::optional<LevelRewards> FromJSON(std::string_view text);
};

// "normalWin", "normalDefeat", "tie", "timeWin", "timeDefeat", "surrenderWin", "surrenderDefeat".
std::string_view ResultWord(GameResults result);

}  // namespace kyx
