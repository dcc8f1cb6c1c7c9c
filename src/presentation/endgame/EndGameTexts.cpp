/*
 * Turns match results and plain numbers into the strings of the end panel, without keeping any
 * state. The live titles are the base: the replay title and the result label fall back on them
 * where no winner has to be named. An empty optional tells the caller to leave its label alone.
 * Captions are looked up at each call, so a text follows the language loaded at that moment.
 */
#include "src/presentation/endgame/EndGameTexts.h"

#include "engine/text/Utf8.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

// Names may hold letters outside ASCII ("José" is "JOSÉ").
std::string Upper(const std::string& text) {
    return Utf8::ToUpper(text);
}

// Copies byte by byte, which keeps UTF-8 letters whole since none of their bytes equals "*". The
// inserted name isn't scanned again: "* WINS" with "A*B" gives "A*B WINS".
std::string WithName(const std::string& text, const std::string& name) {
    std::string out;
    for (char c : text) out += c == '*' ? name : std::string(1, c);
    return out;
}

}  // namespace

ResultTitle LiveResultTitle(GameResults result) {
    switch (result) {
        case GameResults::Victory:
        case GameResults::SurrenderVictory:
            return {Localized("loc_txt_match_endgame_victory"), "OnVictory"};
        case GameResults::TimeVictory:
            return {Localized("loc_txt_match_endgame_tvictory"), "OnVictory"};
        case GameResults::Defeat:
        case GameResults::SurrenderDefeat:
            return {Localized("loc_txt_match_endgame_defeat"), "OnDefeat"};
        case GameResults::TimeDefeat:
            return {Localized("loc_txt_match_endgame_tdefeat"), "OnDefeat"};
        // A draw shares the defeat intro, but its flag asks for the rating to be removed.
        case GameResults::Draw:
            return {Localized("loc_txt_match_endgame_draw"), "OnDefeat", true};
    }
    // Reached only by a value outside the enum's cases, which then reads as a draw.
    return {Localized("loc_txt_match_endgame_draw"), "OnDefeat", true};
}

// Victory and defeat share a title in each pair, because the text names the winner whichever side
// won; hence the victory intro for all but a draw.
std::optional<ResultTitle> ReplayResultTitle(GameResults reason, const std::string& winnerName) {
    switch (reason) {
        case GameResults::Victory:
        case GameResults::Defeat:
            return ResultTitle{WithName(Localized("loc_txt_recordend_victory"), Upper(winnerName)),
                               "OnVictory"};
        case GameResults::TimeVictory:
        case GameResults::TimeDefeat:
            return ResultTitle{WithName(Localized("loc_txt_recordend_timevictory"), Upper(winnerName)),
                               "OnVictory"};
        case GameResults::SurrenderVictory:
        case GameResults::SurrenderDefeat:
            return ResultTitle{WithName(Localized("loc_txt_recordend_surrender"), Upper(winnerName)),
                               "OnVictory"};
        case GameResults::Draw:
            return LiveResultTitle(GameResults::Draw);
    }
    return std::nullopt;
}

std::optional<std::string> ResultLabelText(GameResults result, bool replay, const std::string& winnerName) {
    if (replay) {
        switch (result) {
            case GameResults::TimeVictory:
                return Upper(winnerName) + " TIME VICTORY";
            case GameResults::Victory:
                return Upper(winnerName) + " VICTORY";
            case GameResults::Draw:
                return Localized("loc_txt_match_endgame_draw");
            // In a replay, defeats and surrenders of either side give no text.
            default:
                return std::nullopt;
        }
    }
    switch (result) {
        case GameResults::SurrenderVictory:
        case GameResults::SurrenderDefeat:
            return std::nullopt;
        default:
            // Only the title's text is used here; its trigger and rating flag are dropped.
            return LiveResultTitle(result).text;
    }
}

std::string TwoDigits(int value) {
    // The sign is taken off before padding and put back after it, so -7 reads "-07" and not "-7".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 2) digits = "0" + digits;
    return (value < 0 ? "-" : "") + digits;
}

std::string StatSuffix(MatchStats stat, int value) {
    const std::string count = std::to_string(value);
    switch (stat) {
        case MatchStats::CommShuffles:
            return ": " + count + " " + Localized("loc_txt_matchstats_shuffles");
        case MatchStats::LongestRound:
        case MatchStats::ShortestRound:
            return ": " + count;
        case MatchStats::LongestRoundTime:
        case MatchStats::ShortestRoundTime:
            // The value is in seconds: 125 gives 125 / 60 = 2 and 125 % 60 = 5, so ": 02:05 " and
            // the minutes caption.
            return ": " + TwoDigits(value / 60) + ":" + TwoDigits(value % 60) + " " +
                   Localized("loc_tit_missions_min");
        // The remaining statistics are card counts; only exactly 1 takes the singular, so 0 reads
        // with the plural word.
        default:
            return ": " + count + " " +
                   Localized(value == 1 ? "loc_txt_matchstats_card" : "loc_txt_matchstats_cards");
    }
}

std::string GenericBarText(int value, int target) {
    return std::to_string(value) + " <color=#8E8E8EFF>/ " + std::to_string(target) + "</color>";
}

}  // namespace kyx
