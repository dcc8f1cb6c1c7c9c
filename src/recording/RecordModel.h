#pragma once
// A match record: a tree of plain records, each with its JSON debug form and its binary body.
// Records describe the match from the saving client's side: its player is the local player,
// turn 1, rows 0 to 2.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "src/match/MatchTypes.h"

namespace kyx {

class BinaryReader;
class BinaryWriter;

enum class RecordActionType : int {
    TurnStart = 0,
    TurnEnd = 1,
    TimerAction = 2,
    OvertimeStart = 3,
    MatchEnd = 4,
    ChangeRoundCheat = 5,
    CommDraw = 6,
    CommMove = 7,
    CommFreeze = 8,
    CommRevive = 9,
    CommKill = 10,
    CommProtect = 11,
    CommColor = 12,
    CommValueAdd = 13,
    CommValueChange = 14,
    CommShuffle = 15,
    CommShuffleEven = 16,
    CommSwap = 17,
    CommDupe = 18,
    FactDraw = 19,
    FactPlay = 20,
    FactDiscard = 21,
    FactRemoveFromHand = 22,
    FactSpawn = 23,
    FactOnTop = 24,
    REAdd = 25,
    REPlay = 26,
    RERemove = 27,
    REDestroy = 28,
    RENextCard = 29,
    LECPlay = 30,
    LECDiscard = 31,
    LECValue = 32,
    UIFactPlay = 33,
    UIUpdateRound = 34,
    UIStartPhase = 35,
    UIActivatePhase = 36,
    UIUpdateDraw = 37,
    UIMessage = 38,
};
// The kind's name as the code spells it ("CommMove"); "Unknown" for a value outside the table.
const char* RecordActionName(RecordActionType action);

constexpr int kMatchStatCount = 16;
// The stored order of a player's statistics array.
constexpr std::array<MatchStats, kMatchStatCount> kStoredStatOrder = {
    MatchStats::CommMoves,        MatchStats::CommKills,        MatchStats::FactPlays,
    MatchStats::LECKilled,        MatchStats::RevivedCards,     MatchStats::RERevealed,
    MatchStats::CommFrozen,       MatchStats::CommProtected,    MatchStats::CommAllied,
    MatchStats::CommModded,       MatchStats::CommRevived,      MatchStats::CommShuffles,
    MatchStats::LongestRound,     MatchStats::LongestRoundTime, MatchStats::ShortestRound,
    MatchStats::ShortestRoundTime};

enum class RecorderState : int { recording = 0, playing = 1, stop = 2 };

class RecordContainer {
  public:
    virtual ~RecordContainer() = default;
    virtual std::string ToJson() const { return "{}"; }
    virtual void Serialize(BinaryWriter&) const {}
    virtual void Deserialize(BinaryReader&) {}
    bool operator==(const RecordContainer&) const = default;
};

class RecordCardData : public RecordContainer {
  public:
    RecordCardData() = default;
    explicit RecordCardData(BinaryReader& reader) { Deserialize(reader); }
    std::string ToJson() const override;
    void Serialize(BinaryWriter& writer) const override;
    void Deserialize(BinaryReader& reader) override;
    bool operator==(const RecordCardData&) const = default;

    std::string cardID, fatherID, fatherOwner;
    int score = 0;
    CardColors color = CardColors::blue;
    KillMode killMode = KillMode::Normal;
    int position = 0;
    int swapPosition = -1;
    bool drawToPlateau = false;
    bool plateauVisibility = false;
    bool showPointAction = false;
    bool swapWithAfterlife = false;
    bool isLECAction = false;
    int lecActionPosition = 0;
};

class RecordFactionCardData : public RecordContainer {
  public:
    RecordFactionCardData() = default;
    explicit RecordFactionCardData(BinaryReader& reader) { Deserialize(reader); }
    std::string ToJson() const override;
    void Serialize(BinaryWriter& writer) const override;
    void Deserialize(BinaryReader& reader) override;
    bool operator==(const RecordFactionCardData&) const = default;

    std::string cardID, cardOwner, originalOwner;
    Face face = Face::up;
    std::string reModeList;
    int reRound = 0;
    int lecRow = 0;
    bool insertFromOpponent = false;
    Rarities cardToGetRarity = Rarities::action;
    bool getCardFromOppHand = false;
};

class RecordMatchAction : public RecordContainer {
  public:
    RecordMatchAction() = default;
    // A phase or draw step.
    RecordMatchAction(int round, int turn, RecordActionType action, int phase, int drawIndex, int drawNumber,
                      int time);
    // A shuffle step: CommShuffle when shuffleRow2 is -1, else CommShuffleEven.
    RecordMatchAction(int round, int turn, std::vector<std::string> shuffleID, int shuffleRow1,
                      int shuffleRow2, int time);
    explicit RecordMatchAction(BinaryReader& reader) { Deserialize(reader); }
    // A line break, then the step's compact JSON.
    std::string ToJson() const override;
    void Serialize(BinaryWriter& writer) const override;
    void Deserialize(BinaryReader& reader) override;
    // Equal in every stored field (the memory-only ones left out).
    bool operator==(const RecordMatchAction& other) const;

    int playerTurn = 0;
    int turnTime = 0;  // memory only: a TurnEnd step's turn length in recorder seconds
    RecordActionType action = RecordActionType::TurnStart;
    std::optional<RecordCardData> cardData;
    std::optional<RecordFactionCardData> factionCardData;
    int round = 0;
    int timeToWait = 0;
    std::optional<std::vector<std::string>> shuffleID;
    std::optional<std::vector<int>> shuffleRow;
    LocalTimerOrder timerOrder = LocalTimerOrder::CheckAndSync;
    std::string timerData = " ";
    std::string timerSenderName = " ";
    int phase = 0;
    std::optional<std::vector<int>> draws = std::vector<int>{0, 0, 0};
};

class RecordPlayerData : public RecordContainer {
  public:
    RecordPlayerData() = default;
    RecordPlayerData(std::string playerName, Factions factionName, int profileIcon, int level, int mmr,
                     int experience, std::vector<std::string> communitySkins);
    RecordPlayerData(std::string playerName, Factions factionName, std::vector<std::string> factionDeck,
                     int profileIcon, int level, int mmr, int experience,
                     std::vector<std::string> communitySkins);
    explicit RecordPlayerData(BinaryReader& reader) { Deserialize(reader); }
    std::string ToJson() const override;
    void Serialize(BinaryWriter& writer) const override;
    void Deserialize(BinaryReader& reader) override;
    bool operator==(const RecordPlayerData& other) const;

    void SetWinner(bool value) { winner = value; }
    void SetFirst(bool value) { isFirst = value; }
    void SetPicker(bool value) { isPicker = value; }
    void SetmatchStats(std::vector<int> stats) { matchStats = std::move(stats); }
    void SetFactionDeck(std::vector<std::string> ids) { factionDeck = std::move(ids); }
    void AddRoundScore(int score);
    void SetScorePerRoundArray();

    std::string playerName;
    Factions playerFactionName = Factions::alphaguard;
    int level = 0;
    int mmr = 0;
    int experience = 0;
    std::optional<std::vector<std::string>> factionDeck;
    std::optional<std::vector<std::string>> communitySkins;
    int profileIcon = 0;
    bool winner = false;
    bool isPicker = false;
    bool isFirst = false;
    std::optional<std::vector<int>> matchStats;
    std::optional<std::vector<int>> scorePerRound;
    int totalScore = 0;

  private:
    std::optional<std::vector<int>> scorePerRoundList;  // memory only, while recording
};

class RecordDataContainer : public RecordContainer {
  public:
    RecordDataContainer() = default;
    RecordDataContainer(RecordPlayerData localPlayer, RecordPlayerData opponentPlayer, TypeOfMatch matchType);
    RecordDataContainer(RecordPlayerData localPlayer, RecordPlayerData opponentPlayer, TypeOfMatch matchType,
                        int matchTime, GameResults endReason, int winner);
    explicit RecordDataContainer(BinaryReader& reader) { Deserialize(reader); }
    std::string ToJson() const override;
    // Needs a closed record (one with matchActions); throws RecordFormatError otherwise.
    void Serialize(BinaryWriter& writer) const override;
    void Deserialize(BinaryReader& reader) override;
    bool operator==(const RecordDataContainer& other) const;

    // Closes the record: time, result, the steps, the winner flag and both score arrays.
    void EndGame(int matchTime, GameResults endReason, const std::string& winnerName);

    std::optional<RecordPlayerData> LocalPlayerData;
    std::optional<RecordPlayerData> OpponentPlayerData;
    int matchTime = 0;
    GameResults endReason = GameResults::Victory;
    std::optional<std::vector<std::string>> communityDeck;
    TypeOfMatch matchType = TypeOfMatch::casual;
    int randomBoard = 0;
    std::optional<std::vector<RecordMatchAction>> matchActions;
    std::vector<RecordMatchAction> matchActionsList;  // memory only: the steps as recorded
};

// The whole body of a closed record, and a body read back whole: trailing bytes, a truncated
// body or a value out of its range throw RecordFormatError.
std::string WriteRecordBody(const RecordDataContainer& record);
RecordDataContainer ReadRecordBody(std::string_view body);

}  // namespace kyx
