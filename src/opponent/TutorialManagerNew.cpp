/*
 * Finds the lesson level for a match by using the lesson number as an index into TutorialData's
 * list.
 */
#include "src/opponent/TutorialManagerNew.h"

#include "src/opponent/TutorialData.h"

namespace kyx {

const TutorialLevel* TutorialManagerNew::CurrentLevel(TypeOfMatch type, int tutorialNumber) {
    if (type != TypeOfMatch::AI || tutorialNumber < 0 || !TutorialData::instance) return nullptr;
    auto& levels = TutorialData::instance->tutorialLevels;
    if (static_cast<size_t>(tutorialNumber) >= levels.size() || !levels[tutorialNumber]) return nullptr;
    // This points into the shared list, so it goes stale when the lessons are loaded again.
    return &*levels[tutorialNumber];
}

bool TutorialManagerNew::PlayingTutorial(TypeOfMatch type, int tutorialNumber) {
    return CurrentLevel(type, tutorialNumber) != nullptr;
}

}  // namespace kyx
