#pragma once
// The end panel's statistics: one line per recorder counter of a player, and per player the
// counts of chosen kinds of recorded steps; also the small result label a scene may place.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/match/EndReasonLabel.h"
#include "src/match/MatchTypes.h"
#include "src/recording/RecordModel.h"

namespace kyx {

class EndGamePanel;
class LocalizedText;
class Text;

// Per side (0 the record's local player, 1 its opponent) how many steps of each kind, in the
// order of kinds; steps of neither player are not counted.
std::array<std::vector<int>, 2> CountActions(const std::vector<RecordMatchAction>& steps,
                                             const std::vector<RecordActionType>& kinds);

// One statistic line: its caption (the key's text) followed by the player's counter.
class EndGameStatText : public Component {
  public:
    LocalizedText* lblText = nullptr;
    int playerTurn = 1;  // 1 the local player, 2 the opponent
    MatchStats statToGetData = MatchStats::CommMoves;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fill();

  private:
    void Subscribe();
    std::vector<int> subscriptions_;
};

class EndGameStatsPanel : public Component {
  public:
    std::vector<Text*> dataText;  // one per counted kind, their captions already there
    Text* lblModCards = nullptr;
};

// Both sides' counts of the kinds of dataToGet, from the record.
class EndGameStats : public Component {
  public:
    EndGamePanel* endGamePanel = nullptr;
    EndGameStatsPanel* yourStatPanel = nullptr;
    EndGameStatsPanel* oppStatPanel = nullptr;
    std::vector<RecordActionType> dataToGet;
    void Start() override;
};

// The result in a label of its own, wherever a scene places it: it registers with the match,
// which refreshes it when the match is finished.
class EndGameReasonText : public Component, public EndReasonLabel {
  public:
    LocalizedText* lblEndReason = nullptr;
    void Awake() override;
    void OnDestroy() override;
    void UpdateText() override;
};

}  // namespace kyx
