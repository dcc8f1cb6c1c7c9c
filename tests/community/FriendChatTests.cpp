// The friends panel's logic without the server: the chat view's bubbles and their grouping,
// unread counts and toasts, sends that have nobody to reach, the syndicate's stored messages,
// the add-friend self-check, and the drawn panel read back from its scene objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIFactory.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/community/ActivityMeter.h"
#include "src/community/ChatDropDownItem.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/NotificationManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the friend list manager and its drawn view for a player called Ann with two friends, Bob
// online and Cid offline. Tests hand it messages and button presses, then read the places it
// feeds: the rows with their unread counts, the chat's bubbles and the toast queue. Tests of the
// drawn panel go through injected clicks and typing, and run the engine past each slide or fold
// before reading positions. A second fixture feeds the activity meter replies through a recording
// socket.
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
        // Writes each bubble as one line so a whole conversation can be compared at once,
        // including who starts a group and the text after trimming and escaping.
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
    // Reads the queue itself, from which a toast drops out once its time is up, so tests that
    // count toasts run no engine time first.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (const auto& m : toasts->messages) texts.push_back(m.messageString);
        return texts;
    }
    // The order matters: the options opened for a row choose the friend, and the chat button then
    // opens the conversation with that friend.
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
    // The markup comes in already escaped, while the second message has spaces around it to show
    // where trimming happens.
    friends->ReceiveChatMessage("Bob", RichText::Escape("<b>hi</b>"));
    friends->ReceiveChatMessage("Bob", "  again  ");
    EXPECT_EQ(friends->list.Find("Bob")->notificationCount, 2);
    EXPECT_EQ(friends->list.ChatBadge(), 2);
    EXPECT_EQ(friends->list.TotalBadge(), 2);
    // Toasts put the sender in front and keep the spaces as received; the bubble for the same
    // message shows a trimmed "again".
    EXPECT_THAT(Toasts(), ElementsAre("Bob: " + RichText::Escape("<b>hi</b>"), "Bob:   again  "));

    // Opening the conversation builds its bubbles from the stored messages and clears the friend's
    // count, which also leaves the total badge.
    OpenChatWith("Bob");
    EXPECT_EQ(friends->list.Find("Bob")->notificationCount, 0);
    EXPECT_EQ(friends->list.TotalBadge(), 0);
    // Sent as typed, shown trimmed; the player's own text never becomes markup.
    ASSERT_TRUE(friends->SendChatMessage(" <i>me</i> "));
    friends->ReceiveChatMessage("Bob", "back");  // on screen: no count, no toast
    // A bubble is the first of its group when the sender differs from the one before. Bob, Bob,
    // Ann, Bob therefore gives first, follow, first, first.
    EXPECT_THAT(
        Bubbles(),
        ElementsAre("received Bob first: " + RichText::Escape("<b>hi</b>"), "received Bob follow: again",
                    "sent Ann first: " + RichText::Escape("<i>me</i>"), "received Bob first: back"));
    EXPECT_EQ(friends->list.Find("Bob")->notificationCount, 0);
    EXPECT_EQ(Toasts().size(), 2u);
    // Two messages from before the chat was opened, the one sent and the reply make four, so sent
    // lines go into the same history as received ones.
    EXPECT_EQ(friends->list.Find("Bob")->chatMessages.size(), 4u);

    // The panel closed: the selected friend's message counts again.
    friends->ClosePanel();
    // Bob's conversation is still the selected one, so it is the closed panel that makes this
    // message count as unread. No bubble is added for it either.
    friends->ReceiveChatMessage("Bob", "later");
    EXPECT_EQ(friends->list.Find("Bob")->notificationCount, 1);
    EXPECT_EQ(Bubbles().size(), 4u);
}

// A failed send must return false, add one error bubble and leave the friend's history alone. The
// three cases differ in why there is nobody to reach.
TEST_F(FriendChatTest, ASendWithNobodyToReachShowsTheErrorBubbleAndKeepsTheText) {
    struct Case {
        const char* conversation;
        const char* why;
    } cases[] = {{"Cid", "offline"}, {"Zed", "no row"}, {"", "no conversation"}};
    for (const Case& c : cases) {
        friends->chat.DestroyAllChatPanels();
        // The conversation is set directly, because neither an unknown name nor an empty one has a
        // row to open it from.
        friends->chat.conversation = c.conversation;
        EXPECT_FALSE(friends->SendChatMessage("hello")) << c.why;
        ASSERT_EQ(friends->chat.chatObjects.size(), 1u) << c.why;
        EXPECT_EQ(friends->chat.chatObjects[0].kind, ChatBubble::Kind::error) << c.why;
        EXPECT_NE(friends->chat.chatObjects[0].shown.find("Friend is not online"), std::string::npos);
    }
    friends->chat.DestroyAllChatPanels();
    // The conversation is still empty from the last case, yet this returns true with no error
    // bubble, so the check for empty text comes before the search for a receiver.
    EXPECT_TRUE(friends->SendChatMessage(""));  // empty: nothing at all
    EXPECT_THAT(Bubbles(), IsEmpty());
    // The refused "hello" to Cid was not stored, so it will not turn up when his chat is opened
    // later.
    EXPECT_THAT(friends->list.Find("Cid")->chatMessages, IsEmpty());
}

// The syndicate's stored history has a fixed number of slots. A message that finds them full is
// still drawn in the open chat but is gone once the chat is rebuilt.
TEST_F(FriendChatTest, TheSyndicateKeepsItsSlotsAndAFullHistoryStillShowsWhileOpen) {
    hub->localPlayer.currentSyndicate = SyndicateInfo{.syn_id = 7, .syn_name = "Owls", .syn_tag = "OWL"};
    friends->OpenPanel();
    friends->OpenSyndicateChat();
    friends->ReceiveSyndicateMessage("Bob", 4, "one");
    friends->ReceiveSyndicateMessage("Bob", 4, "two");
    // Several people write here, so the first bubble of a group has the sender's name in bold and
    // those that follow leave it out.
    EXPECT_THAT(Bubbles(), ElementsAre("received Bob first: <b>Bob: </b>one", "received Bob follow: two"));
    // Starts at 2 because Bob's two messages already hold slots; the loop fills exactly the rest.
    for (size_t i = 2; i < FriendChat::kSyndicateSlots; ++i)
        friends->ReceiveSyndicateMessage("Cid", 1, "fill");
    friends->ReceiveSyndicateMessage("Bob", 4, "dropped");
    // Bob writes after a run from Cid, so his bubble opens a new group and carries his name again.
    EXPECT_EQ(friends->chat.chatObjects.back().shown, "<b>Bob: </b>dropped");
    // Hiding and reopening rebuilds the bubbles from the slots, which shows what was really kept:
    // the last one is Cid's "fill", not Bob's message.
    friends->ShowAndHideChat();
    friends->OpenSyndicateChat();
    EXPECT_EQ(friends->chat.chatObjects.size(), FriendChat::kSyndicateSlots);
    EXPECT_EQ(friends->chat.chatObjects.back().shown, "fill");
    // No private counts or toasts for the syndicate.
    EXPECT_EQ(friends->list.ChatBadge(), 0);
    EXPECT_THAT(Toasts(), IsEmpty());
}

TEST_F(FriendChatTest, OnesOwnNameInAnyCaseIsRefusedAndRequestsRaiseTheBadgesOnce) {
    // The player is called Ann, so the name must be compared without regard to case. The refusal
    // shows up as a toast.
    friends->AddFriend("aNN");
    EXPECT_THAT(Toasts(), ElementsAre(Localized("loc_not_notifyarea_requestsenderror")));
    friends->AddFriendRequestPanel("Dee");
    friends->AddFriendRequestPanel("Dee");  // listed again by a reload: one row
    EXPECT_THAT(friends->list.requests(), ElementsAre("Dee"));
    EXPECT_EQ(friends->list.TotalBadge(), 1);
    // Looking at the requests takes them off the total badge and puts the request view in place of
    // the invite view.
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
    // The fixture keeps the manager's interface, so the drawn view is fetched from its scene
    // object to reach the scroll areas and windows.
    auto* view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
    std::vector<std::string> rows;
    for (const auto& child : view->friendScroll->content->gameObject().children()) {
        // Rows that are switched off are not on screen and must not appear in the comparison.
        if (!child->activeSelf()) continue;
        std::string line;
        // Headings have a "Text" child while friend rows have a name and a state, so trying each
        // part and skipping the absent ones reads both kinds in one loop.
        for (const char* part : {"Text", "PlayerName", "PlayerStateTxt"})
            if (GameObject* o = child->FindChild(part))
                line += (line.empty() ? "" : " ") + o->GetComponent<Text>()->text;
        rows.push_back(line);
    }
    EXPECT_THAT(rows, ElementsAre("Online (1)", "Bob In a match", "Offline (1)", "Cid Offline"));
    GameObject* bubble = view->chatScroll->content->gameObject().children().back().get();
    Text* shown = bubble->FindChild("Text")->GetComponent<Text>();
    // Strip removes live markup, so the tags survive here only if they were escaped. An unescaped
    // message would come out as plain "hi".
    EXPECT_EQ(RichText::Strip(shown->text), "<b>hi</b>");
    EXPECT_TRUE(view->chatObj->activeSelf());
}

TEST_F(FriendChatTest, ThePanelSlidesInThePopupHangsFromThePointerInsideTheCanvasAndClosingsEndHidden) {
    auto* view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
    RectTransform* panel = RectTransform::Of(view->container);
    friends->OpenPanel();
    // Two frames are too few to finish the slide, so the panel must still be to the right of its
    // resting place at 0.
    engine.RunFrames(2);
    EXPECT_GT(panel->anchoredPosition.x, 0) << "still sliding in";
    engine.RunFor(FriendPanelView::kSlideSeconds + 0.05);
    EXPECT_EQ(panel->anchoredPosition.x, 0);

    // A click on a row: the popup's top-right corner at the pointer, unfolded downwards.
    GameObject* bob = nullptr;
    // The list holds headings as well as friends, so a row is matched by its shown name, and a row
    // with no name part is passed over.
    for (const auto& row : view->friendScroll->content->gameObject().children())
        if (GameObject* name = row->FindChild("PlayerName");
            name && name->GetComponent<Text>()->text == "Bob")
            bob = row.get();
    ASSERT_NE(bob, nullptr);
    // The point is noted before the click because the popup is placed by where the pointer was.
    const Vector2 at = ScreenCenter(bob);
    Click(bob);
    engine.RunFor(FriendPanelView::kPopupSeconds + 0.05);
    ASSERT_TRUE(view->options->activeSelf());
    RectTransform* popup = RectTransform::Of(view->options);
    Canvas* canvas = popup->canvas();
    // The click is in screen units and the popup's rectangle in canvas units, so the point is
    // converted before the two are compared. The rectangle's y is its bottom edge, which makes y
    // plus height the top.
    const Vector2 pointer = canvas->ScreenToCanvas(at);
    Rect shown = popup->CanvasRect();
    EXPECT_NEAR(shown.x + shown.width, pointer.x, 0.5f);
    EXPECT_NEAR(shown.y + shown.height, pointer.y, 0.5f);
    EXPECT_NEAR(shown.height, popup->size().y, 0.5f) << "fully unfolded";

    // Near the bottom edge the popup is raised to stay inside the canvas.
    friends->CloseFriendoptions();
    // One frame after closing, the popup is still active while it folds; it is switched off only
    // when the animation has run out.
    engine.RunFrames(1);
    EXPECT_TRUE(view->options->activeSelf()) << "folding away";
    engine.RunFor(FriendPanelView::kPopupSeconds + 0.05);
    EXPECT_FALSE(view->options->activeSelf());
    // The pointer is 10 units above the canvas's bottom edge, so a popup hanging from it would
    // reach below 0. It must be lifted until its bottom is at 0, with its right edge still at
    // 1200. The frame lets the new pointer position arrive before the popup opens.
    events.InjectPointerMove(canvas->CanvasToScreen({1200, 10}));
    engine.RunFrames(1);
    friends->OpenFriendOptions("Cid");
    engine.RunFor(FriendPanelView::kPopupSeconds + 0.05);
    shown = popup->CanvasRect();
    EXPECT_NEAR(shown.y, 0, 0.5f);
    EXPECT_NEAR(shown.x + shown.width, 1200, 0.5f);

    // Closing the panel hides the popup at once and the panel once it has slid out.
    friends->ClosePanel();
    // One frame tells the two closings apart: the popup is already gone while the panel's
    // container stays active for its slide out.
    engine.RunFrames(1);
    EXPECT_FALSE(view->options->activeSelf());
    EXPECT_TRUE(view->container->activeSelf());
    engine.RunFor(FriendPanelView::kSlideSeconds + 0.05);
    EXPECT_FALSE(view->container->activeSelf());
}

// The lock over a guest's panel covers the list, not the way out.
TEST_F(FriendChatTest, AGuestSeesTheLockAndStillClosesThePanelWithTheMouse) {
    // Set before the panel opens, so that the lock is up as soon as the list is shown.
    hub->guestAccount = true;
    auto* view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
    friends->OpenPanel();
    engine.RunFor(FriendPanelView::kSlideSeconds + 0.05);
    ASSERT_TRUE(view->guestLock->activeInHierarchy());
    // A real mouse click lands on whatever lies on top at that point, so a lock reaching over the
    // close button would swallow it and leave the panel open.
    Click(view->container->FindChild("CloseFriendPanel"));
    engine.RunFor(FriendPanelView::kSlideSeconds + 0.05);
    EXPECT_FALSE(view->container->activeSelf());
}

// An item of a list of friends to chat with: that friend's unread count, or no badge.
TEST_F(FriendChatTest, AChatListItemShowsItsFriendsUnreadCountOrNoBadge) {
    // A name that looks like markup checks that the item finds its friend by the name as typed,
    // not by the escaped text it displays.
    friends->AddFriendPanel("<i>Eve</i>", true, 1);
    friends->list.IncreaseNotificationCount("Bob");
    friends->list.IncreaseNotificationCount("Bob");
    friends->list.IncreaseNotificationCount("<i>Eve</i>");
    // Cid has nothing unread, so his badge goes off and the "-" placed in the count text must be
    // left as it was.
    const struct {
        const char* name;
        bool badge;
        const char* count;
    } cases[] = {{"Bob", true, "2"}, {"Cid", false, "-"}, {"<i>Eve</i>", true, "1"}};
    for (const auto& c : cases) {
        GameObject* item = GameObject::Create(std::string("Item ") + c.name);
        auto* entry = item->AddComponent<ChatDropDownItem>();
        entry->playerName = item->AddComponent<Text>();
        entry->playerName->SetPlainText(c.name);
        entry->notificationObj = GameObject::Create("Badge", item);
        entry->notificationTXT = entry->notificationObj->AddComponent<Text>();
        entry->notificationTXT->text = "-";
        // The item's parts are in place before this frame, in which it looks up its friend and
        // sets the badge.
        engine.RunFrames(1);
        EXPECT_EQ(entry->notificationObj->activeSelf(), c.badge) << c.name;
        EXPECT_EQ(entry->notificationTXT->text, c.count) << c.name;
    }
}

// The chat through its own field: Return sends what was typed and leaves the field empty and
// focused for the next line, an empty Return sends nothing; while the player types the newest
// bubble stays in view and, with no on-screen keyboard, the chat keeps its place.
TEST_F(FriendChatTest, ReturnInTheChatFieldSendsTheLineAndTheChatKeepsItsPlace) {
    auto* view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
    OpenChatWith("Bob");
    engine.RunFor(FriendPanelView::kWindowSeconds + 0.05);
    RectTransform* chat = RectTransform::Of(view->chatObj);
    // The resting position and the viewport's edge are noted once the window has finished opening,
    // to prove later that typing moves neither.
    const Vector2 rest = chat->anchoredPosition;
    const Vector2 viewport = view->chatScroll->viewport->offsetMax();
    Click(&view->chatField->gameObject());
    ASSERT_TRUE(view->chatField->isFocused());
    // Sends text and a full Return press through the event system, as a keyboard would. An empty
    // string injects no text, which leaves a bare Return.
    auto press = [&](const std::string& typed) {
        if (!typed.empty()) events.InjectText(typed);
        events.InjectKeyDown(Keys::Return);
        events.InjectKeyUp(Keys::Return);
        engine.RunFrames(1);
    };
    // The field is clicked just once, before the loop, so the second line gets through only if the
    // first Return left the field focused. The third pass is the bare Return.
    for (const char* line : {"hello", "again", ""}) {
        press(line);
        EXPECT_EQ(view->chatField->text(), "") << line;
        EXPECT_TRUE(view->chatField->isFocused()) << line;
        EXPECT_EQ(chat->anchoredPosition, rest) << line;
        EXPECT_EQ(view->chatScroll->viewport->offsetMax(), viewport) << line;
    }
    // Three Returns gave two bubbles, so the empty one sent nothing.
    EXPECT_THAT(Bubbles(), ElementsAre("sent Ann first: hello", "sent Ann follow: again"));
    EXPECT_EQ(friends->list.Find("Bob")->chatMessages.size(), 2u);
    // Eight more bubbles make the conversation long enough for the scroll position to matter.
    for (int i = 0; i < 8; ++i) friends->ReceiveChatMessage("Bob", "line " + std::to_string(i));
    engine.RunFrames(2);
    // Position 1 is the top and 0 the bottom. Scrolling to the oldest bubble first means that only
    // the typed character can bring the view back down.
    view->chatScroll->SetVerticalNormalizedPosition(1);
    events.InjectText("x");
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(view->chatScroll->verticalNormalizedPosition(), 0) << "the newest bubble in view";
}

// The conversation's name is the chat's selector: it lists the friends, each with its unread
// count, and a pick opens that friend's conversation.
TEST_F(FriendChatTest, TheChatsSelectorListsTheFriendsWithTheirUnreadCountsAndOpensThePick) {
    auto* view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
    // Arrives while no chat is open, so Cid has one unread message and a stored history to show
    // when picked.
    friends->ReceiveChatMessage("Cid", "psst");
    OpenChatWith("Bob");
    engine.RunFor(FriendPanelView::kWindowSeconds + 0.05);
    Click(&view->chatSelector->gameObject());
    ASSERT_TRUE(view->chatSelector->IsExpanded());
    // The entries exist once the selector opens, but they need a frame to fetch their unread
    // counts.
    engine.RunFrames(1);
    std::vector<std::string> items;
    GameObject* cid = nullptr;
    for (ChatDropDownItem* item : engine.FindObjectsOfType<ChatDropDownItem>()) {
        const std::string name = item->playerName->text;
        // The count is added only while the badge is on, so Bob, whose messages are read, gives a
        // bare name and Cid gives "Cid 1".
        items.push_back(name +
                        (item->notificationObj->activeSelf() ? " " + item->notificationTXT->text : ""));
        if (name == "Cid") cid = &item->gameObject();
    }
    EXPECT_THAT(items, ElementsAre("Bob", "Cid 1"));
    // Picking an entry must do all that opening a chat does: switch the title, replace the bubbles
    // with Cid's history and clear his count.
    Click(cid);
    EXPECT_FALSE(view->chatSelector->IsExpanded());
    EXPECT_EQ(friends->chat.conversation, "Cid");
    EXPECT_EQ(view->chatTitle->text, "Cid");
    EXPECT_THAT(Bubbles(), ElementsAre("received Cid first: psst"));
    EXPECT_EQ(friends->list.Find("Cid")->notificationCount, 0);
    EXPECT_TRUE(view->chatObj->activeSelf()) << "the chat stays open on the new conversation";
}

// The activity meter over a scripted server link.
class ActivityMeterTest : public MenuTest {
  protected:
    // The socket factory is set before the connection is built, so that the recording socket is
    // the one used, and the social handlers are installed before connecting.
    void SetUp() override {
        MenuTest::SetUp();
        link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
        // The link receives ownership of the socket; the fixture keeps a plain pointer for reading
        // requests and firing replies, valid as long as the link holds that socket.
        link->socketFactory = [this](const std::string&) {
            auto s = std::make_unique<test::RecordingSocket>();
            socket = s.get();
            return s;
        };
        link->serverIP = "http://127.0.0.1:1/socket.io/";
        link->BuildConnection();
        SocialLink::Install(*link);
        link->ConnectToServer();
        GameObject* canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        image = UIFactory::CreateImage(canvas, "ActivityMeter", Color::White(), {});
        // One sprite for each of the levels 0 to 2, with red at 0, 0.3 and 0.6. Level 3 has none,
        // which fits with it hiding the meter.
        for (int level = 0; level < 3; ++level)
            sprites.push_back(Sprite::Create(Texture::Solid(4, 4, {0.3f * level, 0, 0, 1})));
        meter = image->gameObject().AddComponent<ActivityMeter>();
        meter->sprites = sprites;
    }
    size_t Asked() const { return socket->EmittedAs("get activity meter").size(); }
    // Plays the server's reply, with the level as the single argument of the event. It takes any
    // JSON value so that malformed levels can be sent too.
    void Level(ServerSocket::Json level) {
        socket->Fire("get activity meter", ServerSocket::Json::array({level}));
    }

    NetworkManager* link = nullptr;
    test::RecordingSocket* socket = nullptr;
    Image* image = nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
    ActivityMeter* meter = nullptr;
};

TEST_F(ActivityMeterTest, AsksEveryTwoSecondsRisesPulseGreenFallsFlashRedAndLevelThreeHidesItForGood) {
    // The requests fall at about 0.25 and 2.25 seconds: none by 0.2, one by 0.3 and two by 2.3.
    engine.RunFor(0.2);
    EXPECT_EQ(Asked(), 0u);
    engine.RunFor(0.1);
    EXPECT_EQ(Asked(), 1u) << "first after a quarter of a second";
    engine.RunFor(2);
    EXPECT_EQ(Asked(), 2u);

    // The effects are checked with no time run in between, so the sprite, the enlarged scale and
    // the green must be set by the reply itself. They have worn off 0.35 seconds later.
    Level(1);
    EXPECT_EQ(image->sprite, sprites[1]);
    EXPECT_FLOAT_EQ(image->gameObject().transform().localScale.x, 1.5f);
    EXPECT_EQ(image->color, (Color{0, 1, 0, 1}));
    engine.RunFor(0.35);
    EXPECT_FLOAT_EQ(image->gameObject().transform().localScale.x, 1);
    EXPECT_EQ(image->color, Color::White());

    Level(0);
    EXPECT_EQ(image->sprite, sprites[0]);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(image->gameObject().transform().localScale.x, 1) << "a fall does not pulse";
    // A negative number and a string are both ignored, so the sprite and the remembered level stay
    // at 0.
    Level(-1);
    Level("two");
    EXPECT_EQ(image->sprite, sprites[0]) << "no level: nothing changes";
    EXPECT_EQ(meter->currentActivity, 0);

    Level(3);
    EXPECT_FALSE(image->gameObject().activeSelf());
    // Level 1 is valid and worked earlier, so the meter staying off shows that level 3 is final.
    Level(1);
    EXPECT_FALSE(image->gameObject().activeSelf()) << "nothing shows it again";
}

}  // namespace
}  // namespace kyx::test
