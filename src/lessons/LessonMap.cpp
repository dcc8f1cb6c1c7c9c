/*
 * Works out the lesson map's looks and choices by comparing a lesson's number with nextTutorial,
 * while tutorialCompleted lifts that order where starting a lesson is concerned. The functions
 * keep no state, so their answers hold for the progress passed in and must be asked for again once
 * it changes.
 */
#include "src/lessons/LessonMap.h"

namespace kyx {

namespace {
// Replaces the first star alone; a text without one comes back unchanged.
std::string ReplaceStar(std::string text, const std::string& with) {
    if (size_t at = text.find('*'); at != std::string::npos) text.replace(at, 1, with);
    return text;
}
}  // namespace

LessonButtonLook LessonMap::ButtonLook(int lesson, const LessonProgressState& progress) {
    LessonButtonLook look;
    const int next = progress.nextTutorial;
    // With nextTutorial 3, lesson 2 is passed, 3 is next at scale 1.2 and 4 is locked.
    look.locked = lesson > next;
    look.next = lesson == next;
    look.passed = lesson < next;
    look.scale = look.next ? 1.2f : 1.0f;
    return look;
}

LessonScreenLook LessonMap::ScreenLook(const LessonProgressState& progress) {
    LessonScreenLook look;
    look.introShown = progress.nextTutorial == 1 && !progress.tutorialCompleted;
    // Exactly one of the three ways on is set; a completed tutorial without a deck leads to the
    // faction choice.
    if (!progress.tutorialCompleted)
        look.skipShown = true;
    else if (progress.hasUnlockedDeck)
        look.closeShown = true;
    else
        look.openFactionChoice = true;
    return look;
}

LessonWindowLook LessonMap::WindowLook(int lesson, const LessonProgressState& progress) {
    LessonWindowLook look;
    look.startShown = progress.nextTutorial >= lesson || progress.tutorialCompleted;
    look.skipLessonShown = CanSkipLesson(lesson, progress);
    return look;
}

LessonStartChoice LessonMap::StartChoice(int lesson, const LessonProgressState& progress) {
    // Completion is tested first, so replays then need no confirmation. Before that, with
    // nextTutorial 3, lesson 2 gives ConfirmReplay and lesson 4 Unavailable.
    if (progress.tutorialCompleted || lesson == progress.nextTutorial) return LessonStartChoice::Start;
    return lesson > progress.nextTutorial ? LessonStartChoice::Unavailable : LessonStartChoice::ConfirmReplay;
}

bool LessonMap::CanSkipLesson(int lesson, const LessonProgressState& progress) {
    return lesson == progress.nextTutorial && !progress.tutorialCompleted;
}

std::vector<std::string> LessonMap::LessonDeck(const TutorialLevel* level) {
    // The flag decides, not the contents: an override with an empty deck is returned empty.
    if (level && level->hasPlayerDeckOverride) return level->playerDeckOverride.factionDeck;
    return {std::begin(kDefaultDeck), std::end(kDefaultDeck)};
}

std::string LessonMap::RewardAndTime(const std::string& rewardText, const std::string& minutesText,
                                     const TutorialLevel& level) {
    // The text engine has no line-height tag; a shown tag would be literal text.
    return "\n\n<size=80%><color=#C4DD46>" + ReplaceStar(rewardText, std::to_string(level.creditsReward)) +
           "\n<color=#D8574C>" + ReplaceStar(minutesText, std::to_string(level.minutes));
}

}  // namespace kyx
