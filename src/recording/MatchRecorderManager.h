#pragma once
// The per-match recorder: builds the match's record from the calls the match, the actions and
// the dispatcher make through the recording seam (turn starts and ends, every step with its round
// and time into the turn, per-turn scores, sixteen statistics per player), closes it at the end
// and, on the host, hands it to the record store. A lesson and a replay record nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "src/actions/ActionRecording.h"
#include "src/recording/RecordModel.h"
#include "src/recording/ReplayDriver.h"

class MatchHub;

namespace kyx {

class MatchRecorderManager : public Component, public ActionRecording {
  public:
    static inline MatchRecorderManager* INS = nullptr;
    using StatTable = std::array<int, kMatchStatCount>;  // indexed by MatchStats

    MatchRecorderManager();
    ~MatchRecorderManager() override;
    void Start() override;
    void OnDestroy() override;

    // Recording operations (nothing unless recording).
    void Record(RecordActionType action, int turn, std::optional<RecordCardData> cardData = std::nullopt);
    void RecordFactionStep(RecordActionType action, int turn, RecordFactionCardData data);
    void RecordShuffle(const std::vector<std::string>& cardsIDs, int row1, int row2);
    void RecordTimerAction(LocalTimerOrder order, const std::string& data);
    void RecordPhaseStep(RecordActionType action, int turn, int phase, int drawIndex, int drawNumber);
    void RecordValueLECAction(RecordCardData cardData, RecordFactionCardData factionCardData);
    void IncrementMatchStat(MatchStats stat, const std::string& playerName);
    void SetPicker(int playerTurn);
    void GetRandomBoard(int index);
    void OnEndMatch(GameResults result, const std::string& winnerName);
    void SaveRecord();

    // Queries.
    const StatTable* GetMatchStats(int playerTurn) const;
    std::string GetMatchWinner() const;
    std::string GetFirstPlayer() const;
    std::array<int, 2> GetLongestRound(int playerTurn) const;
    std::array<int, 2> GetShortestRound(int playerTurn) const;
    // The statistics in their stored order, and back (a shorter list leaves the rest at 0).
    static std::vector<int> StoredStats(const StatTable& table);
    static StatTable StatsFromStored(const std::optional<std::vector<int>>& stored);

    // The recording seam.
    bool Exists() const override { return record.has_value(); }
    bool IsRecording() const override { return recorderState == RecorderState::recording; }
    void Tick() override;
    void RecordCommMove(const std::string& cardID, int row) override;
    void RecordCommDraw(const std::string& cardID, int row, bool plateau, bool visible) override;
    void IncrementMatchStat(const std::string& stat, bool local) override;
    void RecordFaction(FactionRecordType type, int turn, const FactionRecord& data) override;
    void SetCommunityDeck(const std::vector<CommunityCard*>& deck) override;
    void NotePicker(int picker) override { SetPicker(picker); }
    void TurnStart(int turn) override { Record(RecordActionType::TurnStart, turn); }
    void UIUpdateDraw(int turn, int drawIndex, int drawNumber) override;
    void RecordPhaseAction(int code, int turn) override;
    void SetPlayerScores(int local, int opponent) override { playersScore = {local, opponent}; }
    void SetArena(int index) override { GetRandomBoard(index); }
    void TimeBankOut() override;
    void EndMatch(GameResults result, const std::string& winnerName) override {
        OnEndMatch(result, winnerName);
    }
    std::string FirstPlayerName() const override { return GetFirstPlayer(); }
    void Record(const BoardRecord& record) override;
    void IncrementMatchStatFor(int stat, const std::string& playerName) override;
    void RecordTurnEnd(int turn) override { Record(RecordActionType::TurnEnd, turn); }
    void RecordMessage(int turn, const std::string& text, const std::string& sender) override;
    void RecordTimerAction(int order, const std::string& data) override;
    void RecordFactOnTop(int turn, const std::string& cardName) override;
    void SetFirstPlayer(const std::string& name) override { firstPlayerName = name; }
    void SetFactionDecks() override;
    GameResults RecordedEndReason() const override;
    void SetFactionDecksFromRecord() override;
    void NewRound(int turn) override;
    void ReplayTurnEnded(int newTurn) override;

    // The replay of record, once the recorder started in a replay (none otherwise, or without a
    // record); its screen and restart are set by the scene before the first round.
    ReplayDriver* replay() { return replay_.get(); }
    // The settings' "RecorderVelocity" the replay starts at.
    int storedSpeedIndex = 1;

    // The match's hub; null: the current one. Two clients in one engine give each its own.
    const MatchHub* hub = nullptr;
    bool recordSaved = false;
    int maxRound = 0;
    std::string firstPlayerName;
    int turnTimeStart = 0;
    int turnTime = 0;
    int recordTime = 0;
    int ticksLeft = 50;
    // Where the current turn's length is counted from, in the engine's fixed ticks: the arrival of
    // the turn owner's clock start, or else of the previous turn's end. Both clients receive these
    // strings alike, so both time a turn the same, whatever each still had to play out locally.
    std::optional<int64_t> turnClockFrom;
    std::array<int, 2> playersScore{0, 0};
    std::optional<RecordDataContainer> record;
    RecorderState recorderState = RecorderState::stop;
    StatTable p1MatchStats{}, p2MatchStats{};

  private:
    bool Recording() const { return record && recorderState == RecorderState::recording; }
    const MatchHub* Hub() const;
    int MatchTurn() const;
    int MatchRound() const;
    int TimeIntoTurn() const;
    void CreateRecord();
    // A replay's record (set before the recorder starts): its statistics and totals.
    void StartReplay();
    void Append(RecordMatchAction step);
    std::unique_ptr<ReplayDriver> replay_;
};

}  // namespace kyx
