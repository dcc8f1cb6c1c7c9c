#pragma once
// The lesson gates. The match kind and lesson number come from the player data.
#include "src/match/MatchTypes.h"
#include "src/opponent/TutorialLevel.h"

namespace kyx {

class TutorialManagerNew {
  public:
    // True only in a match against the computer whose lesson number names a set level.
    static bool PlayingTutorial(TypeOfMatch type, int tutorialNumber);
    // The level being played, or none.
    static const TutorialLevel* CurrentLevel(TypeOfMatch type, int tutorialNumber);
};

}  // namespace kyx
