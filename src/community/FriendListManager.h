#pragma once
// The friends side panel's logic, app-wide: the friend list (rows, presence, requests, badges)
// and the options popup, the friendship requests over REST (ask, answer, end) that the socket
// events then tell the other player, and the chat view (a friend's conversation or the
// syndicate's). FriendPanelView draws it; the social link's events change it.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/account/SocialListener.h"
#include "src/community/FriendChat.h"
#include "src/community/FriendList.h"

namespace kyx {

class FriendListManager : public Component, public SocialListener {
  public:
    static inline FriendListManager* instance = nullptr;

    FriendList list;
    FriendChat chat;
    // 1 while the side panel is open.
    int status = 0;
    bool optionsShown = false, inviteShown = false, requestsShown = false;
    // The row whose popup or chat was opened last (empty: none).
    std::string selectedFriendPanel;
    // What the popup offers for the selected row.
    bool challengeShown = false, profileShown = false;
    // The popup went without its closing animation (the panel closed under it).
    bool optionsClosedAtOnce = false;
    // Opens a player's profile (the main menu's profile screen).
    std::function<void(const std::string&)> openProfile;

    // Grows with every change the view shows.
    int revision() const { return revision_; }

    // ---- Side panel and windows
    void OpenPanel();
    void ClosePanel();
    void CloseAll();
    void OpenFriendOptions(const std::string& name);
    void CloseFriendoptions();
    void HardCloseFriendOptions();
    void OpenFriendInvite();
    void CloseFriendInvite();
    void OpenFriendRequests();
    void CloseFriendRequests();
    // The badges on the panel and on the menus' friends button ("FriendPanelIcon").
    void UpdateNotificationsCount();

    // ---- Friendships over REST; the toasts say how each ended.
    // The add-friend field's text: one's own name (in any letter case) is refused.
    // taken runs once the server has taken the request (the add-friend field lets the name go then).
    void AddFriend(const std::string& typed, std::function<void()> taken = nullptr);
    // Asks without the self-check (the in-match opponent menu); owner runs the request, so it
    // stops with the owner's scene.
    static void StartAddFriend(Component& owner, const std::string& name,
                               std::function<void()> taken = nullptr);
    void DeleteFriend();
    void RespondFriendRequest(bool accepted, const std::string& name);
    void InviteFriendToMatch();
    void ReportUser();
    void ViewProfile();

    // ---- Chat
    // Opens the selected friend's conversation (the popup's chat button, a tap on a row's badge).
    void SendChatMessageOptionButton();
    void OpenSyndicateChat();
    // The chat's selector: that friend's conversation in place of the one shown.
    void ChooseConversation(const std::string& name);
    void ShowAndHideChat();
    // The input field's text; false when the text must stay in the field (nobody to send it to).
    bool SendChatMessage(const std::string& typed);

    // ---- SocialListener
    void AddFriendPanel(const std::string& name, bool online, int avatar) override;
    void SetFriendOnline(const std::string& name, bool online) override;
    void SetFriendMatchStatus(const std::string& name, bool inMatch) override;
    void SetFriendAvatar(const std::string& name, int avatar) override;
    void DeleteFriendPanel(const std::string& name) override;
    void DeleteAllFriendPanels() override;
    void AddFriendRequestPanel(const std::string& name) override;
    void CloseAllFriendPanels() override { CloseAll(); }
    void ReceiveChatMessage(const std::string& sender, const std::string& shownMessage) override;
    void ReceiveSyndicateMessage(const std::string& sender, int avatar,
                                 const std::string& shownMessage) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Changed() { ++revision_; }
    void UpdateChatMessagesForSelected();
    void LoadSyndicateChatMessages();
    bool SyndicateConversation() const;

    static Sequence AddFriendRequest(std::string name, std::function<void()> taken);
    static Sequence DeleteFriendRequest(std::string name);
    static Sequence RespondFriendRequestRequest(bool accepted, std::string name);

    int revision_ = 0;
};

}  // namespace kyx
