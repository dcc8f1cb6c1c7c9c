// The friends side panel's list: its arrangement under separators, presence, requests and badges.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/community/FriendList.h"

namespace kyx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The arranged list as lines: "online (N)", "offline (N)", a row's name with " in a match" when so.
std::vector<std::string> Shown(const FriendList& list) {
    std::vector<std::string> lines;
    for (const FriendList::Entry& e : list.arranged()) {
        switch (e.kind) {
            case FriendList::Entry::Kind::onlineSeparator:
                lines.push_back("online (" + std::to_string(e.count) + ")");
                break;
            case FriendList::Entry::Kind::offlineSeparator:
                lines.push_back("offline (" + std::to_string(e.count) + ")");
                break;
            case FriendList::Entry::Kind::row:
                lines.push_back(e.row->name + (e.row->isInMatch ? " in a match" : ""));
                break;
        }
    }
    return lines;
}

TEST(FriendList, OnlineFriendsByNameUnderTheirCountThenTheOfflineOnes) {
    FriendList list;
    list.AddFriendPanel("beta", false, 1);
    list.AddFriendPanel("Alpha", true, 2);
    list.AddFriendPanel("gamma", true, 3);
    list.SetFriendMatchStatus("gamma", true);
    EXPECT_THAT(Shown(list), ElementsAre("online (2)", "Alpha", "gamma in a match", "offline (1)", "beta"));

    // Going offline moves the row; a friend shown in a match keeps the flag behind the plain word.
    list.SetFriendOnline("Alpha", false);
    list.SetFriendOnline("nobody", true);  // no row: nothing changes
    EXPECT_THAT(Shown(list), ElementsAre("online (1)", "gamma in a match", "offline (2)", "Alpha", "beta"));
    list.SetFriendAvatar("beta", 9);
    EXPECT_EQ(list.Find("beta")->avatar, 9);

    // A removed friend leaves the counts at once.
    list.DeleteFriendPanel("gamma");
    EXPECT_THAT(Shown(list), ElementsAre("online (0)", "offline (2)", "Alpha", "beta"));
    list.DeleteAllFriendPanels();
    EXPECT_THAT(Shown(list), IsEmpty());
}

TEST(FriendList, RequestsAndUnreadMessagesMakeTheBadges) {
    FriendList list;
    list.AddFriendPanel("Bob", true, 0);
    list.AddFriendPanel("Cid", false, 0);
    EXPECT_EQ(list.TotalBadge(), 0);

    list.AddFriendRequestPanel("Dee");
    list.AddFriendRequestPanel("Eve");
    list.IncreaseNotificationCount("Bob");
    list.IncreaseNotificationCount("Bob");
    list.IncreaseNotificationCount("nobody");
    EXPECT_EQ(list.RequestBadge(), 2);
    EXPECT_EQ(list.ChatBadge(), 2);
    EXPECT_EQ(list.TotalBadge(), 4);

    // Opening the requests window sees them; answering one removes its row at once.
    list.SeeFriendRequests();
    list.RemoveFriendRequestPanel("Dee");
    EXPECT_THAT(list.requests(), ElementsAre("Eve"));
    EXPECT_EQ(list.TotalBadge(), 2);
    list.ResetNotificationCount("Bob");
    EXPECT_EQ(list.TotalBadge(), 0);

    list.AddChatMessage("Bob", {"Bob", "hi", 0});
    list.AddChatMessage("Bob", {"Ann", "hello", 0});
    ASSERT_EQ(list.Find("Bob")->chatMessages.size(), 2u);
    EXPECT_EQ(list.Find("Bob")->chatMessages[1].message, "hello");
    EXPECT_THAT(list.Find("Cid")->chatMessages, IsEmpty());
}

TEST(FriendList, TheOrderIgnoresLetterCase) {
    FriendList list;
    for (const char* name : {"zed", "Bea", "amy", "Cal", "bob"}) list.AddFriendPanel(name, true, 0);
    EXPECT_THAT(Shown(list), ElementsAre("online (5)", "amy", "Bea", "bob", "Cal", "zed", "offline (0)"));
}

}  // namespace
}  // namespace kyx::test
