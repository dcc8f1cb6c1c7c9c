/*
 * Joins the friend list, the chat view, the REST requests and the social link behind one shared
 * instance. User actions and social events both end up here: they change list, chat or the window
 * flags, and then raise the revision through Changed(), directly or by way of
 * UpdateNotificationsCount(). Friendship changes go to the server first, and the social link is
 * told only after the server has accepted them. selectedFriendPanel is the target of the popup's
 * actions, while chat.conversation decides whose messages are shown; the two are set separately.
 */
#include "src/community/FriendListManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "src/account/AccountRecords.h"
#include "src/account/BackendRequests.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/community/FriendMatchInviteManager.h"
#include "src/community/NotificationManager.h"
#include "src/menus/AlertReport.h"
#include "src/services/JsonHelper.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

void Toast(const std::string& text) {
    if (NotificationManager::instance) NotificationManager::instance->CreateMessage(text);
}

void ToastKey(std::string_view key) {
    Toast(Localized(key));
}

std::string LocalName() {
    // Empty without player data, so callers that compare against it must expect an empty name.
    return PlayerData::instance ? PlayerData::instance->localPlayer.playerName : std::string();
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The syndicate's name, empty without one.
std::string SyndicateName() {
    PlayerData* hub = PlayerData::instance;
    // A syndicate id of 0 counts as having no syndicate, the same as a null record.
    if (!hub || !hub->localPlayer.currentSyndicate || hub->localPlayer.currentSyndicate->syn_id == 0)
        return {};
    return hub->localPlayer.currentSyndicate->syn_name;
}

bool InMainMenu() {
    Engine* engine = Engine::Current();
    return engine && engine->activeSceneName() == "MainMenuNew";
}

}  // namespace

void FriendListManager::Awake() {
    // The first instance stays. A later one destroys its own game object and never takes over the
    // pointer.
    if (instance && instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void FriendListManager::OnEnable() {
    if (SocialLink::instance) SocialLink::instance->Listen(this);
}

void FriendListManager::OnDisable() {
    if (SocialLink::instance) SocialLink::instance->Unlisten(this);
}

void FriendListManager::OnDestroy() {
    // The check matters for a duplicate discarded in Awake(): its destruction must not clear the
    // pointer to the instance that stays.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- panel and windows

void FriendListManager::OpenPanel() {
    status = 1;
    Changed();
}

void FriendListManager::ClosePanel() {
    status = 0;
    HardCloseFriendOptions();
}

void FriendListManager::CloseAll() {
    ClosePanel();
    CloseFriendInvite();
    CloseFriendoptions();
    CloseFriendRequests();
}

void FriendListManager::OpenFriendOptions(const std::string& name) {
    // Opening the popup again for the same row changes nothing, so the revision does not grow. The
    // offers worked out below are not refreshed in that case.
    if (optionsShown && selectedFriendPanel == name) return;
    const FriendRow* row = list.Find(name);
    if (!row) return;
    selectedFriendPanel = name;
    const bool queued = NetworkManager::instance && NetworkManager::instance->isInMatchmaking;
    // All three conditions must hold: an online friend is still not offered a challenge while the
    // player is queued for a match, or outside the main menu. The value is a snapshot taken at
    // opening and does not follow later presence changes.
    challengeShown = row->isOnline && !queued && InMainMenu();
    profileShown = InMainMenu();
    optionsShown = true;
    Changed();
}

void FriendListManager::CloseFriendoptions() {
    optionsShown = false;
    optionsClosedAtOnce = false;
    Changed();
}

void FriendListManager::HardCloseFriendOptions() {
    optionsShown = false;
    // Tells the view to drop the popup without its animation; CloseFriendoptions() sets the same
    // flag back to false.
    optionsClosedAtOnce = true;
    Changed();
}

void FriendListManager::OpenFriendInvite() {
    CloseFriendoptions();
    CloseFriendRequests();
    inviteShown = true;
    Changed();
}

void FriendListManager::CloseFriendInvite() {
    inviteShown = false;
    Changed();
}

void FriendListManager::OpenFriendRequests() {
    CloseFriendoptions();
    CloseFriendInvite();
    requestsShown = true;
    // The requests are marked as seen before the badges are refreshed, otherwise the total would
    // still include them.
    list.SeeFriendRequests();
    UpdateNotificationsCount();
}

void FriendListManager::CloseFriendRequests() {
    requestsShown = false;
    Changed();
}

void FriendListManager::UpdateNotificationsCount() {
    // The menus' friends button: its first child is the badge, whose first child is the count.
    if (GameObject* icon = GameObject::Find("FriendPanelIcon"); icon && !icon->children().empty()) {
        GameObject* badge = icon->children().front().get();
        // Unread messages plus unseen requests: friends with 2 and 1 unread messages and one new
        // request give 4. At 0 the badge is hidden rather than showing a zero.
        const int total = list.TotalBadge();
        badge->SetActive(total > 0);
        if (!badge->children().empty())
            if (auto* text = badge->children().front()->GetComponent<Text>())
                text->text = std::to_string(total);
    }
    // Runs even when the scene has no such icon, so callers of this method need no Changed() of
    // their own.
    Changed();
}

// ---------------------------------------------------------------- friendships over REST

void FriendListManager::AddFriend(const std::string& typed, std::function<void()> taken) {
    // Both sides are folded, so "ANNA" is refused for a player called "Anna". The check sits here
    // and not in StartAddFriend(), which other components can call directly.
    if (Lower(typed) == Lower(LocalName())) {
        ToastKey("loc_not_notifyarea_requestsenderror");
        return;
    }
    StartAddFriend(*this, typed, std::move(taken));
}

void FriendListManager::StartAddFriend(Component& owner, const std::string& name,
                                       std::function<void()> taken) {
    owner.StartSequence(AddFriendRequest(name, std::move(taken)));
}

// The parameters are taken by value because the coroutine outlives the call that starts it: a
// reference could dangle once the first co_await suspends.
Sequence FriendListManager::AddFriendRequest(std::string name, std::function<void()> taken) {
    auto post = WebRequest::PostForm(BackendRequests::Url("addfriend"),
                                     {{"username_a", name}, {"username_b", LocalName()}});
    co_await post->Send();
    if (BackendRequests::Failed(*post, "Friend request")) {
        ToastKey("loc_not_notifyarea_requestsenderror");
        co_return;
    }
    ToastKey("loc_not_notifyarea_friendinvitesent");  // the server took it
    // Runs before the look-up, because the request already counts as sent; a failed look-up below
    // does not undo that.
    if (taken) taken();
    auto lookUp = WebRequest::Get(BackendRequests::Url("users/", name));
    co_await lookUp->Send();
    auto account = BackendRequests::Failed(*lookUp, "Friend look-up")
                       ? std::nullopt
                       : JsonHelper::getSingleRecord<KyxAccount>(lookUp->text());
    if (!account || account->username.empty()) {
        // The request stands: the other player finds it at the next load of requests; only the
        // live notice is not sent.
        Debug::LogWarning("Friend request: no account record of the player asked; no live notice");
        co_return;
    }
    // Uses the name from the account record, not the text that was typed.
    if (SocialLink::instance) SocialLink::instance->SendFriendRequest(account->username);
}

void FriendListManager::DeleteFriend() {
    if (selectedFriendPanel.empty()) return;
    // A copy is needed: the selection is cleared below, before the request is started with this
    // name.
    std::string name = selectedFriendPanel;
    list.DeleteFriendPanel(name);
    // With no selection, the popup's actions return early or skip their work, so none can act on
    // the removed friend.
    selectedFriendPanel.clear();
    StartSequence(DeleteFriendRequest(name));
    CloseFriendoptions();
    UpdateNotificationsCount();
}

Sequence FriendListManager::DeleteFriendRequest(std::string name) {
    auto post = WebRequest::PostForm(BackendRequests::Url("delete_friendship"),
                                     {{"username_a", name}, {"username_b", LocalName()}});
    co_await post->Send();
    if (BackendRequests::Failed(*post, "Friend removal")) {
        ToastKey("loc_not_notifyarea_delFriendError");
        co_return;
    }
    // The social link hears of the removal only once the server has accepted it; a failed post
    // ends above with a toast.
    if (SocialLink::instance) SocialLink::instance->DeleteFriend(name);
}

void FriendListManager::RespondFriendRequest(bool accepted, const std::string& name) {
    Debug::Log(accepted ? "accept" : "decline");
    // The row goes at once; the friend's row comes with the server's "new friendship".
    list.RemoveFriendRequestPanel(name);
    StartSequence(RespondFriendRequestRequest(accepted, name));
    UpdateNotificationsCount();
}

Sequence FriendListManager::RespondFriendRequestRequest(bool accepted, std::string name) {
    // The local player is username_a here, whereas asking and deleting send the local name as
    // username_b.
    auto post = WebRequest::PostForm(
        BackendRequests::Url("respond_invitation"),
        {{"username_a", LocalName()}, {"username_b", name}, {"accepted", accepted ? "true" : "false"}});
    co_await post->Send();
    if (BackendRequests::Failed(*post, "Friend request answer")) {
        ToastKey("loc_not_notifyarea_invitationError");
        co_return;
    }
    // A decline ends with a toast and sends nothing over the social link; only an accepted request
    // goes on to AcceptFriend().
    if (!accepted) {
        ToastKey("loc_not_notifyarea_friendDeclined");
        co_return;
    }
    if (SocialLink::instance) SocialLink::instance->AcceptFriend(name);
}

void FriendListManager::InviteFriendToMatch() {
    if (selectedFriendPanel.empty()) return;
    // The invite manager is looked up in the scene by object name on each call, as it need not
    // exist everywhere. Without one the error is logged, and the windows close all the same.
    GameObject* holder = GameObject::Find("FriendInviteManager");
    auto* invites = holder ? holder->GetComponent<FriendMatchInviteManager>() : nullptr;
    if (invites)
        invites->InviteFriendToChallenge(selectedFriendPanel);
    else
        Debug::LogError("InviteFriendToMatch: no FriendInviteManager");
    CloseAll();
}

void FriendListManager::ReportUser() {
    CloseFriendoptions();
    // Closing the popup leaves selectedFriendPanel as it is, so the name is still there to report.
    if (!selectedFriendPanel.empty()) AlertReport::Open(selectedFriendPanel);
}

void FriendListManager::ViewProfile() {
    if (selectedFriendPanel.empty()) return;
    // A copy, so that the callback's argument stays valid even if the callback changes the
    // selection.
    std::string name = selectedFriendPanel;
    if (openProfile) openProfile(name);
    CloseAll();
}

// ---------------------------------------------------------------- rows

void FriendListManager::AddFriendPanel(const std::string& name, bool online, int avatar) {
    list.AddFriendPanel(name, online, avatar);
    Changed();
}

void FriendListManager::SetFriendOnline(const std::string& name, bool online) {
    list.SetFriendOnline(name, online);
    Changed();
}

void FriendListManager::SetFriendMatchStatus(const std::string& name, bool inMatch) {
    list.SetFriendMatchStatus(name, inMatch);
    Changed();
}

void FriendListManager::SetFriendAvatar(const std::string& name, int avatar) {
    list.SetFriendAvatar(name, avatar);
    Changed();
}

void FriendListManager::DeleteFriendPanel(const std::string& name) {
    list.DeleteFriendPanel(name);
    // The popup must not stay open on a row that is gone. Removing another friend leaves the
    // selection and the popup alone.
    if (selectedFriendPanel == name) {
        selectedFriendPanel.clear();
        optionsShown = false;
    }
    UpdateNotificationsCount();
}

void FriendListManager::DeleteAllFriendPanels() {
    list.DeleteAllFriendPanels();
    selectedFriendPanel.clear();
    optionsShown = false;
    // The removed rows took their unread counts with them, so the total has to be worked out
    // again; unseen requests still count.
    UpdateNotificationsCount();
}

void FriendListManager::AddFriendRequestPanel(const std::string& name) {
    // A reload after a reconnection lists the requests again: one row per asking player.
    if (std::find(list.requests().begin(), list.requests().end(), name) != list.requests().end()) return;
    list.AddFriendRequestPanel(name);
    UpdateNotificationsCount();
}

// ---------------------------------------------------------------- chat

bool FriendListManager::SyndicateConversation() const {
    const std::string syndicate = SyndicateName();
    // The test for an empty name matters: without a syndicate, an empty conversation would
    // otherwise compare equal and pass for the syndicate's chat.
    return !syndicate.empty() && chat.conversation == syndicate;
}

void FriendListManager::SendChatMessageOptionButton() {
    // Set before the chat is toggled, because opening it fills the view from chat.conversation.
    chat.conversation = selectedFriendPanel;
    CloseFriendoptions();
    ShowAndHideChat();
}

void FriendListManager::ChooseConversation(const std::string& name) {
    // An unknown name leaves the current conversation in place.
    if (!list.Has(name)) return;
    selectedFriendPanel = name;
    chat.conversation = name;
    UpdateChatMessagesForSelected();
}

void FriendListManager::OpenSyndicateChat() {
    chat.conversation = SyndicateName();
    CloseFriendoptions();
    ShowAndHideChat();
    // Has to follow the toggle: opening the chat clears the panels and adds none for a syndicate
    // conversation, so messages loaded earlier would be wiped.
    LoadSyndicateChatMessages();
}

void FriendListManager::ShowAndHideChat() {
    // A toggle: with the chat showing, the call hides it and returns without touching its panels.
    if (chat.showingFriendPanel) {
        chat.showingFriendPanel = false;
        Changed();
        return;
    }
    chat.showingFriendPanel = true;
    CloseFriendoptions();
    UpdateChatMessagesForSelected();
}

void FriendListManager::UpdateChatMessagesForSelected() {
    // The view is rebuilt from the stored history, so the old panels go first; otherwise each
    // refresh would show the messages again. The last sender is forgotten too, as it belonged to
    // the panels just removed.
    chat.DestroyAllChatPanels();
    chat.lastMessageSender.clear();
    if (!SyndicateConversation()) {
        const std::string local = LocalName();
        // Showing a conversation counts as reading it. The reset comes before
        // UpdateNotificationsCount() below, so the new total already leaves these messages out.
        list.ResetNotificationCount(chat.conversation);
        if (const FriendRow* row = list.Find(chat.conversation))
            for (const ChatMessage& m : row->chatMessages) {
                if (m.sender != local)
                    chat.CreateReceivedPanel(m, false, row->avatar);
                else
                    chat.CreateSendPanel(
                        m, PlayerData::instance ? PlayerData::instance->localPlayer.playerAvatar : 0);
            }
    }
    UpdateNotificationsCount();
}

void FriendListManager::LoadSyndicateChatMessages() {
    const std::string local = LocalName();
    const int ownAvatar = PlayerData::instance ? PlayerData::instance->localPlayer.playerAvatar : 0;
    for (const ChatMessage& m : chat.syndicateChatMessages()) {
        // Each syndicate message carries its sender's avatar, since the sender need not be a
        // friend with a row; a friend's messages take the avatar from the row instead.
        if (m.sender != local)
            chat.CreateReceivedPanel(m, true, m.avatarID);
        else
            chat.CreateSendPanel(m, ownAvatar);
    }
    Changed();
}

bool FriendListManager::SendChatMessage(const std::string& typed) {
    // Nothing is sent, yet the result is true, because false means that the text should stay in
    // the input field.
    if (typed.empty()) return true;
    const std::string local = LocalName();
    const int ownAvatar = PlayerData::instance ? PlayerData::instance->localPlayer.playerAvatar : 0;
    // What the bubble shows of the player's own text: the text itself, never markup.
    ChatMessage message{local, RichText::Escape(typed), ownAvatar};
    if (SyndicateConversation()) {
        // The link gets the text as typed, while the escaped copy in message is what the local
        // history and the bubble use.
        if (SocialLink::instance) SocialLink::instance->SendSyndicateMessage(typed);
        Debug::Log("Send un syndicate message: " + local + " |\u00a0" + typed);
        chat.PushMessageToSyndicate(message);
        chat.CreateSendPanel(message, ownAvatar);
        Changed();
        return true;
    }
    const FriendRow* row = list.Find(chat.conversation);
    // A friend message needs an online row. Otherwise an error line appears in the chat, nothing
    // is stored, and false keeps the typed text.
    if (!row || !row->isOnline) {
        chat.CreateErrorPanel("<color=#FF0000>[Error]:</color> Friend is not online");
        Changed();
        return false;
    }
    if (SocialLink::instance) SocialLink::instance->SendChatMessage(row->name, typed);
    // Stored as well as shown, because the panels are destroyed at the next refresh and rebuilt
    // from this history. It changes only chatMessages, so row stays valid.
    list.AddChatMessage(row->name, message);
    chat.CreateSendPanel(message, ownAvatar);
    Changed();
    return true;
}

void FriendListManager::ReceiveChatMessage(const std::string& sender, const std::string& shownMessage) {
    if (!list.Has(sender)) {
        // No row keeps it or counts it: only the toast tells of it.
        Debug::LogWarning("A chat message from a player without a friend row");
        Toast(RichText::Escape(sender) + ": " + shownMessage);
        return;
    }
    const FriendRow* row = list.Find(sender);
    // The message is kept whether or not it is on screen, so opening the conversation later shows
    // it. The avatar is left at 0 because friend messages are drawn with the row's own.
    list.AddChatMessage(sender, {sender, shownMessage, 0});
    // Counts as read at once only if this friend is selected, the side panel is open, the chat is
    // showing and the conversation is this friend's. If one of these fails, for example with the
    // chat open on another friend, the message raises the unread count and a toast.
    if (selectedFriendPanel == sender && status != 0 && chat.showingFriendPanel &&
        chat.conversation == sender) {
        chat.CreateReceivedPanel({sender, shownMessage, 0}, false, row->avatar);
    } else {
        list.IncreaseNotificationCount(sender);
        Toast(RichText::Escape(sender) + ": " + shownMessage);
    }
    UpdateNotificationsCount();
}

void FriendListManager::ReceiveSyndicateMessage(const std::string& sender, int avatar,
                                                const std::string& shownMessage) {
    ChatMessage message{sender, shownMessage, avatar};
    // Stored in any case; a panel is added only while the syndicate's conversation is the chosen
    // one. Syndicate messages raise no unread count here.
    chat.PushMessageToSyndicate(message);
    if (SyndicateConversation()) chat.CreateReceivedPanel(message, true, avatar);
    Changed();
}

}  // namespace kyx
