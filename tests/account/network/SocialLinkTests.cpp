// The social link's emits and handlers against a scripted socket: presence, friendships, chat,
// the friend challenge and the shop, with a listener standing in for the screens; and every event
// the stand-in server sends registered by the link (the check docs/adding-an-event.md relies on).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/text/RichText.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/account/SocialListener.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every call, as one line of text.
struct Screens : SocialListener {
    // One list for all callbacks, in the order they arrive, so an ElementsAre on it checks the
    // calls, their order and that nothing else reached the screens.
    std::vector<std::string> calls;
    void AddFriendPanel(const std::string& n, bool online, int avatar) override {
        calls.push_back("panel " + n + (online ? " online " : " offline ") + std::to_string(avatar));
    }
    void SetFriendOnline(const std::string& n, bool online) override {
        calls.push_back(n + (online ? " online" : " offline"));
    }
    void SetFriendMatchStatus(const std::string& n, bool inMatch) override {
        calls.push_back(n + (inMatch ? " in match" : " out of match"));
    }
    void SetFriendAvatar(const std::string& n, int avatar) override {
        calls.push_back(n + " avatar " + std::to_string(avatar));
    }
    void DeleteFriendPanel(const std::string& n) override { calls.push_back("delete " + n); }
    void AddFriendRequestPanel(const std::string& n) override { calls.push_back("request " + n); }
    void CloseAllFriendPanels() override { calls.push_back("close all"); }
    void Notify(const std::string& text) override { calls.push_back("notify " + text); }
    void ReceiveChatMessage(const std::string& s, const std::string& m) override {
        calls.push_back("chat " + s + ": " + m);
    }
    void ReceiveSyndicateMessage(const std::string& s, int avatar, const std::string& m) override {
        calls.push_back("syndicate " + s + " " + std::to_string(avatar) + ": " + m);
    }
    void ReceivedFriendChallenge(const std::string& n) override { calls.push_back("challenge from " + n); }
    void OpenDeckSelector() override { calls.push_back("deck selector"); }
    void FriendCantReceiveChallenges() override { calls.push_back("cant receive"); }
    void ChallengeWasDeclined() override { calls.push_back("declined"); }
    void ChallengeWasCanceled() override { calls.push_back("canceled"); }
    void ShowFriendMatchWaiting() override { calls.push_back("waiting"); }
    void SetActivityLevel(int level) override { calls.push_back("activity " + std::to_string(level)); }
    void SyndicateChanged() override { calls.push_back("syndicate changed"); }
    void BuyAccepted(bool balanceGiven) override {
        calls.push_back(balanceGiven ? "bought at the server's balance" : "bought");
    }
};

// Starts each test with Ann logged in, bob and cid as her friends, one deck and a connected link.
// Tests push server events in with Fire and then read three places: the lines in screens, the
// emits kept by the socket and the fields of hub.
class SocialTest : public ::testing::Test {
  protected:
    // The order matters: scenes are registered before one is loaded, the socket factory is set
    // before the connection is built, and the social link and its listener are in place before
    // ConnectToServer, so they are there for whatever connecting triggers.
    void SetUp() override {
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        for (const char* scene : {"Login", "MainMenuNew", "EmptyScene", "OnlineMatch"})
            engine.RegisterScene(scene, [](Scene&) {});
        engine.LoadScene("MainMenuNew");
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        // The star marks where the friend's name goes: with the name dan the first text reads "dan
        // is now online.". Tests compare whole notices, so changing a text here changes their
        // expected lines.
        texts->FillGeneralTable(
            R"({"items": [{"key": "loc_not_notifyarea_isnowonline", "value": "* is now online."},
                                 {"key": "loc_not_notifyarea_newfriendreq", "value": "New request."}]})",
            "test");
        texts->isReady = true;
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        hub->localPlayer.playerAvatar = 7;
        hub->localPlayer.mmr = 1200;
        // Avatars are kept as text in the friend list, while the screens receive them as numbers:
        // "5" for bob shows up as 5 in the panel line.
        hub->friendList = {{"bob", "5"}, {"cid", "2"}};
        KyxDeck deck;
        deck.factions = Factions::shadowcell;
        deck.factionCardsID = {"03-1-001", "03-1-002", "03-2-001"};
        hub->KyxDecks = {deck};

        link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
        // Ownership of the socket passes to the caller through the unique_ptr. The fixture keeps
        // only the raw pointer, which holds for as long as the link keeps that socket, and a
        // further call of the factory would point it at the newer one.
        link->socketFactory = [this](const std::string&) {
            auto s = std::make_unique<RecordingSocket>();
            socket = s.get();
            return s;
        };
        link->serverIP = "http://127.0.0.1:1/socket.io/";
        link->BuildConnection();
        Matchmaking::Install(*link);
        social = &SocialLink::Install(*link);
        social->Listen(&screens);
        link->ConnectToServer();
        // Drops whatever connecting sent, so that tests listing all emitted events see only what
        // they caused themselves.
        socket->emitted.clear();
    }

    void Fire(const std::string& event, Json args = Json::array()) { socket->Fire(event, std::move(args)); }
    // Gives the arguments of the latest emit of that name. An event that was not sent gives a JSON
    // null, which differs from an empty array, so comparing with Json::array() still proves that
    // the event went out.
    Json Payload(const std::string& event) const {
        auto all = socket->EmittedAs(event);
        return all.empty() ? Json() : all.back().args;
    }

    Engine engine;
    Screens screens;
    // These four pointers own nothing: SetUp creates the components on game objects and the socket
    // belongs to the link.
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    SocialLink* social = nullptr;
    RecordingSocket* socket = nullptr;
};

TEST_F(SocialTest, TheFriendStatusListAddsKnownStatusesWithEachFriendsOwnAvatarAndLoadsTheList) {
    // The answer is out of step with the list: each friend keeps its own avatar.
    Fire("get all friends status", Json::array({"cid/bob/zed", "InMatch/Busy/Online"}));
    // Names and statuses pair up by position. cid is InMatch, which means online plus a second
    // call for the match; bob's Busy is no known status and zed is no friend, so neither gets a
    // panel. The 2 is cid's own avatar, although cid comes first in the answer and second in the
    // list.
    EXPECT_THAT(screens.calls, ElementsAre("panel cid online 2", "cid in match"));
    EXPECT_TRUE(hub->hasLoadedFriendList);

    // Set back by hand so that the next answer has to raise the flag again; otherwise the value
    // left by the first answer would satisfy the later check.
    hub->hasLoadedFriendList = false;
    screens.calls.clear();
    Fire("get all friends status", Json::array({"bob/cid", "Offline/Online"}));
    // Panels come in the order of the answer. A plain Online or Offline makes one call and says
    // nothing about a match.
    EXPECT_THAT(screens.calls, ElementsAre("panel bob offline 5", "panel cid online 2"));

    // A malformed answer leaves the statuses out, not the main menu.
    hub->hasLoadedFriendList = false;
    screens.calls.clear();
    // A number stands where the names belong and the statuses are absent altogether. The flag must
    // still be raised, because it marks the list as answered and not as understood.
    Fire("get all friends status", Json::array({7}));
    EXPECT_THAT(screens.calls, IsEmpty());
    EXPECT_TRUE(hub->hasLoadedFriendList);
}

TEST_F(SocialTest, PresenceAndAvatarsOfFriendsOnly) {
    // Four of the five statuses give one call each. Busy is unknown and gives none, so bob keeps
    // the last state shown.
    for (const char* status : {"InMatch", "MatchEnded", "Online", "Offline", "Busy"})
        Fire("set other player status", Json::array({"bob", status}));
    Fire("set other player status", Json::array({"zed", "Online"}));
    Fire("set other player avatar", Json::array({"bob", 9}));
    // Text that is no number is dropped and leaves the 9 from the event before in place. The event
    // for zed on the next line is dropped because zed is not in the friend list.
    Fire("set other player avatar", Json::array({"bob", "x"}));
    Fire("set other player avatar", Json::array({"zed", 3}));
    Fire("get activity meter", Json::array({2}));
    EXPECT_THAT(screens.calls, ElementsAre("bob in match", "bob out of match", "bob online", "bob offline",
                                           "bob avatar 9", "activity 2"));
    // The new avatar is also written to the friend list, as text, so a panel built later from that
    // list shows it too.
    EXPECT_EQ(hub->friendList[0].selected_avatar, "9");
}

TEST_F(SocialTest, FriendshipsFollowTheServerAndNamesShowAsPlainText) {
    // The online flag travels as the text "true" or "false", not as a JSON boolean. A new friend
    // starts with avatar 0, and the online notice is sent only for the one who is online, ahead of
    // the panel.
    Fire("new friendship", Json::array({"dan", "false"}));
    // The name carries markup on purpose: the notice must hold it escaped, while the panel call
    // and the friend list keep the raw name, which is the key for later lookups.
    Fire("new friendship", Json::array({"<b>eve", "true"}));
    Fire("other player added you", Json::array({"fay"}));
    Fire("other player deleted you", Json::array({"bob"}));
    // zed is not in the list, so there is no panel to delete and no call is expected.
    Fire("other player deleted you", Json::array({"zed"}));
    EXPECT_THAT(screens.calls,
                ElementsAre("panel dan offline 0", "notify " + RichText::Escape("<b>eve") + " is now online.",
                            "panel <b>eve online 0", "notify New request.", "request fay", "delete bob"));
    std::vector<std::string> names;
    for (const Friend& f : hub->friendList) names.push_back(f.username);
    // bob is gone, and the new friends stand at the end in order of arrival. fay is missing
    // because a request adds a panel but no friend until it is accepted.
    EXPECT_THAT(names, ElementsAre("cid", "dan", "<b>eve"));

    // The three calls differ in what they do locally. A request leaves the list alone, accepting
    // appends the friend and deleting removes it, both without an answer from the server.
    social->SendFriendRequest("gus");
    social->AcceptFriend("fay");
    social->DeleteFriend("cid");
    EXPECT_EQ(Payload("send friend request"), Json::parse(R"([{"friend": "gus", "localPlayer": "Ann"}])"));
    EXPECT_EQ(Payload("accept friend"), Json::parse(R"([{"friend": "fay", "localPlayer": "Ann"}])"));
    EXPECT_EQ(Payload("delete friend"), Json::parse(R"([{"friend": "cid", "localPlayer": "Ann"}])"));
    names.clear();
    for (const Friend& f : hub->friendList) names.push_back(f.username);
    // From cid, dan, <b>eve: gus was only asked and is not added, fay is appended and cid is
    // removed.
    EXPECT_THAT(names, ElementsAre("dan", "<b>eve", "fay"));
}

TEST_F(SocialTest, ChatShowsAsTypedAndOnlyFromFriendsOrTheOwnSyndicate) {
    Fire("receive chat message", Json::array({"bob", "<color=red>hi</color>"}));
    Fire("receive chat message", Json::array({"zed", "spam"}));
    // Ann has no syndicate yet, so this message is dropped. The same sender gets through once the
    // membership is set on the next line.
    Fire("receive syndicate message", Json::array({"zed", "4", "before joining"}));
    hub->localPlayer.currentSyndicate = SyndicateInfo{.syn_id = 12, .syn_name = "Guild", .syn_tag = "GLD"};
    Fire("receive syndicate message", Json::array({"zed", "4", "<b>rally</b>"}));
    // Here the avatar is text holding a number, as "4" above. "four" cannot be read as one, and
    // the whole message is dropped instead of being shown with a default picture.
    Fire("receive syndicate message", Json::array({"zed", "four", "bad avatar"}));
    EXPECT_THAT(screens.calls, ElementsAre("chat bob: " + RichText::Escape("<color=red>hi</color>"),
                                           "syndicate zed 4: " + RichText::Escape("<b>rally</b>")));

    // Outgoing text is sent exactly as typed. Escaping happens on receipt, so doing it here as
    // well would show the escape characters to the other player.
    social->SendChatMessage("bob", "<b>x</b>");
    // The arguments are name, id and tag in that order, and the id goes out as a number.
    social->JoinSyndicateChat("Guild", 12, "GLD");
    social->SendSyndicateMessage("hello");
    EXPECT_EQ(Payload("send chat message"), Json::parse(R"([{"friend": "bob", "message": "<b>x</b>"}])"));
    EXPECT_EQ(Payload("join syndicate chat"),
              Json::parse(R"([{"SyndicateName": "Guild", "SyndicateID": 12, "SyndicateTag": "GLD"}])"));
    EXPECT_EQ(Payload("send syndicate message"), Json::parse(R"([{"message": "hello"}])"));
}

// The server's word that the player's syndicate changed: a payload without a syndicate id changes
// nothing; the same id (a request for the leader) only tells the screens; 0 ends the membership.
TEST_F(SocialTest, ASyndicateChangeTakesTheServersIdAndTellsTheScreens) {
    hub->localPlayer.currentSyndicate = SyndicateInfo{.syn_id = 12, .syn_name = "Guild", .syn_tag = "GLD"};
    // In turn: no argument, null, a negative id, a fraction, and an object in place of the bare
    // number. The membership of 12 set above has to survive all five without a call to the
    // screens.
    for (const char* refused : {R"([])", R"([null])", R"([-1])", R"([1.5])", R"([{"id": 12}])"})
        Fire("syndicate changed", Json::parse(refused));
    EXPECT_THAT(screens.calls, ElementsAre());
    // The id equals the current one, so the name stays and the screens get a single call without a
    // notice.
    Fire("syndicate changed", Json::array({12}));
    EXPECT_EQ(hub->localPlayer.currentSyndicate->syn_name, "Guild");
    Fire("syndicate changed", Json::array({0}));
    // The membership ends as a record with id 0 and an empty name, not as an empty optional, so
    // code that asks whether Ann is in a syndicate has to look at the id as well.
    EXPECT_EQ(hub->localPlayer.currentSyndicate->syn_id, 0);
    EXPECT_EQ(hub->localPlayer.currentSyndicate->syn_name, "");
    // The first entry comes from the event with 12. The notice and the second change come from the
    // 0, with the notice first.
    EXPECT_THAT(screens.calls,
                ElementsAre("syndicate changed", "notify " + Localized("loc_txt_syndicate_removed"),
                            "syndicate changed"));
}

TEST_F(SocialTest, TheChallengerChoosesFirstAndStartsTheMatchOnTheFriendsData) {
    social->InviteFriendToMatch("bob");
    // Hosting is decided by sending the invitation, before any answer. It later settles who starts
    // the match and who sends the cards.
    EXPECT_TRUE(hub->isHost);
    EXPECT_EQ(Payload("send friend challenge request"), Json::array({"bob"}));
    Fire("friend challenge accepted");
    EXPECT_THAT(screens.calls, ElementsAre("deck selector"));

    // The skin equipped now travels, one entry per catalogue community card ("" for none).
    ASSERT_GE(hub->communityCards.size(), 2u);
    // Only the second catalogue card gets a selected skin, so the expected text has an empty entry
    // in front of it and empty ones behind.
    hub->communityCards[1].skins =
        std::vector<CommunityCardSkin>{{.skinCode = "00-0-002-1", .selected = true}};
    social->ChooseFriendMatchDeck(0);
    Json sent =
        Json::parse(R"([{"name": "Ann", "avatar": "7", "mmr": 1200, "cards": "03-1-001/03-1-002/03-2-001",
                                 "faction": "shadowcell"}])");
    // With n cards there are n - 1 slashes: one before the skin and n - 2 after it. Four cards
    // would give "/00-0-002-1//". The key is added last because ordered_json keeps insertion
    // order, and here that puts it behind the faction.
    sent[0]["communitySkins"] = "/00-0-002-1" + std::string(hub->communityCards.size() - 2, '/');
    EXPECT_EQ(Payload("send information to friend"), sent);
    EXPECT_TRUE(hub->localPlayer.isReady);
    EXPECT_EQ(hub->currentMatch.type, TypeOfMatch::friendMatch);
    // The match takes its faction from the chosen deck as soon as the deck is chosen, not when the
    // match starts.
    EXPECT_EQ(hub->currentMatch.currentFaction, Factions::shadowcell);

    // Only the friend of this challenge may name itself.
    Fire("set friend ready", Json::parse(R"([{"name": "cid", "avatar": "1", "mmr": 900, "level": 2,
                                              "cards": "01-1-001", "communitySkins": ""}])"));
    EXPECT_THAT(socket->EmittedAs("start friend match"), IsEmpty());
    Fire("set friend ready", Json::parse(R"([{"name": "bob", "avatar": "3", "mmr": 950, "level": "4",
                                              "cards": "01-1-001/01-1-002", "communitySkins": "s1/s2"}])"));
    // The level arrives here as the text "4" and must end up as the number 4; the refused message
    // above carried it as a number. Cards and skins are split at the slashes.
    EXPECT_EQ(hub->oponentPlayer.playerName, "bob");
    EXPECT_EQ(hub->oponentPlayer.level, 4);
    EXPECT_THAT(hub->oponentPlayer.cards, ElementsAre("01-1-001", "01-1-002"));
    EXPECT_THAT(hub->oponentPlayer.communitySkins, ElementsAre("s1", "s2"));
    // The friend's data names no syndicate, and that has to read as none at all and not as a
    // record with id 0.
    EXPECT_FALSE(hub->oponentPlayer.currentSyndicate.has_value());
    // Both sides are ready now and Ann is the host, so her client asks for the start, once. The
    // match itself begins only with the server's event of the same name below.
    EXPECT_EQ(socket->EmittedAs("start friend match").size(), 1u);

    Fire("start friend match");
    // Both ready flags are cleared at the start, so that a later challenge does not find a side
    // already ready.
    EXPECT_FALSE(hub->localPlayer.isReady);
    EXPECT_FALSE(hub->oponentPlayer.isReady);
    EXPECT_EQ(screens.calls.back(), "close all");
    // The host's match start: the decks go out.
    EXPECT_EQ(socket->EmittedAs("send cards").size(), 1u);
    EXPECT_EQ(social->challenge(), SocialLink::Challenge::none);
}

TEST_F(SocialTest, TheFriendLeavesTheQueueToAcceptAndChoosingSecondNeverStarts) {
    // Pretends that Ann is queueing, so that accepting has a queue to leave.
    link->isInMatchmaking = true;
    Fire("friend challenge request", Json::array({"zed"}));  // no friend
    Fire("friend challenge request", Json::array({"bob"}));
    EXPECT_THAT(screens.calls, ElementsAre("challenge from bob"));
    // cid is a friend, but the open challenge is bob's. The call must send nothing, which the
    // exact event list below confirms.
    social->AcceptFriendChallenge("cid");  // not the challenger
    social->AcceptFriendChallenge("bob");
    // The order is part of the check: the queue is left before the acceptance goes out.
    EXPECT_THAT(socket->EmittedEvents(), ElementsAre("cancel queue", "accept friend challenge"));
    EXPECT_FALSE(link->isInMatchmaking);
    EXPECT_FALSE(hub->isHost);
    // The deck choice opens with the server's word, as on the challenger's side.
    EXPECT_EQ(social->challenge(), SocialLink::Challenge::accepting);
    EXPECT_THAT(screens.calls, ElementsAre("challenge from bob"));
    Fire("friend challenge accepted");
    EXPECT_THAT(screens.calls, ElementsAre("challenge from bob", "deck selector"));

    // The challenger's data arrives before Ann has chosen, so her own choice is the step that
    // makes both sides ready.
    Fire("set friend ready", Json::parse(R"([{"name": "bob", "avatar": "3", "mmr": 950, "level": 4,
                                              "cards": "01-1-001", "communitySkins": ""}])"));
    social->ChooseFriendMatchDeck(0);
    // Both sides are ready, yet nothing is sent, because only the host asks for the start and Ann
    // was invited here.
    EXPECT_THAT(socket->EmittedAs("start friend match"), IsEmpty());
    Fire("start friend match");
    EXPECT_THAT(socket->EmittedAs("send cards"), IsEmpty()) << "the challenger deals";
    EXPECT_EQ(hub->currentMatch.currentFaction, Factions::shadowcell);
}

TEST_F(SocialTest, DeclinedCanceledAndRefusedChallengesEndOnBothFlags) {
    // These three events arrive with no challenge open and must not reach the screens, so a late
    // message cannot open a deck selector out of nowhere.
    Fire("start friend match");
    Fire("friend challenge accepted");
    Fire("decline friend challenge");
    EXPECT_THAT(screens.calls, IsEmpty()) << "nothing under way";

    social->InviteFriendToMatch("bob");
    // This refusal takes back the host flag that the invitation set, and it frees the state, as
    // the second invitation right below shows.
    Fire("friend cant receive challenges");
    EXPECT_FALSE(hub->isHost);

    social->InviteFriendToMatch("bob");
    Fire("friend challenge accepted");
    // The friend has sent no deck yet, so Ann becomes ready and the screens show the waiting
    // state. The decline that follows has to clear that ready flag again.
    social->ChooseFriendMatchDeck(0);
    Fire("decline friend challenge");
    EXPECT_FALSE(hub->localPlayer.isReady);

    Fire("friend challenge request", Json::array({"cid"}));
    Fire("cancel friend challenge");
    // The argument names the right friend, so only the cancellation just before keeps the emit
    // back.
    social->DeclineFriendChallenge("cid");  // already over: nothing sent
    EXPECT_THAT(screens.calls, ElementsAre("cant receive", "deck selector", "waiting", "declined",
                                           "challenge from cid", "canceled"));
    EXPECT_THAT(socket->EmittedAs("decline friend challenge"), IsEmpty());
}

TEST_F(SocialTest, AChallengeEndsWithTheConnectionItLivedOn) {
    social->InviteFriendToMatch("bob");
    // A challenge does not carry over to a new connection. The screens hear that it was canceled,
    // and a fresh challenge can come in straight afterwards.
    Fire("reconnect");
    EXPECT_EQ(social->challenge(), SocialLink::Challenge::none);
    Fire("friend challenge request", Json::array({"bob"}));
    // Leaving on purpose ends an incoming challenge in the same way. The friend panels close after
    // the cancellation, hence the order of the last two lines.
    link->Disconnect();
    EXPECT_EQ(social->challenge(), SocialLink::Challenge::none);
    EXPECT_THAT(screens.calls, ElementsAre("canceled", "challenge from bob", "canceled", "close all"));
}

TEST_F(SocialTest, AvatarActivityAndShopPayloads) {
    social->SetFriendAvatar();
    social->GetActivityMeter();
    social->BuyItem("carbon_pack", Currency::DNA);
    social->BuyItem("carbon_pack", Currency::CREDIT);
    social->DuplicatedCard(10);
    social->UnlockCard("01-1-001");
    Fire("buy accepted");
    // The avatar goes out once, together with the names of all friends, and not once per friend.
    EXPECT_EQ(Payload("set player avatar"), Json::parse(R"([{"friends": ["bob", "cid"], "avatar": 7}])"));
    EXPECT_EQ(Payload("get activity meter"), Json::array());
    auto buys = socket->EmittedAs("buy item");
    ASSERT_EQ(buys.size(), 2u);
    EXPECT_EQ(buys[0].args, Json::parse(R"([{"code": "carbon_pack", "type": "DNA"}])"));
    EXPECT_EQ(buys[1].args, Json::parse(R"([{"code": "carbon_pack", "type": "CREDIT"}])"));
    auto events = socket->EmittedEvents();
    // Looks at the last two emits only. It also shows that the accepted purchase, fired after
    // them, sent nothing more.
    EXPECT_THAT(std::vector<std::string>(events.end() - 2, events.end()),
                ElementsAre("duplicated card", "unlock cards"));
    EXPECT_EQ(Payload("duplicated card"), Json::array({10}));
    EXPECT_EQ(Payload("unlock cards"), Json::array({"01-1-001"}));
    // The acceptance came without a balance, so the listener gets false and the line is the short
    // one.
    EXPECT_THAT(screens.calls, ElementsAre("bought"));
}

// An event reaches the client only when the server link registers it with the socket: each one the
// stand-in server sends, and each one the social link's table handles.
TEST(IncomingEvents, EveryEventTheStandInServerSendsAndEverySocialEventIsRegisteredByTheLink) {
    const std::vector<std::string>& registered = NetworkManager::IncomingEvents();
    auto isRegistered = [&](const std::string& event) {
        return std::find(registered.begin(), registered.end(), event) != registered.end();
    };
    // Captures the text between the quotes after .emit(, so socket.emit('buy accepted') gives buy
    // accepted. Spaces or a line break before the quote are allowed; an emit whose name is held in
    // a variable does not match.
    const std::regex emit(R"re(\.emit\(\s*['"]([^'"]+)['"])re");
    const std::filesystem::path server = std::filesystem::path(KYX_SOURCE_DIR) / "tools" / "devserver";
    size_t read = 0;
    for (const char* folder : {"socket", "domain", "rest"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(server / folder)) {
            const std::string name = entry.path().filename().string();
            // The stand-in's own test hooks answer its tests, never the client.
            if (entry.path().extension() != ".js" || name == "testing.js" || name == "testfaults.js")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            // The file is read whole and not line by line, so that an event name on the line after
            // .emit( is found as well.
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator m(source.begin(), source.end(), emit), end; m != end; ++m) {
                ++read;
                EXPECT_TRUE(isRegistered((*m)[1].str())) << '"' << (*m)[1].str() << "\" sent in " << name;
            }
        }
    // Guards against a check that passes because it read nothing: if the sends were written in
    // another form, the loop would find no match and fail nowhere.
    EXPECT_GT(read, 20u) << "the stand-in server's sends were read";
    for (const auto& entry : SocialLink::Table()) EXPECT_TRUE(isRegistered(entry.event)) << entry.event;
}

// The acceptance's balance is taken whole or not at all: a record missing a count, or holding one
// that is no count, changes nothing.
TEST_F(SocialTest, ABuyAcceptedWithTheServersBalanceSetsTheCounts) {
    // Starting counts that differ from every value sent below, so a record taken over only in part
    // would show.
    hub->localPlayer.common_currency = 10, hub->localPlayer.premium_currency = 20,
    hub->localPlayer.packages = 1;
    // One record lacks packages, the others hold a negative count, a count as text, a number above
    // the 32-bit limit of 2147483647, and text in place of the record. The 6 for the premium
    // currency is valid in four of them and still must not be taken.
    for (const char* refused :
         {R"([{"common_currency": 5, "premium_currency": 6}])",
          R"([{"common_currency": -5, "premium_currency": 6, "packages": 2}])",
          R"([{"common_currency": "5", "premium_currency": 6, "packages": 2}])",
          R"([{"common_currency": 5000000000, "premium_currency": 6, "packages": 2}])", R"(["5, 6, 2"])"}) {
        Fire("buy accepted", Json::parse(refused));
        EXPECT_EQ(std::tie(hub->localPlayer.common_currency, hub->localPlayer.premium_currency,
                           hub->localPlayer.packages),
                  std::make_tuple(10, 20, 1))
            << refused;
    }
    // Zero is a valid count: someone who spent everything must end at 0 and not keep the old 10.
    Fire("buy accepted", Json::parse(R"([{"common_currency": 0, "premium_currency": 6, "packages": 4}])"));
    EXPECT_EQ(std::tie(hub->localPlayer.common_currency, hub->localPlayer.premium_currency,
                       hub->localPlayer.packages),
              std::make_tuple(0, 6, 4));
    EXPECT_EQ(screens.calls.back(), "bought at the server's balance");
    // Six events, six calls. A balance that is refused does not silence the purchase itself; the
    // screens are still told once for each acceptance.
    EXPECT_EQ(screens.calls.size(), 6u);
}

}  // namespace
}  // namespace kyx::test
