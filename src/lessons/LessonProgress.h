#pragma once
// The lesson progress of the player, kept by the backend: after a lesson won or lost, the next
// lesson moves on when this was the player's next one, and the course is marked completed when
// the lesson finishes it. The requests run on the server link's object, so they outlive the
// match scene; a failure is logged and leaves the progress as it was.
#include "engine/core/Object.h"

namespace kyx {

class LessonProgress : public Component {
  public:
    // On the link's object (made there when missing); nothing without a link or a hub.
    static void Save(int lesson, bool finishesCourse);
};

}  // namespace kyx
