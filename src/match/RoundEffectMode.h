#pragma once
// The round-effect moments; also the names of the pending round-effect lists. Names travel on
// the wire exactly as written here.

#include <array>
#include <optional>
#include <string_view>

enum class RoundEffectMode : int {
    None = 0,
    TurnSt1,
    TurnSt2,
    MovePhEnd1,
    MovePhEnd2,
    FacPhSt1,
    FacPhSt2,
    FacPhEnd1,
    FacPhEnd2,
    TurnEnd1,
    TurnEnd2,
    GameEnd,
    StartCard1,
    StartCard2,
    TurnStAfter1,
    TurnStAfter2,
    StartCardAfter1,
    StartCardAfter2,
    MovePhEndAfter1,
    MovePhEndAfter2,
    FacPhStAfter1,
    FacPhStAfter2,
    FacPhEndAfter1,
    FacPhEndAfter2,
    TurnEndAfter1,
    TurnEndAfter2,
    GameEnd1,
    GameEnd2,
    GameEndAfter1,
    GameEndAfter2,
};

inline constexpr std::array<std::string_view, 30> kRoundEffectModeNames = {
    "None",          "TurnSt1",         "TurnSt2",         "MovePhEnd1",      "MovePhEnd2",
    "FacPhSt1",      "FacPhSt2",        "FacPhEnd1",       "FacPhEnd2",       "TurnEnd1",
    "TurnEnd2",      "GameEnd",         "StartCard1",      "StartCard2",      "TurnStAfter1",
    "TurnStAfter2",  "StartCardAfter1", "StartCardAfter2", "MovePhEndAfter1", "MovePhEndAfter2",
    "FacPhStAfter1", "FacPhStAfter2",   "FacPhEndAfter1",  "FacPhEndAfter2",  "TurnEndAfter1",
    "TurnEndAfter2", "GameEnd1",        "GameEnd2",        "GameEndAfter1",   "GameEndAfter2",
};

// The calls the round-effect manager makes on the cards on the table when it enters a moment: the
// owner's on the cards of the player whose moment it is, the opponent's on the others.
enum class RoundEffectHook {
    OpponentStartTurn,
    OwnerStartTurn,
    OpponentEndMovePhase,
    OwnerEndMovePhase,
    OpponentEndFactionPlay,
    OwnerEndFactionPlay,
    OwnerEndTurn,
    OpponentEndTurn,
};

constexpr std::string_view RoundEffectModeName(RoundEffectMode mode) {
    auto index = static_cast<size_t>(mode);
    return index < kRoundEffectModeNames.size() ? kRoundEffectModeNames[index] : std::string_view{};
}

constexpr std::optional<RoundEffectMode> RoundEffectModeFromName(std::string_view name) {
    for (size_t i = 0; i < kRoundEffectModeNames.size(); ++i)
        if (kRoundEffectModeNames[i] == name) return static_cast<RoundEffectMode>(i);
    return std::nullopt;
}
