#pragma once
// The match's heads-up display: both scores, the round, whose turn it is, the turn banner, the
// movements left, the end panel with the result and the way back to the main menu, and a notice
// panel for a match that cannot be played.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/match/MatchTypes.h"

namespace kyx {

class Text;
struct MatchType;

class MatchHud : public Component {
  public:
    // Builds the canvas and its texts; the end and notice panels start hidden.
    static MatchHud* Create(const std::string& localName, const std::string& opponentName);

    void SetScores(int local, int opponent);
    void SetRound(int round, int roundLimit);
    // 1: the local player's turn, 2: the opponent's, else nobody's yet.
    void SetTurn(int turn);
    void SetBanner(const std::string& text);
    // Negative: no movement under way.
    void SetMovementsLeft(int movements);
    // The end panel with the result; the rewards line follows when the server has answered (the
    // answer may also come first). Clears whose turn it is and the banner for good.
    void ShowResult(GameResults result);
    void ShowRewards(const MatchType& match);
    void ShowNotice(const std::string& text);
    // The leader's choice of who starts; pick gets true when the opponent is to start.
    void ShowPicker(std::function<void(bool opponentStarts)> pick);
    void HidePicker();
    bool PickerShown() const;
    // The skip button, shown while the step being resolved may be skipped; a press skips it.
    void SetSkipShown(bool shown);
    bool SkipShown() const;
    // What the back button does: the main menu.
    static void BackToMenu();

    bool EndPanelShown() const;
    bool NoticeShown() const;
    // The score line as read: local name, scores, opponent's name (names whole).
    const std::string& ScoreText() const;
    // The top bar's texts, for layout checks.
    std::vector<const Text*> TopBarTexts() const {
        return {round_, localNameText_, score_, opponentNameText_, turn_};
    }
    const std::string& RoundText() const;
    const std::string& TurnText() const;
    const std::string& BannerText() const;
    const std::string& MovementsText() const;
    const std::string& ResultText() const;
    const std::string& RewardsText() const;
    const std::string& NoticeText() const;

  private:
    std::string localName_, opponentName_;
    Text* score_ = nullptr;
    Text* localNameText_ = nullptr;
    Text* opponentNameText_ = nullptr;
    std::string scoreLine_;
    Text* round_ = nullptr;
    Text* turn_ = nullptr;
    Text* banner_ = nullptr;
    Text* movements_ = nullptr;
    Text* result_ = nullptr;
    Text* rewards_ = nullptr;
    Text* notice_ = nullptr;
    GameObject* endPanel_ = nullptr;
    GameObject* noticePanel_ = nullptr;
    GameObject* picker_ = nullptr;
    GameObject* skip_ = nullptr;
    std::function<void(bool)> pick_;
    bool over_ = false;
    bool rewardsShown_ = false;
};

// "Victory", "Defeat", "Draw", and the time and surrender forms.
const char* ResultTitle(GameResults result);

}  // namespace kyx
