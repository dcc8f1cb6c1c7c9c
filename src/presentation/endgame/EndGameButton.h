#pragma once
// The end panel's way back: a fade to black, the player's profile refreshed from the server (the
// match's gains were booked when the server announced the end, so they are not added again), the
// match's state cleared, then the main menu.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/community/GetDataToUI.h"

namespace kyx {

struct KyxPlayer;
struct MatchType;

// The profile's level, rating and experience, and the level-up rewards of the match.
void ApplyProfile(KyxPlayer& player, const KyxProfile& profile, const MatchType& match);

class EndGameButton : public Component {
  public:
    // A press while the way back is under way does nothing.
    void ContinueToMainMenu();
    bool Running() const { return running_; }

  private:
    Sequence Continue();
    bool running_ = false;
};

// The packed fade to black over everything.
GameObject* CreateFadeToBlack();

}  // namespace kyx
