/*
 * Turns the server's end-of-match JSON texts into plain records and names each match result by a
 * word. Both FromJSON methods take the same path: ParseObject accepts the text as a JSON object,
 * then ReadInt and ReadText copy the fields one by one into a record that starts with its
 * defaults. The first failure is logged under the record's title and yields nullopt, so a caller
 * never gets a half-filled record.
 */
#include "src/account/EndGameRecords.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"

namespace kyx {

namespace {

// Reads an optional field; false (logged) when it is present with another type or out of range.
bool ReadInt(const nlohmann::json& j, const char* key, int& out, std::string_view what) {
    auto it = j.find(key);
    // Absent and null count alike: out keeps the default its caller gave it.
    if (it == j.end() || it->is_null()) return true;
    // A floating-point number is refused even when whole: 12 passes, 12.0 does not. The value is
    // read as 64 bits before the range test, so 3000000000 is logged as a bad field instead of
    // being cut down to an int.
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
            return true;
        }
    }
    Debug::LogError(std::string(what) + ": bad field \"" + key + "\"");
    return false;
}

// Treats absent and null fields as ReadInt does; a number is refused, not turned into text.
bool ReadText(const nlohmann::json& j, const char* key, std::string& out, std::string_view what) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    Debug::LogError(std::string(what) + ": bad field \"" + key + "\"");
    return false;
}

std::optional<nlohmann::json> ParseObject(std::string_view text, std::string_view what) {
    std::string refused;
    auto j = ParseOutsideJson(text, refused);
    if (j.is_discarded()) {
        Debug::LogError(std::string(what) + ": " + refused);
        return std::nullopt;
    }
    if (!j.is_object()) {
        Debug::LogError(std::string(what) + ": not a JSON object");
        return std::nullopt;
    }
    return j;
}

}  // namespace

std::optional<EndGameResult> EndGameResult::FromJSON(std::string_view text) {
    constexpr std::string_view what = "End Game";
    auto j = ParseObject(text, what);
    if (!j) return std::nullopt;
    EndGameResult r;
    if (!ReadText(*j, "result", r.result, what) || !ReadText(*j, "matchType", r.matchType, what) ||
        !ReadInt(*j, "mmr", r.mmr, what) || !ReadInt(*j, "common_currency", r.common_currency, what) ||
        !ReadInt(*j, "experience", r.experience, what))
        return std::nullopt;
    return r;
}

std::optional<LevelRewards> LevelRewards::FromJSON(std::string_view text) {
    constexpr std::string_view what = "Level Rewards";
    auto j = ParseObject(text, what);
    if (!j) return std::nullopt;
    LevelRewards r;
    if (!ReadInt(*j, "credits", r.credits, what) || !ReadInt(*j, "dna", r.dna, what) ||
        !ReadInt(*j, "packs", r.packs, what))
        return std::nullopt;
    return r;
}

std::string_view ResultWord(GameResults result) {
    switch (result) {
        case GameResults::Victory:
            return "normalWin";
        case GameResults::Defeat:
            return "normalDefeat";
        case GameResults::Draw:
            return "tie";
        case GameResults::TimeVictory:
            return "timeWin";
        case GameResults::TimeDefeat:
            return "timeDefeat";
        case GameResults::SurrenderVictory:
            return "surrenderWin";
        case GameResults::SurrenderDefeat:
            return "surrenderDefeat";
    }
    // Reached only by a value outside the enumerators. With no default case above, the compiler
    // can warn when a new enumerator lacks its word.
    return "tie";
}

}  // namespace kyx
