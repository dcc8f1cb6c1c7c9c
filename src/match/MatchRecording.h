#pragma once
// What the match tells the match recorder: its steps, statistics, clocks and end. The match's
// hook interfaces forward their recorder calls here by default, so a scene's presentation hooks
// and the recorder stay apart. The defaults do nothing (a headless match, a lesson, a replay);
// the match context installs the recorder.

#include <string>
#include <vector>

#include "src/match/MatchTypes.h"

class CommunityCard;
class FactionCard;

enum class FactionRecordType {
    FactPlay,
    FactDiscard,
    FactDraw,
    FactSpawn,
    FactRemoveFromHand,
    LECPlay,
    LECDiscard,
    REAdd,
    REPlay,
    RERemove,
    REDestroy,
    RENextCard
};

struct FactionRecord {
    std::string cardID;
    std::string cardOwner;
    std::string originalOwner;
    bool insertFromOpponent = false;
    int lecRow = -1;  // a lasting effect's row
    // Round effects: the face placed, the action list left or fetched for, its round, the rarity
    // fetched and whether from the opponent's hand.
    Face face = Face::up;
    std::string reModeList;
    int reRound = 0;
    Rarities cardToGetRarity = Rarities::action;
    bool getCardFromOppHand = false;
};

class MatchRecording {
  public:
    virtual ~MatchRecording() = default;

    virtual bool Exists() const { return false; }
    virtual bool IsRecording() const { return false; }
    virtual void Tick() {}

    virtual void RecordCommMove(const std::string& /*cardID*/, int /*row*/) {}
    virtual void RecordCommDraw(const std::string& /*cardID*/, int /*row*/, bool /*plateau*/,
                                bool /*visible*/) {}
    // stat: a statistic's name ("CommMoves"); local: counted for the local player, else the opponent.
    virtual void IncrementMatchStat(const std::string& /*stat*/, bool /*local*/) {}
    virtual void RecordFaction(FactionRecordType, int /*turn*/, const FactionRecord&) {}

    virtual void SetCommunityDeck(const std::vector<CommunityCard*>&) {}
    virtual void SetFactionDecksFromRecord() {}
    virtual void NotePicker(int /*picker*/) {}
    virtual void TurnStart(int /*turn*/) {}
    virtual void NewRound(int /*turn*/) {}
    virtual void UIUpdateDraw(int /*turn*/, int /*drawIndex*/, int /*drawNumber*/) {}
    // The turn graph's steps: TurnStart 0, UIFactPlay 33, UIUpdateRound 34, OvertimeStart 3.
    virtual void RecordPhaseAction(int /*code*/, int /*turn*/) {}
    virtual void SetPlayerScores(int /*local*/, int /*opponent*/) {}
    virtual void SetArena(int /*index*/) {}
    // A time bank ran out: the match ends on time.
    virtual void TimeBankOut() {}
    virtual void EndMatch(GameResults, const std::string& /*winnerName*/) {}
    virtual std::string FirstPlayerName() const { return {}; }

    static MatchRecording& Get() {
        static MatchRecording none;
        return current_ ? *current_ : none;
    }
    static void Set(MatchRecording* recording) { current_ = recording; }

  private:
    static inline MatchRecording* current_ = nullptr;
};
