// The match's speech bubbles and the opponent menu: one message per side for 3 seconds, only a
// local one asked to go out is sent, and the menu's buttons by opponent, account and match.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include <nlohmann/json.hpp>

#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/InGameOptionsManager.h"
#include "src/community/MessageManager.h"
#include "src/menus/AlertReport.h"
#include "src/menus/MenuDialogTemplates.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

using ::testing::ElementsAre;

// Fixture that records both ways out of the bubbles: the wires handed to the sender and the
// results handed to the end-of-match hook. Ann is the local side and Bob the opponent, and the
// tests tell the sides apart by these names.
class QuickMessages : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        hub->oponentPlayer.playerName = "Bob";
        // The server link, without a connection: its surrender event reaches the bubbles.
        link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
        link->hooks.endOfMatch = [this](GameResults result) { ended.push_back(result); };
        // Stands in for the connection, so a test can compare the exact text that would go out.
        hub->actionSender = [this](const std::string& wire) { sent.push_back(wire); };
        MatchHub::Set(hub);
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        messages = MessageManager::Create(canvas);
    }
    void TearDown() override {
        // The match hub is a global pointer to an object of this scene, so it is cleared before
        // the base tears the scene down.
        MatchHub::Set(nullptr);
        MenuTest::TearDown();
    }
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    std::vector<GameResults> ended;
    GameObject* canvas = nullptr;
    MessageManager* messages = nullptr;
    std::vector<std::string> sent;
};

TEST_F(QuickMessages, OneMessageASideForThreeSecondsAndOnlyTheFirstOfTwoWarningsGoesOut) {
    messages->SendLocalMessage("I'm running out of time!", true);
    messages->SendLocalMessage("second warning", true);  // dropped: not shown, not sent
    // Each side has its own slot: this one shows although the local bubble is already up, and the
    // next is dropped because the opponent's bubble is now taken.
    messages->SendOpponentMessage("<b>hello</b>");
    messages->SendOpponentMessage("dropped too");
    // The wire is the sender's name, the action and the text, joined by slashes. One entry shows
    // that the dropped warning was not sent and that the opponent's messages are not echoed.
    EXPECT_THAT(sent, ElementsAre("Ann/InGameMessage/I'm running out of time!"));
    engine.RunFrames(1);
    EXPECT_TRUE(messages->localBubble->activeSelf());
    EXPECT_EQ(messages->localText->text, "I'm running out of time!");
    EXPECT_FALSE(messages->opponentText->richText);  // the opponent's text shows as sent
    EXPECT_EQ(messages->opponentText->text, "<b>hello</b>");

    // A tenth of a second past the limit, so that rounding in the frame times cannot leave a
    // bubble up.
    engine.RunFor(MessageManager::kShownSeconds + 0.1);
    EXPECT_FALSE(messages->localBubble->activeSelf());
    EXPECT_FALSE(messages->opponentBubble->activeSelf());
    // With false the text is shown on this side only, which is why the count of sent wires stays
    // at one.
    messages->SendLocalMessage("a card that cannot be played", false);
    EXPECT_EQ(messages->localText->text, "a card that cannot be played");
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(QuickMessages, AGiveUpReplacesItsSidesMessageForThreeSecondsThenEndsTheMatchOnce) {
    const std::string giveUp = Localized("loc_txt_match_message_giveup");
    messages->SendOpponentMessage("hello");
    engine.RunFor(2);
    // The event carries the name of the player who gave up. Bob is the opponent, so the match will
    // end as a victory for the local side.
    link->OnSurrender(NetworkManager::Json::array({"Bob"}));
    EXPECT_EQ(messages->opponentText->text, giveUp) << "the notice replaces the message";
    messages->SendLocalMessage("still mine", false);
    EXPECT_EQ(messages->localText->text, "still mine") << "the local bubble is not blocked";
    // It is now 3.5 seconds since the first message but 1.5 since the notice. A timer left over
    // from the message would have hidden the bubble at 3 seconds.
    engine.RunFor(1.5);  // the replaced message's time is over, the notice's is not
    EXPECT_TRUE(messages->opponentBubble->activeSelf());
    EXPECT_TRUE(messages->showingOpponentMessage);
    EXPECT_TRUE(ended.empty());
    link->OnSurrender(
        NetworkManager::Json::array({"Bob"}));  // a repeated event shows again but ends nothing more
    engine.RunFor(MessageManager::kShownSeconds + 0.1);
    EXPECT_FALSE(messages->opponentBubble->activeSelf());
    EXPECT_THAT(ended, ElementsAre(GameResults::SurrenderVictory));

    // The local player's own give-up ends it as a defeat; without bubbles the link ends it itself.
    GameObject::Destroy(&messages->gameObject());
    // Lets the destruction take effect before a new manager is made, which then starts without the
    // earlier give-up.
    engine.RunFrames(1);
    messages = MessageManager::Create(canvas);
    ended.clear();
    link->OnSurrender(NetworkManager::Json::array({"Ann"}));
    EXPECT_EQ(messages->localText->text, giveUp);
    engine.RunFor(MessageManager::kShownSeconds + 0.1);
    EXPECT_THAT(ended, ElementsAre(GameResults::SurrenderDefeat));
    GameObject::Destroy(&messages->gameObject());
    engine.RunFrames(1);
    // No bubble is there to delay the end now. The list was not cleared, so the defeat from before
    // is expected in front of this victory.
    link->OnSurrender(NetworkManager::Json::array({"Bob"}));
    engine.RunFor(MessageManager::kShownSeconds + 0.1);
    EXPECT_THAT(ended, ElementsAre(GameResults::SurrenderDefeat, GameResults::SurrenderVictory));
}

TEST_F(QuickMessages, TheOpponentMenuOffersWhatFitsTheOpponentAndEachButtonOnce) {
    // The report dialog is opened by its template, so the templates have to be registered before
    // the report further down.
    RegisterMenuDialogTemplates();
    FriendListManager* friends = FriendPanelView::Create();
    // The last three columns are the expected results. For the computer the window stays shut, so
    // its button columns are not checked.
    struct Case {
        const char* what;
        bool computer, guest, friendAlready;
        bool opens, add, report;
    } cases[] = {
        {"a stranger", false, false, false, true, true, true},
        {"the computer", true, false, false, false, false, false},
        {"as a guest", false, true, false, true, false, true},
        {"a friend already", false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        auto* menu = InGameOptionsManager::Create(canvas);
        hub->oponentPlayer.isAI = c.computer;
        hub->guestAccount = c.guest;
        friends->DeleteAllFriendPanels();
        // The same name as the opponent's; that match is what hides the add button.
        if (c.friendAlready) friends->AddFriendPanel("Bob", true, 0);
        menu->OpenWindow();
        EXPECT_EQ(menu->window->activeSelf(), c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(menu->addFriendButton->activeSelf(), c.add) << c.what;
            EXPECT_EQ(menu->reportButton->activeSelf(), c.report) << c.what;
        }
        GameObject::Destroy(&menu->gameObject());
    }

    // Reported once: the dialog names the opponent, and the button stays hidden this match.
    hub->oponentPlayer.isAI = hub->guestAccount = false;
    friends->DeleteAllFriendPanels();
    auto* menu = InGameOptionsManager::Create(canvas);
    menu->OpenWindow();
    menu->ReportUser();
    GameObject* dialog = GameObject::Find("AlertReport");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetComponent<AlertReport>()->playerToReport, "Bob");
    // The same menu is opened a second time: the report button stays away while the add button is
    // unaffected, so the two are decided separately.
    menu->OpenWindow();
    EXPECT_FALSE(menu->reportButton->activeSelf());
    EXPECT_TRUE(menu->addFriendButton->activeSelf());
}

}  // namespace
}  // namespace kyx::test
