// Two players, each a whole headless client with the friends panel in its own process, through
// the real stand-in server: Ann adds Bob by name, Bob accepts from his requests window, both rows
// show the other online; a chat line with markup shows literally on Bob's side; Ann challenges Bob
// from the options popup, Bob accepts on the request panel, both choose a deck on the friend
// match's deck choice and enter one friend match hosted by Ann; in the match Ann's time warning
// (as her turn clock sends it at 15 s left) shows in Bob's opponent bubble, and Bob reports Ann
// from the opponent menu's report dialog, which the server stores.
//
// This process is Ann; a forked child (PeerProcess) is Bob. They meet only through the server, and
// through the pipes that say when each may go on.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendMatchInviteManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/InGameOptionsManager.h"
#include "src/community/MessageManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHub.h"
#include "src/menus/AlertReport.h"
#include "src/menus/MenuDialogTemplates.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/social/SocialClient.h"
#include "tests/integration/support/PeerProcess.h"

namespace kyx::test {
namespace {

// One client with the friends panel over it.
struct Player {
    Player(const DevServer& server, const std::filesystem::path& folder, const std::string& name)
        : client(server, folder), name(name) {}
    bool Start(const DevServer& server) {
        // Made before the login, as the app does, so the login's loads reach it.
        friends = FriendPanelView::Create();
        invites = GameObject::Find("FriendInviteManager")->GetComponent<FriendMatchInviteManager>();
        view = GameObject::Find("FriendListManager")->GetComponent<FriendPanelView>();
        return client.Register(server, name) && client.LogIn(name);
    }
    // The match scene's bubbles, as the match scene builds them, with the relayed moves reaching them.
    void BuildMatchMessages() {
        messages = MessageManager::Create(&UIFactory::CreateCanvas("MatchCanvas", {1280, 720})->gameObject());
        MatchHub::Set(client.hub);  // as the match context does
        MoveDispatcher::SetHooks(&messageHooks);
        client.link->hooks.actionHandler = [](const std::string& move) {
            MoveDispatcher::handleActions(move);
        };
        TimerServices::Get().sendMessage = [](const std::string& text) {
            if (MessageManager::instance) MessageManager::instance->SendLocalMessage(text, true);
        };
    }
    bool ListsOnline(const std::string& other) {
        const FriendRow* row = friends->list.Find(other);
        return row && row->isOnline;
    }
    bool Shows(GameObject* panel) {
        return client.Until([&] { return panel->activeInHierarchy(); });
    }
    // What the last bubble of the drawn chat view shows.
    std::string LastBubble() {
        auto& bubbles = view->chatScroll->content->gameObject().children();
        if (bubbles.empty()) return {};
        GameObject* text = bubbles.back()->FindChild("Text");
        return text ? RichText::Strip(text->GetComponent<Text>()->text) : std::string();
    }

    Client client;
    std::string name;
    FriendListManager* friends = nullptr;
    FriendMatchInviteManager* invites = nullptr;
    FriendPanelView* view = nullptr;
    MessageManager* messages = nullptr;
    QuickMessageHooks messageHooks;
};

// Bob's whole run in the child process: "" when it went as it should, else what went wrong.
std::string PlayBob(const DevServer& server, const std::filesystem::path& folder, PeerProcess::Parent& ann) {
    Player bob(server, folder, "Bob");
    if (!bob.Start(server)) return "Bob never reached the main menu";
    ann.Tell("menu");
    // Ann's request arrives while Bob is online: a request row; he accepts it from the window.
    if (!bob.client.Until([&] { return bob.friends->list.requests().size() == 1; }))
        return "no request reached Bob";
    bob.friends->OpenPanel();
    bob.friends->OpenFriendRequests();
    bob.friends->RespondFriendRequest(true, bob.friends->list.requests()[0]);
    if (!bob.client.Until([&] { return bob.ListsOnline("Ann"); }))
        return "Bob's list never showed Ann online";
    ann.Tell("friends");
    // Ann's chat line: kept and counted while Bob's chat shows nothing, then shown as typed.
    if (!bob.client.Until([&] { return bob.friends->list.ChatBadge() == 1; }))
        return "Ann's chat line never came";
    bob.friends->CloseFriendRequests();
    bob.friends->OpenFriendOptions("Ann");
    bob.friends->SendChatMessageOptionButton();
    if (!bob.client.Until([&] { return bob.LastBubble() == "<b>hi</b>"; }))
        return "Bob's bubble shows \"" + bob.LastBubble() + "\"";
    ann.Tell("chat");
    if (!bob.Shows(bob.invites->friendChallengeRequest)) return "no challenge panel on Bob's side";
    bob.invites->AcceptFriendChallenge();
    if (!bob.Shows(bob.invites->deckSelector)) return "Bob's deck choice never opened";
    // Ann chose first: Bob takes her data, then chooses, and waits for her start.
    if (!bob.client.Until([&] { return bob.client.hub->oponentPlayer.isReady; }))
        return "Ann's deck never reached Bob";
    bob.invites->ChooseDeck();
    if (!bob.client.Until([&] { return bob.client.InMatch(); })) return "Bob never entered the match";
    if (bob.client.hub->isHost) return "Bob hosts the match";
    if (bob.invites->deckSelector->activeSelf() || bob.friends->status != 0)
        return "panels left open on Bob's side";
    bob.BuildMatchMessages();
    ann.Tell("match");
    const std::string warning = Localized("loc_txt_match_message_outtime");
    if (!bob.client.Until([&] { return bob.messages->opponentBubble->activeSelf(); }))
        return "Ann's time warning never showed on Bob's side";
    if (bob.messages->opponentText->text != warning)
        return "Bob's bubble shows " + bob.messages->opponentText->text;
    // The opponent menu's report: an empty comment is sent too.
    RegisterMenuDialogTemplates();
    auto* menu = InGameOptionsManager::Create(&bob.messages->gameObject());
    menu->OpenWindow();
    if (!menu->reportButton->activeSelf()) return "no report button in Bob's opponent menu";
    menu->ReportUser();
    GameObject* dialog = GameObject::Find("AlertReport");
    if (!dialog) return "no report dialog";
    dialog->GetComponent<AlertReport>()->SendReport();
    if (!bob.client.Until([&] { return !GameObject::Find("AlertReport"); }))
        return "the report dialog never closed";
    ann.Tell("reported");
    // Stay connected until Ann is in the match too: leaving gives the match up.
    return ann.AwaitWord() ? "" : "Ann never finished";
}

class FriendsAndChat : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("friends-and-chat-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    DevServer server;
    std::filesystem::path folder;
};

TEST_F(FriendsAndChat, AFriendAddedByNameAcceptsChatsAsPlainTextAndTakesTheChallengeToAMatch) {
    // Bob's process is made before any network thread exists here; it waits for the word to start.
    PeerProcess bob([&](PeerProcess::Parent& ann) {
        return ann.AwaitWord() ? PlayBob(server, folder / "bob", ann) : std::string("no start");
    });
    ASSERT_TRUE(bob.started());

    Player ann(server, folder / "ann", "Ann");
    ASSERT_TRUE(ann.Start(server));
    ASSERT_TRUE(bob.Say());
    ASSERT_EQ(bob.ReadLine(), "menu");

    // Typed into the add-friend window, as the player does.
    ann.friends->OpenPanel();
    ann.friends->OpenFriendInvite();
    ann.friends->AddFriend("Bob");
    ASSERT_TRUE(ann.client.Until([&] { return ann.ListsOnline("Bob"); }))
        << "Ann's list never showed Bob online";
    ASSERT_EQ(bob.ReadLine(), "friends");
    EXPECT_EQ(ann.friends->list.arranged().size(), 3u);  // the online separator, Bob, the offline one
    ann.friends->CloseFriendInvite();

    ann.friends->OpenFriendOptions("Bob");
    ann.friends->SendChatMessageOptionButton();
    ASSERT_TRUE(ann.friends->SendChatMessage("<b>hi</b>"));
    EXPECT_TRUE(ann.client.Until([&] { return ann.LastBubble() == "<b>hi</b>"; })) << ann.LastBubble();
    ASSERT_EQ(bob.ReadLine(), "chat");

    // The popup's challenge button is there for an online friend in the main menu.
    ann.friends->ShowAndHideChat();
    ann.friends->OpenFriendOptions("Bob");
    ASSERT_TRUE(ann.friends->challengeShown);
    ann.friends->InviteFriendToMatch();
    EXPECT_TRUE(ann.invites->waitingResponse->activeSelf());
    ASSERT_TRUE(ann.Shows(ann.invites->deckSelector)) << "Bob never accepted";
    ann.invites->ChooseDeck();
    ASSERT_TRUE(ann.client.Until([&] { return ann.client.InMatch(); })) << "Ann never entered the match";
    EXPECT_TRUE(ann.client.hub->isHost);
    EXPECT_EQ(ann.client.hub->currentMatch.type, TypeOfMatch::friendMatch);
    ann.BuildMatchMessages();
    ASSERT_EQ(bob.ReadLine(), "match");
    // The turn clock's warning at 15 s left.
    TimerServices::Get().sendMessage(Localized("loc_txt_match_message_outtime"));
    EXPECT_TRUE(ann.messages->localBubble->activeSelf());
    ASSERT_EQ(bob.ReadLine(), "reported");
    auto stored = WebRequest::Get(server.apiBase() + "test/reports");
    stored->Send();
    ASSERT_TRUE(ann.client.Until([&] { return stored->isDone(); }));
    nlohmann::json reports = nlohmann::json::parse(stored->text(), nullptr, false);
    ASSERT_TRUE(reports.is_array() && reports.size() == 1) << stored->text();
    EXPECT_EQ(reports[0]["reporter"], "Bob");
    EXPECT_EQ(reports[0]["reported"], "Ann");
    EXPECT_EQ(reports[0]["reason"], Localized(AlertReport::kReasonKeys[0]));
    EXPECT_EQ(reports[0]["commentary"], "");
    ASSERT_TRUE(bob.Say());
    EXPECT_TRUE(bob.EndedWithoutError());
}

}  // namespace
}  // namespace kyx::test
