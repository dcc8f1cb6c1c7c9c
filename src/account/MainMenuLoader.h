#pragma once
// After the version check: every load of the player's data, the wait for the four the main menu
// needs, "load friends" and the main-menu scene. Runs as a sequence of the server link, so the
// link's logout and "account is connected" stop it.
#include "engine/core/Sequence.h"

namespace kyx {

class NetworkManager;
class PlayerData;

class MainMenuLoader {
  public:
    // Starts the loader on the link (its hook for a "play" answer with the right version).
    static void Start(NetworkManager& link);
    // The friend list and the pending friend requests; each sets its flag when it arrives.
    static void LoadFriends(NetworkManager& link, PlayerData& hub);
    // Whether the login watchdog may let the login scene be: every load the menu waits for arrived.
    static bool MenuDataLoaded(const PlayerData& hub);

  private:
    static Sequence LoadMainMenu(NetworkManager& link);
    static Sequence LoadFriendList(NetworkManager& link, PlayerData& hub);
    static Sequence LoadFriendRequests(PlayerData& hub);
};

}  // namespace kyx
