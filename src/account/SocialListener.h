#pragma once
// What the social link tells the community and shop screens: the friend list and its panels,
// chat, notifications, the challenge panel, the activity meter and the shop's purchase. A screen
// implements the calls it shows and registers with SocialLink::Listen; with none registered the
// events change only the player data. Names are user names (keys, not markup); every text meant
// for a label (notifications, chat) arrives escaped, so player text shows as typed.
#include <string>

namespace kyx {

class SocialListener {
  public:
    virtual ~SocialListener() = default;

    // ---- Friend list
    virtual void AddFriendPanel(const std::string& /*name*/, bool /*online*/, int /*avatar*/) {}
    virtual void SetFriendOnline(const std::string& /*name*/, bool /*online*/) {}
    virtual void SetFriendMatchStatus(const std::string& /*name*/, bool /*inMatch*/) {}
    virtual void SetFriendAvatar(const std::string& /*name*/, int /*avatar*/) {}
    virtual void DeleteFriendPanel(const std::string& /*name*/) {}
    virtual void AddFriendRequestPanel(const std::string& /*name*/) {}
    // The friend list loads again (after a login or a reconnection): the rows go first.
    virtual void DeleteAllFriendPanels() {}
    // Closes the side panel and the invite, options and requests panels.
    virtual void CloseAllFriendPanels() {}
    virtual void Notify(const std::string& /*shownText*/) {}

    // ---- Chat
    virtual void ReceiveChatMessage(const std::string& /*sender*/, const std::string& /*shownMessage*/) {}
    virtual void ReceiveSyndicateMessage(const std::string& /*sender*/, int /*avatar*/,
                                         const std::string& /*shownMessage*/) {}

    // ---- Syndicate
    // Another player's action changed what the local player's syndicate screen shows (accepted,
    // removed, made the leader, a join request to answer); the player data holds the new id.
    virtual void SyndicateChanged() {}

    // ---- Friend challenge
    virtual void ReceivedFriendChallenge(const std::string& /*challenger*/) {}
    // The invited friend accepted: the challenger chooses a deck.
    virtual void OpenDeckSelector() {}
    virtual void FriendCantReceiveChallenges() {}
    virtual void ChallengeWasDeclined() {}
    virtual void ChallengeWasCanceled() {}
    // This player chose a deck and waits for the friend's.
    virtual void ShowFriendMatchWaiting() {}

    // ---- Activity meter and shop
    virtual void SetActivityLevel(int /*level*/) {}
    // balanceGiven: the acceptance carried the server's balance, which the player data took.
    virtual void BuyAccepted(bool /*balanceGiven*/) {}
};

}  // namespace kyx
