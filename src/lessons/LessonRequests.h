#pragma once
// The backend's lesson calls: lesson progress, the tutorial flags, the starter decks and the first
// faction's unlock. Each is a sequence its caller starts on its own component; failures are logged
// and reported as false, and only a success changes the player data.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sequence.h"

namespace kyx {

class PlayerData;

// A faction's starter deck as the backend answers it; the four lists are ids joined by ",".
struct startingDeck {
    std::string id, faction, actions, neutrals, epics, legendaries;
};

class LessonRequests {
  public:
    using Done = std::function<void(bool succeeded)>;

    // "set_next_tutorial/NAME/N" with N = next_tutorial + 1; on success next_tutorial grows by one.
    static Sequence SaveNextTutorial(PlayerData& hub, Done done = {});
    // "tutorial_completed/NAME/1"; on success tutorial_completed becomes true.
    static Sequence SaveTutorialCompleted(PlayerData& hub, Done done = {});
    // The end of a lesson match won or lost: the progress moves on when it was the next lesson,
    // and a finishing lesson completes the tutorial.
    static Sequence SaveLessonResult(PlayerData& hub, int lessonNumber, bool finishTutorial);
    // "users/NAME/basic_tutorial_completed/1" (or advanced).
    static Sequence SaveTutorialFlag(PlayerData& hub, bool advanced, Done done = {});
    // "get_starter_deck/FACTION": the faction's ids, legendaries, epics, neutrals then actions;
    // nothing on a failure or an unreadable answer.
    static Sequence GetStarterDeck(std::string faction, std::function<void(std::vector<std::string>)> done);
    // "unlock_starter_deck/NAME/FACTION" with the faction name as the body.
    static Sequence UnlockStarterDeck(PlayerData& hub, std::string faction, Done done);

    // The starter deck's ids in the order the choice shows them.
    static std::vector<std::string> StarterDeckIds(const startingDeck& deck);
    // The "get_starter_deck" answer's ids (its one-element array); none when it holds no deck.
    static std::optional<std::vector<std::string>> ReadStarterDeck(std::string_view answer);
};

}  // namespace kyx
