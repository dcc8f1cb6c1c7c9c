#pragma once
// Enumerations shared by every part of a match (board, statuses, actions, cards, records).
// Plain and dependency-free on purpose: the account and catalogue code includes this too.

#include <optional>
#include <string_view>

enum class CardColors : int {
    none = -1,
    blue = 0,
    black = 1,
    brown = 2,
    green = 3,
    red = 4,
    orange = 5,
    gray = 6,
    purple = 7,
};

enum class Factions : int {
    alphaguard = 0,
    razorcorp = 1,
    shadowcell = 2,
    dawnlight = 3,
};

enum class Rarities : int {
    action = 0,
    neutral = 1,
    epic = 2,
    legendary = 3,
};

// A community card's home row, counted from the neutral row.
enum class StartingPosition : int {
    recruits = 1,
    loyalists = 2,
    allies = 3,
};

enum class Sex : int {
    unknown = 0,
    male = 1,
    female = 2,
};

enum class CardType : int {
    community = 0,
    faction = 1,
};

// The kill animation of a card.
enum class KillMode : int {
    Normal = 0,
    Cobalt = 1,
    DarkScar = 2,
    Azrael = 3,
    Chained = 4,
};

// A round-effect card lies face up or face down.
enum class Face : int {
    up = 0,
    down = 1,
};

// The board effect mode read by the card display, drag and move animation.
enum class EffectMode : int {
    Normal = 0,
    QuattroEffect = 1,
    VSorrowEffect = 2,
    ThirdEyeEffect = 3,
    ReversiEffect = 4,
    PhantomEffect = 5,
};

// The kind of the current match.
enum class TypeOfMatch : int {
    casual = 0,
    ranked = 1,
    friendMatch = 2,
    AI = 3,
    record = 4,
};

enum class LocalTimerOrder : int {
    StartTimer = 0,
    StopTimer = 1,
    ResumeTimer = 2,
    StartTimeBank = 3,
    TimeBankOut = 4,
    StartBubbleTimer = 5,
    StopBubbleTimer = 6,
    Overtime = 7,
    Sync = 8,
    ReSync = 9,
    CheckAndSync = 10,
    CheckStatus = 11,
    SetTimers = 12,
};

// Where an action on a queue came from.
enum class ActionOrigins : int {
    faction = 0,
    roundEffect = 1,
    lastingEffect = 2,
    gameManager = 3,
    other = 4,
    localtimer = 5,
};

enum class TimerStatus : int {
    RoundTimer = 0,
    SelfBankTimer = 1,
    OppBankTimer = 2,
    BubbleTimer = 3,
};

// Match results from the local player's point of view.
enum class GameResults : int {
    Victory = 0,
    Defeat = 1,
    Draw = 2,
    TimeVictory = 3,
    TimeDefeat = 4,
    SurrenderVictory = 5,
    SurrenderDefeat = 6,
};

// A match's statistics, counted per player by the moves and the recorder; the numbers are the
// records' own.
enum class MatchStats : int {
    CommMoves = 0,
    CommKills = 1,
    FactPlays = 2,
    LECKilled = 3,
    RevivedCards = 4,
    RERevealed = 5,
    CommFrozen = 6,
    CommRevived = 7,
    CommProtected = 8,
    CommAllied = 9,
    CommModded = 10,
    CommShuffles = 11,
    LongestRound = 12,
    LongestRoundTime = 13,
    ShortestRound = 14,
    ShortestRoundTime = 15,
};

// The one place that spells a faction as it travels on the wire, in REST fields and statistics
// keys. Faction 0 is "veravudare" outside the code.
constexpr std::string_view FactionWireText(Factions faction) {
    switch (faction) {
        case Factions::alphaguard:
            return "veravudare";
        case Factions::razorcorp:
            return "razorcorp";
        case Factions::shadowcell:
            return "shadowcell";
        case Factions::dawnlight:
            return "dawnlight";
    }
    return "";
}

// Lower-case name of a colour ("blue", ..., "none"), for labels and logs.
constexpr std::string_view CardColorName(CardColors color) {
    switch (color) {
        case CardColors::none:
            return "none";
        case CardColors::blue:
            return "blue";
        case CardColors::black:
            return "black";
        case CardColors::brown:
            return "brown";
        case CardColors::green:
            return "green";
        case CardColors::red:
            return "red";
        case CardColors::orange:
            return "orange";
        case CardColors::gray:
            return "gray";
        case CardColors::purple:
            return "purple";
    }
    return "none";
}

// Lower-case name of a rarity ("action", "neutral", "epic", "legendary").
constexpr std::string_view RarityName(Rarities rarity) {
    switch (rarity) {
        case Rarities::action:
            return "action";
        case Rarities::neutral:
            return "neutral";
        case Rarities::epic:
            return "epic";
        case Rarities::legendary:
            return "legendary";
    }
    return "";
}

// The colour of a lower-case name; only the eight colours, not "none".
constexpr std::optional<CardColors> CardColorFromName(std::string_view text) {
    for (int i = 0; i < 8; ++i)
        if (CardColorName(static_cast<CardColors>(i)) == text) return static_cast<CardColors>(i);
    return std::nullopt;
}
