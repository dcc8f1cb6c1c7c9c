/*
 * Keeps the friends panel's rows, pending requests and unread counts as plain data. Each change to
 * a row's presence, or to which rows exist, is made in rows_, and arranged_ is then rebuilt or
 * cleared to match. Its entries point into rows_, so they hold only until that vector next grows,
 * shrinks or is reordered. Names act as keys but are not unique here: setters touch each matching
 * row, while Find picks one.
 */
#include "src/community/FriendList.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "src/services/CommunityRecords.h"

namespace kyx {

namespace {
unsigned char Folded(char c) {
    // std::tolower is undefined for negative values other than EOF, so a plain char has to become
    // unsigned first. Folding works on single bytes, not on multi-byte characters.
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

// Whether a list may grow; the first refusal since it was last below its bound is logged.
bool Room(size_t size, size_t bound, bool& logged, const char* what) {
    if (size < bound) {
        // The flag is reset by the next accepted addition, not by a removal. With a bound of 2,
        // two refusals in a row log once; after a removal, an addition at size 1 passes and clears
        // the flag, so the next refusal logs again.
        logged = false;
        return true;
    }
    if (!logged)
        Debug::LogWarning(std::string(what) + ": the panel lists " + std::to_string(bound) +
                          "; further ones are not shown");
    logged = true;
    return false;
}
}  // namespace

bool FriendList::FriendsComparer(const FriendRow& a, const FriendRow& b) {
    // Names that differ only in case, such as "Anna" and "anna", are equivalent here: neither
    // sorts before the other. A shorter name comes before a longer one that starts with it.
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return Folded(x) < Folded(y); });
}

void FriendList::AddFriendPanel(const std::string& name, bool isOnline, int avatar) {
    if (!Room(rows_.size(), kListedFriends, rowsFullLogged_, "Friends")) return;
    FriendRow row;
    row.name = name;
    row.isOnline = isOnline;
    row.avatar = avatar;
    // The rows stay sorted: the new one goes after those of an equal name.
    rows_.insert(std::upper_bound(rows_.begin(), rows_.end(), row, FriendsComparer), std::move(row));
    Place();
}

void FriendList::SetFriendOnline(const std::string& name, bool isOnline) {
    for (FriendRow& row : rows_)
        if (row.name == name) row.isOnline = isOnline;
    Place();
}

void FriendList::SetFriendMatchStatus(const std::string& name, bool isInMatch) {
    // No Place() is needed: the arrangement depends on isOnline alone, and its entries point at
    // these rows, so readers see the new value.
    for (FriendRow& row : rows_)
        if (row.name == name) row.isInMatch = isInMatch;
}

void FriendList::SetFriendAvatar(const std::string& name, int avatar) {
    for (FriendRow& row : rows_)
        if (row.name == name) row.avatar = avatar;
}

void FriendList::DeleteFriendPanel(const std::string& name) {
    std::erase_if(rows_, [&](const FriendRow& row) { return row.name == name; });
    // Placed at once, so that the separators never count a row that is gone.
    Place();
}

void FriendList::DeleteAllFriendPanels() {
    rows_.clear();
    // The entries would point at destroyed rows if they stayed. Unlike Place(), this leaves no
    // separators either.
    arranged_.clear();
}

void FriendList::ArrangeAllFriends() {
    std::stable_sort(rows_.begin(), rows_.end(), FriendsComparer);
    Place();
}

void FriendList::Place() {
    const auto online =
        std::count_if(rows_.begin(), rows_.end(), [](const FriendRow& r) { return r.isOnline; });
    arranged_.clear();
    // Both separators are placed even when their count is 0. Five rows with two online give seven
    // entries: the online separator (2), two rows, the offline separator (3), three rows.
    arranged_.push_back({Entry::Kind::onlineSeparator, static_cast<int>(online), nullptr});
    for (const FriendRow& row : rows_)
        if (row.isOnline) arranged_.push_back({Entry::Kind::row, 0, &row});
    arranged_.push_back({Entry::Kind::offlineSeparator, static_cast<int>(rows_.size() - online), nullptr});
    for (const FriendRow& row : rows_)
        if (!row.isOnline) arranged_.push_back({Entry::Kind::row, 0, &row});
}

void FriendList::AddFriendRequestPanel(const std::string& name) {
    if (!Room(requests_.size(), kListedFriendRequests, requestsFullLogged_, "Friend requests")) return;
    requests_.push_back(name);
    ++requestNotificationsCount;
}

void FriendList::RemoveFriendRequestPanel(const std::string& name) {
    auto it = std::find(requests_.begin(), requests_.end(), name);
    if (it != requests_.end()) requests_.erase(it);
}

void FriendList::AddChatMessage(const std::string& friendName, ChatMessage message) {
    for (FriendRow& row : rows_)
        if (row.name == friendName) row.chatMessages.push_back(message);
}

void FriendList::IncreaseNotificationCount(const std::string& name) {
    // Counts on one row only, so that a message adds one to ChatBadge() even when several rows
    // share the name; the reset clears them all.
    if (FriendRow* row = Find(name)) ++row->notificationCount;
}

void FriendList::ResetNotificationCount(const std::string& name) {
    for (FriendRow& row : rows_)
        if (row.name == name) row.notificationCount = 0;
}

int FriendList::ChatBadge() const {
    int sum = 0;
    for (const FriendRow& row : rows_) sum += row.notificationCount;
    return sum > 0 ? sum : 0;
}

FriendRow* FriendList::Find(const std::string& name) {
    // The last row of that name, as the chat takes the sender's row.
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

bool FriendList::Has(const std::string& name) const {
    return std::any_of(rows_.begin(), rows_.end(), [&](const FriendRow& r) { return r.name == name; });
}

}  // namespace kyx
