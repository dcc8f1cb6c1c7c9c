// The friends panel's logic without the server: the chat view's bubbles and their grouping,
// unread counts and toasts, sends that have nobody to reach, the syndicate's stored messages,
// the add-friend self-check, and the drawn panel read back from its scene objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/account/PlayerData.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/NotificationManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FriendChatTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        toasts = NotificationManager::Create();
        friends = FriendPanelView::Create();
        friends->AddFriendPanel("Bob", true, 2);
        friends->AddFriendPanel("Cid", false, 3);
    }
    // The bubbles as "kind sender first|follow: text".
    std::vector<std::string> Bubbles() const {
        std::vector<std::string> lines;
        for (const ChatBubble& b : friends->chat.chatObjects) {
            const char* kind = b.kind == ChatBubble::Kind::sent    ? "sent"
                               : b.kind == ChatBubble::Kind::error ? "error"
                                                                   : "received";
            lines.push_back(std::string(kind) + " " + b.sender + (b.firstOne ? " first: " : " follow: ") +
                            b.shown);
        }
        return lines;
    }
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (const auto& m : toasts->messages) texts.push_back(m.messageString);
        return texts;
    }
    void OpenChatWith(const std::string& name) {
        friends->OpenPanel();
        friends->OpenFriendOptions(name);
        friends->SendChatMessageOptionButton();
    }
    PlayerData* hub = nullptr;
    NotificationManager* toasts = nullptr;
    FriendListManager* friends = nullptr;
};

TEST_F(FriendChatTest, AMessageOutOfSightCountsAndToastsAndOpeningItShowsTheGroupedHistory) {
    friends->ReceiveChatMessage("Bob", RichText::Escape("<b>hi</b>"));
    friends->ReceiveChatMessage("Bob", "  again  ");
    EXPECT_EQ(friends->list.Find("Bob")->notificationCount, 2);
    EXPECT_EQ(friends->list.ChatBadge(), 2);
    EXPECT_EQ(friends->list.TotalBadge(), 2);
    EXPECT_THAT(Toasts(), ElementsAre("Bob: " + RichText::Escape("<b>hi</b>"), "Bob:   again  "));

    OpenChatWith("Bob");
    EXPECT_EQ(friends->list.Find("Bob")->notificationCount, 0);
    EXPECT_EQ(friends->list.TotalBadge(), 0);
    // Sent as typed, shown trimmed; the player's own text never becomes markup.
    ASSERT_TRUE(friends->SendChatMessage(" <i>me</i> "));
    friends->ReceiveChatMessage("Bob", "back");  // on screen: no count, no toast
    EXPECT_THAT(
        Bubbles(),
        ElementsAre("received Bob first: " + RichText::Escape("<b>hi</b>"), "received Bob follow: again",
                    "sent Ann first: " + RichText::Escape("<i>me</i>"), "received Bob first: back"));
    EXPECT_EQ(friends->list.Find("Bob")->notificationCount, 0);
    EXPECT_EQ(Toasts().size(), 2u);
    EXPECT_EQ(friends->list.Find("Bob")->chatMessages.size(), 4u);

    // The panel closed: the selected friend's message counts again.
    friends->ClosePanel();
    friends->ReceiveChatMessage("Bob", "later");
    EXPECT_EQ(friends->list.Find("Bob")->notificationCount, 1);
    EXPECT_EQ(Bubbles().size(), 4u);
}

TEST_F(FriendChatTest, ASendWithNobodyToReachShowsTheErrorBubbleAndKeepsTheText) {
    struct Case {
        const char* conversation;
        const char* why;
    } cases[] = {{"Cid", "offline"}, {"Zed", "no row"}, {"", "no conversation"}};
    for (const Case& c : cases) {
        friends->chat.DestroyAllChatPanels();
        friends->chat.conversation = c.conversation;
        EXPECT_FALSE(friends->SendChatMessage("hello")) << c.why;
        ASSERT_EQ(friends->chat.chatObjects.size(), 1u) << c.why;
        EXPECT_EQ(friends->chat.chatObjects[0].kind, ChatBubble::Kind::error) << c.why;
        EXPECT_NE(friends->chat.chatObjects[0].shown.find("Friend is not online"), std::string::npos);
    }
    friends->chat.DestroyAllChatPanels();
    EXPECT_TRUE(friends->SendChatMessage(""));  // empty: nothing at all
    EXPECT_THAT(Bubbles(), IsEmpty());
    EXPECT_THAT(friends->list.Find("Cid")->chatMessages, IsEmpty());
}

TEST_F(FriendChatTest, TheSyndicateKeepsItsSlotsAndAFullHistoryStillShowsWhileOpen) {
    hub->localPlayer.currentSyndicate = SyndicateInfo{"Owls", 7, "OWL"};
    friends->OpenPanel();
    friends->OpenSyndicateChat();
    friends->ReceiveSyndicateMessage("Bob", 4, "one");
    friends->ReceiveSyndicateMessage("Bob", 4, "two");
    EXPECT_THAT(Bubbles(), ElementsAre("received Bob first: <b>Bob: </b>one", "received Bob follow: two"));
    for (size_t i = 2; i < FriendChat::kSyndicateSlots; ++i)
        friends->ReceiveSyndicateMessage("Cid", 1, "fill");
    friends->ReceiveSyndicateMessage("Bob", 4, "dropped");
    EXPECT_EQ(friends->chat.chatObjects.back().shown, "<b>Bob: </b>dropped");
    friends->ShowAndHideChat();
    friends->OpenSyndicateChat();
    EXPECT_EQ(friends->chat.chatObjects.size(), FriendChat::kSyndicateSlots);
    EXPECT_EQ(friends->chat.chatObjects.back().shown, "fill");
    // No private counts or toasts for the syndicate.
    EXPECT_EQ(friends->list.ChatBadge(), 0);
    EXPECT_THAT(Toasts(), IsEmpty());
}

TEST_F(FriendChatTest, OnesOwnNameInAnyCaseIsRefusedAndRequestsRaiseTheBadgesOnce) {
    friends->AddFriend("aNN");
    EXPECT_THAT(Toasts(), ElementsAre(Localized("loc_not_notifyarea_requestsenderror")));
    friends->AddFriendRequestPanel("Dee");
    friends->AddFriendRequestPanel("Dee");  // listed again by a reload: one row
    EXPECT_THAT(friends->list.requests(), ElementsAre("Dee"));
    EXPECT_EQ(friends->list.TotalBadge(), 1);
    friends->OpenFriendRequests();
    EXPECT_EQ(friends->list.TotalBadge(), 0);
    EXPECT_TRUE(friends->requestsShown);
    EXPECT_FALSE(friends->inviteShown);
}

TEST_F(FriendChatTest, TheDrawnPanelShowsTheArrangedRowsAndTheBubblesAsPlainText) {
    friends->SetFriendMatchStatus("Bob", true);
    OpenChatWith("Bob");
    friends->ReceiveChatMessage("Bob", RichText::Escape("<b>hi</b>"));
    engine.RunFrames(1);
    auto* view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
    std::vector<std::string> rows;
    for (const auto& child : view->friendScroll->content->gameObject().children()) {
        if (!child->activeSelf()) continue;
        std::string line;
        for (const char* part : {"Text", "PlayerName", "PlayerStateTxt"})
            if (GameObject* o = child->FindChild(part))
                line += (line.empty() ? "" : " ") + o->GetComponent<Text>()->text;
        rows.push_back(line);
    }
    EXPECT_THAT(rows, ElementsAre("Online (1)", "Bob In a match", "Offline (1)", "Cid Offline"));
    GameObject* bubble = view->chatScroll->content->gameObject().children().back().get();
    Text* shown = bubble->FindChild("Text")->GetComponent<Text>();
    EXPECT_EQ(RichText::Strip(shown->text), "<b>hi</b>");
    EXPECT_TRUE(view->chatObj->activeSelf());
}

}  // namespace
}  // namespace kyx::testing
