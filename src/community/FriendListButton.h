#pragma once
// The menus' friends button: opens the side panel; greyed and inert during a replay.
#include "engine/core/Object.h"

namespace kyx {

class Image;

class FriendListButton : public Component {
  public:
    Image* icon = nullptr;
    void Start() override;
    void OpenFriendList();

  private:
    bool replay_ = false;
};

}  // namespace kyx
