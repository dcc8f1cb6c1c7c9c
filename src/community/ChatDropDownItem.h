#pragma once
// An item naming a friend, for a list of friends to chat with: when it starts it shows that
// friend's unread count in its badge, or hides the badge when there is nothing unread.
#include "engine/core/Object.h"

namespace kyx {

class Text;

class ChatDropDownItem : public Component {
  public:
    GameObject* notificationObj = nullptr;
    Text* notificationTXT = nullptr;
    Text* playerName = nullptr;

    void Start() override;
};

}  // namespace kyx
