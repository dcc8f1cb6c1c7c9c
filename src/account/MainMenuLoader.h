#pragma once
// After the version check: every load of the player's data, the wait for the four the main menu
// needs, "load friends" and the main-menu scene. Runs as a sequence of the server link, so the
// link's logout and "account is connected" stop it.
#include "engine/core/Sequence.h"

namespace kyx {

enum class AnswerFault;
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
    // A load the main menu waits for failed (listKey names what could not be loaded, fault why):
    // while the loader waits for it, the login ends at once with a dialog that says so; true then.
    static bool EndLoginOnFailure(const char* listKey, AnswerFault fault);

  private:
    static Sequence LoadMainMenu(NetworkManager& link);
    static Sequence LoadFriendList(NetworkManager& link, PlayerData& hub);
    static Sequence LoadFriendRequests(PlayerData& hub);
    // A friend load failed: at login the login ends with a dialog that names it, in the menus a
    // toast tells of it.
    static void FriendLoadFailed(const char* listKey, AnswerFault fault);
};

}  // namespace kyx
