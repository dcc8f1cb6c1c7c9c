#pragma once
// The lesson manager of a match: which lesson is played, its overrides for the match
// (MatchLesson), the faction-card gate, and the state of the lesson's text bubble (shown line,
// skip button, highlighted screen element) that the match scene draws.
#include <string>

#include "engine/core/Object.h"
#include "src/match/MatchLesson.h"
#include "src/match/MatchTypes.h"
#include "src/lessons/TutorialLevel.h"

namespace kyx {

class TutorialManagerNew : public Component, public MatchLesson {
  public:
    static inline TutorialManagerNew* instance = nullptr;

    // True only in a match against the computer whose lesson number names a set level.
    static bool PlayingTutorial(TypeOfMatch type, int tutorialNumber);
    // The level being played, or none.
    static const TutorialLevel* CurrentLevel(TypeOfMatch type, int tutorialNumber);
    // The same for the running match (its hub's match kind and lesson number).
    static int TutorialNumber();
    static bool PlayingTutorial();
    static TutorialLevel* CurrentLevel();

    // Made on the match object while a lesson is played; null otherwise.
    static TutorialManagerNew* CreateForMatch(GameObject& match);

    void Awake() override;
    void OnDestroy() override;

    // ---- the bubble
    void EnableTutorialText(int lesson, int line);
    void DisableTutorialText();
    // The bubble's skip button: ends the lesson step being shown, or just closes the bubble.
    void SkipTutorialText();
    bool TextShown() const { return textShown_; }
    bool SkipShown() const { return textShown_ && assignedText && assignedText->canBeDismissed; }
    const std::string& ShownText() const { return shownText_; }
    int ShownLesson() const { return shownLesson_; }
    int ShownLine() const { return shownLine_; }
    const TutorialLevel::TutorialText* assignedText = nullptr;

    // ---- the pointer on a screen element ("afterlife", "discard", "score1", "score2")
    void SetHighlight(const std::string& element, bool on);
    const std::string& Highlighted() const { return highlighted_; }
    // The afterlife view opened (the highlight step of "afterlife" waits for it).
    void AfterlifeOpened();
    int afterlifeOpenings = 0;

    // The line of a lesson, or null (logged) when the lesson has no such line.
    static TutorialLevel::TutorialText* Line(int lesson, int line);

    // ---- MatchLesson
    bool Playing() const override { return level_ != nullptr; }
    int Number() const override { return number_; }
    std::string Title() const override { return level_ ? level_->tutorialTitle : std::string(); }
    TurnGraph* TurnGraphFor(bool localTurn, int round) const override;
    TurnGraph* GameEndGraph() const override;
    int RoundLimit(int standard) const override { return level_ ? level_->roundLimitOverride : standard; }
    int InitialDraws(int standard) const override {
        return level_ ? level_->initialCommunityDrawsOverride : standard;
    }
    bool EvenRounds() const override { return !level_ || level_->evenRounds; }
    Starter WhoStarts() const override { return level_ ? level_->whoStartsOverride : Starter::Random; }
    bool RedrawFactionCards() const override { return !level_ || level_->redrawFactionCards; }
    bool UseFactionCards() const override { return !level_ || level_->useFactionCards; }
    std::string ForcedArena() const override { return level_ ? level_->forceArena : std::string(); }
    const CommunityCardValues* DeckCard(const std::string& id) const override;
    const std::vector<CommunityCardValues>* StartingRow(int row) const override;
    bool CanPlayNow(const FactionCard& card) const override;
    void StartLevel() override;
    void QueueAfterReady(ActionList& queue) override;
    void QueueBeforeInitialDraws(ActionList& queue) override;
    void HideText() override { DisableTutorialText(); }
    ActionPtr TextLine(int lesson, int line) const override;

    TutorialLevel* Level() const { return level_; }

  private:
    TutorialLevel* level_ = nullptr;
    int number_ = -1;
    bool textShown_ = false;
    int shownLesson_ = -1, shownLine_ = -1;
    std::string shownText_;
    std::string highlighted_;
};

}  // namespace kyx
