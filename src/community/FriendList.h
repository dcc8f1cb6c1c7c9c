#pragma once
// What the friends side panel shows, without its scene objects: the friend rows (presence, avatar,
// unread count, private chat history), the pending requests, their arrangement (the online
// separator with its count, the online friends by name, the offline separator with its count, the
// offline friends by name) and the badges. The side panel draws it; the social link's events change it.
#include <string>
#include <vector>

namespace kyx {

struct ChatMessage {
    std::string sender;
    std::string message;
    int avatarID = 0;  // syndicate messages only
};

struct FriendRow {
    std::string name;  // also the row's key: look-ups compare it exactly
    int avatar = 0;
    bool isOnline = false;  // a friend in a match is online too
    bool isInMatch = false;
    int notificationCount = 0;
    std::vector<ChatMessage> chatMessages;
};

class FriendList {
  public:
    // One placed entry of the arranged list: a separator with its count, or a friend row.
    struct Entry {
        enum class Kind { onlineSeparator, offlineSeparator, row };
        Kind kind = Kind::row;
        int count = 0;                   // separators: the rows they head
        const FriendRow* row = nullptr;  // rows
    };

    // The rows' order: by name, ignoring letter case; no further key.
    static bool FriendsComparer(const FriendRow& a, const FriendRow& b);

    // A new row (no check for one of the same name), then the list is arranged again; none
    // beyond kListedFriends rows (the first refused one is logged).
    void AddFriendPanel(const std::string& name, bool isOnline, int avatar);
    // Presence of every row of that name, then arranged again.
    void SetFriendOnline(const std::string& name, bool isOnline);
    void SetFriendMatchStatus(const std::string& name, bool isInMatch);
    void SetFriendAvatar(const std::string& name, int avatar);
    // Removes every row of that name; the arrangement keeps its counts until the next one.
    void DeleteFriendPanel(const std::string& name);
    void DeleteAllFriendPanels();
    void ArrangeAllFriends();

    // A new request; none beyond kListedFriendRequests (the first refused one is logged).
    void AddFriendRequestPanel(const std::string& name);
    // The row goes at once, before any answer arrives.
    void RemoveFriendRequestPanel(const std::string& name);
    // Opening the requests window: the requests count as seen.
    void SeeFriendRequests() { requestNotificationsCount = 0; }

    // Private chat: the message joins the history of every row of that name.
    void AddChatMessage(const std::string& friendName, ChatMessage message);
    void IncreaseNotificationCount(const std::string& name);
    void ResetNotificationCount(const std::string& name);

    // The badges: unread messages over all rows, requests not yet seen, and the menu button's sum.
    int ChatBadge() const;
    int RequestBadge() const { return requestNotificationsCount > 0 ? requestNotificationsCount : 0; }
    int TotalBadge() const { return ChatBadge() + RequestBadge(); }

    const std::vector<FriendRow>& rows() const { return rows_; }
    const std::vector<std::string>& requests() const { return requests_; }
    // Separators and rows in their places, as the last arrangement left them.
    const std::vector<Entry>& arranged() const { return arranged_; }
    FriendRow* Find(const std::string& name);
    bool Has(const std::string& name) const;

    int requestNotificationsCount = 0;

  private:
    // The separators and rows in their places, from the rows kept in name order.
    void Place();

    std::vector<FriendRow> rows_;
    std::vector<std::string> requests_;
    // Whether a refused row or request has been logged since its list was last below its bound.
    bool rowsFullLogged_ = false, requestsFullLogged_ = false;
    std::vector<Entry> arranged_;
};

}  // namespace kyx
