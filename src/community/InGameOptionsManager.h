#pragma once
// The in-match menu about the opponent: send a friend request, or report. Each works once per
// match; against the computer nothing opens, and a guest can only report.
#include "engine/core/Object.h"

namespace kyx {

class GameObject;

class InGameOptionsManager : public Component {
  public:
    bool alreadyAdded = false;
    bool alreadyReported = false;
    GameObject* addFriendButton = nullptr;
    GameObject* reportButton = nullptr;
    GameObject* window = nullptr;

    // The opponent button of the match scene, its menu window and two buttons, under parent.
    static InGameOptionsManager* Create(GameObject* parent);

    void OpenWindow();
    void CloseWindow();
    void AddFriend();
    void ReportUser();
};

}  // namespace kyx
