#pragma once
// What the lesson map shows and allows, worked out from the player's lesson progress: the next
// lesson to pass, whether the tutorial is completed and whether a faction deck is unlocked.
#include <string>
#include <vector>

#include "src/lessons/TutorialLevel.h"

namespace kyx {

struct LessonProgressState {
    int nextTutorial = 0;
    bool tutorialCompleted = false;
    bool hasUnlockedDeck = false;
};

struct LessonButtonLook {
    bool locked = false;  // beyond the next lesson: greyed
    bool next = false;    // the lesson to play now: larger and pulsing
    bool passed = false;  // before the next lesson: its passed mark shows
    float scale = 1;
};

struct LessonScreenLook {
    bool introShown = false;
    bool skipShown = false;   // skip the whole tutorial
    bool closeShown = false;  // back to the main menu
    bool openFactionChoice = false;
};

struct LessonWindowLook {
    bool startShown = false;  // otherwise the locked text
    bool skipLessonShown = false;
};

enum class LessonStartChoice { Start, Unavailable, ConfirmReplay };

class LessonMap {
  public:
    static constexpr const char* kDefaultDeck[4] = {"01-1-012", "01-2-009", "01-3-006", "01-4-020"};

    static LessonButtonLook ButtonLook(int lesson, const LessonProgressState& progress);
    static LessonScreenLook ScreenLook(const LessonProgressState& progress);
    static LessonWindowLook WindowLook(int lesson, const LessonProgressState& progress);
    static LessonStartChoice StartChoice(int lesson, const LessonProgressState& progress);
    // Whether the skip-lesson press asks to skip (only for the next lesson of an open tutorial).
    static bool CanSkipLesson(int lesson, const LessonProgressState& progress);
    // The player's deck for a lesson: its own deck, else the fixed four cards.
    static std::vector<std::string> LessonDeck(const TutorialLevel* level);
    // The lesson window's text below the description: reward and play time.
    static std::string RewardAndTime(const std::string& rewardText, const std::string& minutesText,
                                     const TutorialLevel& level);
    // The starting-deck names the first faction choice offers, in faction order.
    static constexpr const char* kStarterFactions[4] = {"veravudare", "razorcorp", "shadowcell", "dawnlight"};
};

}  // namespace kyx
