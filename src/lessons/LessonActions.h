#pragma once
// The steps by which a lesson speaks and points: a text line, a wait for the bubble to close, a
// community card shown large, and a pointer on a screen element. They hold the match queue like
// any step until the player has read or looked.
#include <string>

#include "src/match/KyXAction.h"

class CommunityCard;

namespace kyx {

class TutorialAction : public KyXAction {
  public:
    // Marks the line as shown at once, so a graph condition asked in the same tick sees it.
    TutorialAction(int levelNumber, int textIndex);
    int levelNumber = -1;
    int textIndex = -1;
    void CustomUpdate() override;
    void RemoveActionFromList() override;
    std::string TypeName() const override { return "TutorialAction"; }

  private:
    bool WaitsUntilEnd() const;
    bool StaysUntilNext() const;
};

class WaitForTutorialSkip : public KyXAction {
  public:
    void CustomUpdate() override;
    std::string TypeName() const override { return "WaitForTutorialSkip"; }
};

class ShowCommunityCardAction : public KyXAction {
  public:
    ShowCommunityCardAction(float seconds, CommunityCard* card, std::string element = {});
    // Shown until the bubble's skip button removes the step.
    ShowCommunityCardAction(CommunityCard* card, std::string element);
    std::string cardToShowID;
    CommunityCard* cardToShow = nullptr;
    std::string elementToHighlight;
    bool waitForPlayerSkip = false;
    void CustomUpdate() override;
    void RemoveActionFromList() override;
    bool IsShowAction() const override { return true; }
    std::string TypeName() const override { return "ShowCommunityCardAction"; }
};

class HighlightUIElement : public KyXAction {
  public:
    explicit HighlightUIElement(std::string element) : elementToHighlight(std::move(element)) {}
    std::string elementToHighlight;
    void CustomUpdate() override;
    void RemoveActionFromList() override;
    bool IsHighlightUIAction() const override { return true; }
    std::string TypeName() const override { return "HighlightUIElement"; }

  private:
    int openingsAtStart_ = 0;
    bool removed_ = false;
};

// Fills the lesson entries of the turn graph's makers.
void RegisterLessonSteps();

}  // namespace kyx
