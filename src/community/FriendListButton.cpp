/*
 * Sets up the friends button for the current scene and passes its taps to FriendListManager, doing
 * nothing on a tap during a replay or without a manager.
 */
#include "src/community/FriendListButton.h"

#include "engine/ui/Graphic.h"
#include "src/account/PlayerData.h"
#include "src/community/FriendListManager.h"

namespace kyx {

void FriendListButton::Start() {
    // Read once here; OpenFriendList() relies on this stored value.
    replay_ = PlayerData::OnRecordMatch();
    if (replay_ && icon) icon->color = {0.3f, 0.3f, 0.3f, 1};
    // Writes the current total to the badge without waiting for the next change.
    if (FriendListManager::instance) FriendListManager::instance->UpdateNotificationsCount();
}

void FriendListButton::OpenFriendList() {
    if (replay_ || !FriendListManager::instance) return;
    FriendListManager::instance->OpenPanel();
}

}  // namespace kyx
