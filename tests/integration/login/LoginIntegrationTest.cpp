// The login flows, the start-up paths, the version check and the match start against the real
// stand-in server; the client itself, headless, for the screenshots of its two screens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Strings.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/net/NetSystem.h"
#include "engine/net/SocketIO.h"
#include "engine/net/WebRequest.h"
#include "src/account/DataBaseManager.h"
#include "src/account/KyxRegisterGuestAlert.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/services/KyxAlertManager.h"
#include "tests/integration/support/DevServer.h"
#include "tests/integration/support/LoginScreen.h"
#include "tests/integration/support/LogText.h"
#include "tests/integration/support/RealClient.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;

// Runs the client's registration, login, guest and match-start code in this process against a
// server started for each test, and polls with Until for the dialog, scene or hub flag that marks
// the end of a step. Start fixes the order: server, scenes, data folder, login screen, saved
// settings, then the hub and the link. The derived fixtures build on it: one changes the server's
// options, one adds a second player as a bare socket, one kills and restarts the server in
// mid-match, and one launches the client program as a separate process. The settings store and the
// credential store outlive a RestartClient, so what a test leaves in them decides which login the
// next start takes.
class LoginFlows : public test::RealClient {
  protected:
    void SetUp() override { Start({}); }

    void Start(DevServerOptions options) {
        longestWait = kFrameWait;
        StartServer(options);
        // A fatal assertion inside StartServer returns from StartServer alone, so this check is
        // what stops the set-up when no server is running.
        if (HasFatalFailure()) return;
        RegisterEmptyScenes({"MainMenuNew", "OnlineMatch", "EmptyScene"});
        // The builder runs at each load of "Login" and repoints screen, so after RestartClient, or
        // after a lost connection, screen is the new login screen. A copy of the pointer taken
        // before such a load would be stale.
        engine.RegisterScene("Login", [this](Scene&) { screen = BuildTestLoginScreen(credentials); });
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        MakeFolder("login-flows");
        engine.LoadScene("Login");
        // A saved name without a password: the start-up login waits, the tests press the buttons.
        engine.store().SetString("Username", "");
        StartClient();
    }

    // The app-wide objects, as at the start of a run.
    void StartClient() {
        CreateHub(false);
        Matchmaking::Install(*CreateLink(false));
    }

    // As if the app ended and started again with the same settings and credentials.
    void RestartClient() {
        // The manager can be null when no socket was opened, as for a guest who has not chosen a
        // name. The settings and the credentials are left alone here; a test that wants another
        // start-up path changes them before the call.
        if (link->manager) link->manager->Close();
        GameObject::Destroy(&hub->gameObject());
        GameObject::Destroy(&link->gameObject());
        engine.RunFrames(1);
        // The token is kept in net, which outlives the hub and the link. Without this line the new
        // run would begin with the session of the old one.
        net.SetSessionToken("");
        engine.LoadScene("Login");
        engine.RunFrames(1);
        StartClient();
    }

    // Compares the whole text of each open dialog and accepts others beside it. Tests that allow
    // exactly one dialog compare the list from Dialogs() instead.
    bool HasDialog(const std::string& text) {
        auto d = Dialogs();
        return std::find(d.begin(), d.end(), text) != d.end();
    }
    void ConfirmDialogs() {
        // Looks at the root objects of the active scene and passes over dialogs that are destroyed
        // or already closing, so a dialog on its way out is not confirmed a second time.
        for (auto& root : engine.activeScene().roots())
            if (auto* a = root->GetComponent<KyxAlert>(); a && !root->destroyed() && !a->closing())
                a->Confirm();
        engine.RunFrames(1);
    }
    bool InMenu() { return engine.activeSceneName() == "MainMenuNew"; }

    // One password goes into both password fields, so a mismatch cannot be typed through this
    // helper. The mail field is written even when mail is left out, which replaces an address from
    // an earlier call.
    void Fill(const std::string& user, const std::string& password, const std::string& mail = "") {
        screen->SetInputFieldText("Username", user);
        screen->SetInputFieldText("Password", password);
        screen->SetInputFieldText("PasswordConfirm", password);
        screen->SetInputFieldText("Email", mail);
    }

    // An account made through the backend directly.
    void RegisterOverRest(const std::string& user, const std::string& password) {
        // Fatal assertions need a void function, and this one ends the helper but not the test
        // that called it; the test goes on and fails at its next step.
        ASSERT_FALSE(Register(user, password).empty()) << "the server refused the account " << user;
    }

    // Counts in the record of what this client's link sent. Bob's socket in the two-player tests
    // is separate, so his "send cards" does not show up here.
    int Emitted(const std::string& event) {
        int n = 0;
        n += CountEmitted(emitted, event);
        return n;
    }

    DataBaseManager* screen = nullptr;
};

TEST_F(LoginFlows, RegistrationThenWrongAndRightPasswordReachesTheMainMenu) {
    Fill("Ann", "pw1234", "ann@example.test");
    screen->Register();
    ASSERT_TRUE(Until([&] { return HasDialog("loc_lnk_createaccount_success"); }));
    EXPECT_FALSE(screen->OnRegister);
    ConfirmDialogs();

    // The first row differs from the registered "Ann" in case alone and has a fresh mail address,
    // so its refusal shows that names are compared without case. The second has a free name and
    // Ann's address, so the mail is what gets refused.
    struct Duplicate {
        const char* user;
        const char* mail;
        const char* dialog;
    } duplicates[] = {{"ann", "other@example.test", "loc_lnk_createaccount_nameerror3"},
                      {"Bob", "ann@example.test", "loc_lnk_createaccount_emailerror"}};
    for (const Duplicate& d : duplicates) {
        Fill(d.user, "pw1234", d.mail);
        screen->Register();
        // Waits for any dialog and then compares the full list, so a wrong dialog fails at once
        // with its text instead of running into the time limit.
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); })) << d.user;
        EXPECT_EQ(Dialogs(), std::vector<std::string>{d.dialog});
        ConfirmDialogs();
        EXPECT_TRUE(screen->canvasRegister->activeSelf()) << "back to the registration form";
    }

    struct Recovery {
        const char* user;
        const char* dialog;
    } recoveries[] = {{"Nobody", "loc_but_recoveraccount_usererror"},
                      {"Ann", "loc_but_recoveraccount_email"}};
    for (const Recovery& r : recoveries) {
        screen->SetInputFieldText("Username", r.user);
        screen->Recover();
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); })) << r.user;
        EXPECT_EQ(Dialogs(), std::vector<std::string>{r.dialog});
        ConfirmDialogs();
    }

    // A wrong password: the typed name is kept, the password is not.
    Fill("Ann", "nope");
    screen->Login();
    // A refused login is reported in the login panel's label. The label has to be empty before the
    // attempt, or this wait would end before the answer is in.
    ASSERT_TRUE(Until([&] { return !screen->LabelText("ErrorMessage").empty(); }));
    EXPECT_EQ(screen->LabelText("ErrorMessage"), "loc_txt_login_error_badmailpass");
    EXPECT_TRUE(screen->canvasLogin->activeSelf());
    EXPECT_EQ(engine.store().GetString("Username"), "Ann");
    EXPECT_FALSE(credentials->Load("Password").has_value());
    EXPECT_FALSE(engine.store().HasKey("Password"));

    Fill("Ann", "pw1234");
    screen->Login();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
    EXPECT_FALSE(hub->guestAccount);
    // There is no further wait after the scene change, so this holds the client to a rule: the
    // main menu opens after stats, decks, friends and friend requests have all been loaded.
    EXPECT_TRUE(hub->hasLoadedStats && hub->hasLoadedDecks && hub->hasLoadedFriendList &&
                hub->hasLoadedFriendRequests);
    // A new account owns one deck of 20 cards, and those 20 are also all it has unlocked.
    ASSERT_EQ(hub->KyxDecks.size(), 1u);
    EXPECT_EQ(hub->KyxDecks[0].factionCardsID.size(), 20u);
    EXPECT_EQ(hub->unlockedCards.size(), 20u);
    EXPECT_EQ(credentials->Load("Password").value_or(""), "pw1234");
    EXPECT_EQ(Emitted("load friends"), 1);
    // Decks and stats are the token user's own: another name in the path is refused.
    auto foreign = WebRequest::Get(server->apiBase() + "gamedecks/Bob");
    // The request carries Ann's session token. Bob has no account at this point, since his
    // registration above was refused, and the answer is still 403: the name in the path is held
    // against the token's user.
    foreign->Send();
    ASSERT_TRUE(Until([&] { return foreign->isDone(); }));
    EXPECT_EQ(foreign->responseCode(), 403);
}

// Logging out ends the session on the server: its token opens nothing afterwards.
TEST_F(LoginFlows, LoggingOutEndsTheSessionOnTheServer) {
    RegisterOverRest("Ann", "pw1234");
    Fill("Ann", "pw1234");
    screen->Login();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
    // Copied before LogOut, which empties the client's own token at once. The copy is put back
    // further down to ask the server whether it still accepts it.
    const std::string token = net.sessionToken();
    ASSERT_FALSE(token.empty());
    link->LogOut();
    EXPECT_TRUE(net.sessionToken().empty());
    ASSERT_NE(link->logoutRequest, nullptr);
    ASSERT_TRUE(Until([&] { return link->logoutRequest->isDone(); }));
    EXPECT_TRUE(link->logoutRequest->succeeded()) << link->logoutRequest->error();
    net.SetSessionToken(token);
    auto stale = WebRequest::Get(server->apiBase() + "gamedecks/Ann");
    stale->Send();
    ASSERT_TRUE(Until([&] { return stale->isDone(); }));
    // 401 means the token itself is no longer known. A valid token used for another player's name
    // gets 403, as the registration test shows.
    EXPECT_EQ(stale->responseCode(), 401);
}

TEST_F(LoginFlows, AGuestChoosesANameUpgradesAndNextStartLogsInNormally) {
    screen->GuestLogin();
    ASSERT_TRUE(Until([&] { return screen->canvasUsername->activeSelf(); }));
    EXPECT_TRUE(hub->guestAccount);
    // The guest is logged in with the backend by now, but the socket stays closed until
    // AcceptUsername. The link may have no manager at all yet, hence the null check.
    EXPECT_FALSE(link->manager && link->manager->connected()) << "no socket before the name is accepted";
    // The identifier is the install's secret in the credential store, never in the settings.
    EXPECT_EQ(credentials->Load("Guest_ID").value_or(""), screen->DeviceId());
    EXPECT_FALSE(engine.store().HasKey("Guest_ID"));

    screen->SetInputFieldText("Username", "Gus");
    screen->AcceptUsername();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
    EXPECT_EQ(hub->localPlayer.playerName, "Gus");

    auto* upgrade = GameObject::Create("AlertRegisterGuest")->AddComponent<KyxRegisterGuestAlert>();
    // The alert is created by hand, so it has to be given the same credential store as the login
    // screen; the checks on Guest_ID and Password below read that store.
    upgrade->credentials = credentials;
    upgrade->email = "gus@example.test";
    // The registration's own rule: five characters are too few here as well.
    upgrade->password1 = upgrade->password2 = "pw123";
    upgrade->Register();
    // Checked straight after Register with no frame in between, so the length rule is applied in
    // the client before any answer could arrive: "pw123" has five characters and fails, "pw1234"
    // has six and passes.
    EXPECT_TRUE(upgrade->errorShown);
    EXPECT_EQ(upgrade->errorMessage, "loc_lnk_createaccount_passerror2");
    upgrade->password1 = upgrade->password2 = "pw1234";
    upgrade->Register();
    ASSERT_TRUE(Until([&] { return HasDialog("loc_not_registerguest_success"); }))
        << upgrade->errorMessage << " " << ::testing::PrintToString(Dialogs());
    EXPECT_FALSE(hub->guestAccount);
    EXPECT_EQ(engine.store().GetString("Username"), "Gus");
    EXPECT_FALSE(engine.store().HasKey("Guest_ID"));
    EXPECT_FALSE(credentials->Load("Guest_ID").has_value()) << "no longer a guest";
    EXPECT_EQ(credentials->Load("Password").value_or(""), "pw1234");

    // The upgrade replaced the guest identifier by a saved name and password, so this start must
    // take the normal login and come back as the same "Gus" instead of as a guest.
    RestartClient();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
    EXPECT_EQ(hub->localPlayer.playerName, "Gus");
    EXPECT_FALSE(hub->guestAccount);
}

TEST_F(LoginFlows, TheThreeStartUpPaths) {
    RegisterOverRest("Ann", "pw1234");
    // A saved name alone: the name is filled in and nothing is sent.
    engine.store().SetString("Username", "Ann");
    RestartClient();
    // Nothing is expected to happen, so there is no condition to wait for. Ten frames give a login
    // that should not start the chance to show its loading screen.
    engine.RunFrames(10);
    EXPECT_EQ(screen->InputFieldText("Username"), "Ann");
    EXPECT_FALSE(screen->canvasLoading->activeSelf());

    // Name and password: a normal login.
    credentials->Store("Password", "pw1234");
    RestartClient();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
    EXPECT_FALSE(hub->guestAccount);

    // Nothing saved: a guest login.
    engine.store().DeleteKey("Username");
    // Both entries have to go: with the name left in the settings the restart would repeat the
    // first path, which waits for the player.
    credentials->Remove("Password");
    RestartClient();
    ASSERT_TRUE(Until([&] { return hub->guestAccount; }));

    // A guest login drops a saved name and password, so the next start is a guest's again.
    engine.store().SetString("Username", "Ann");
    credentials->Store("Password", "pw1234");
    screen->GuestLogin();
    // Tested without running a frame, so GuestLogin drops the saved name and password when it is
    // called and does not wait for the server's answer.
    EXPECT_FALSE(engine.store().HasKey("Username"));
    EXPECT_FALSE(credentials->Load("Password").has_value());
}

// A backend that answers with nothing created, recovered or upgraded nothing.
TEST_F(LoginFlows, EmptyAnswersAreFailures) {
    // Sends the client's backend calls to a route of the running server that answers with nothing,
    // so what is tested is an empty answer and not a lost connection.
    link->databaseURL = server->apiBase() + "test-empty/";
    Fill("Ann", "pw1234", "ann@example.test");
    screen->Register();
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"loc_txt_answer_unreadable"});
    ConfirmDialogs();
    EXPECT_TRUE(screen->canvasRegister->activeSelf()) << "back to the registration form";

    screen->SetInputFieldText("Username", "Ann");
    screen->Recover();
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"loc_txt_answer_unreadable"});
    ConfirmDialogs();

    // The guest state is set by hand, without a guest login, so that the failed upgrade has
    // something to lose. Afterwards the flag and the identifier must be unchanged and no password
    // may have been stored.
    hub->guestAccount = true;
    credentials->Store("Guest_ID", "device-0001");
    auto* upgrade = GameObject::Create("AlertRegisterGuest")->AddComponent<KyxRegisterGuestAlert>();
    upgrade->credentials = credentials;
    upgrade->email = "gus@example.test";
    upgrade->password1 = upgrade->password2 = "pw1234";
    upgrade->Register();
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"loc_txt_serverconnection_error"});
    EXPECT_TRUE(hub->guestAccount);
    EXPECT_EQ(credentials->Load("Guest_ID").value_or(""), "device-0001");
    EXPECT_FALSE(credentials->Load("Password").has_value());
}

// Hostile or broken answers to a login fail it with a dialog that says what went wrong and a log
// line, never a crash, a frozen loading screen or the token in the log.
TEST_F(LoginFlows, HostileAnswersFailTheLoginWithTheProblemDialog) {
    // The current policy is copied and one limit changed, so the other limits stay as they were.
    // Two seconds let the "stall" round end with its timeout dialog quickly.
    NetPolicy policy = net.policy();
    policy.totalTimeoutSeconds = 2;  // the stalled answer
    net.SetPolicy(policy);
    std::vector<std::string> lines;
    int sink = Debug::AddSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    const std::pair<const char*, const char*> kinds[] = {{"deep", "loc_txt_answer_unreadable"},
                                                         {"token-first", "loc_txt_answer_unreadable"},
                                                         {"gzip", "loc_txt_answer_unreadable"},
                                                         {"stall", "loc_txt_answer_timeout"}};
    for (const auto& [kind, said] : kinds) {
        SCOPED_TRACE(kind);
        // The sink keeps adding to this list, so it is emptied before each round and the checks
        // below see the lines of one answer.
        lines.clear();
        link->databaseURL = server->apiBase() + "test-hostile/" + kind + "/";
        Fill("Ann", "pw1234");
        screen->Login();
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
        EXPECT_EQ(Dialogs(), std::vector<std::string>{said});
        // Needed beside the loop below, which would pass on an empty list without having looked at
        // anything.
        EXPECT_FALSE(lines.empty());
        for (const auto& line : lines) EXPECT_EQ(line.find("t0ken"), std::string::npos) << line;
        EXPECT_FALSE(InMenu());
        ConfirmDialogs();
    }
    Debug::RemoveSink(sink);
}

class WrongVersion : public LoginFlows {
  protected:
    void SetUp() override {
        DevServerOptions options;
        options.clientVersion = "61";
        // Calls Start directly and not LoginFlows::SetUp, which would start the server with its
        // default options.
        Start(options);
    }
};

TEST_F(WrongVersion, AsksForAnUpdateAndTheWatchdogLogsOut) {
    RegisterOverRest("Ann", "pw1234");
    Fill("Ann", "pw1234");
    screen->Login();
    ASSERT_TRUE(Until([&] { return HasDialog("loc_txt_serverconnection_update"); }));
    // Gives the main-menu loader time to start by mistake, so that the two checks after it mean
    // something.
    engine.RunFrames(30);
    EXPECT_EQ(engine.activeSceneName(), "Login");
    EXPECT_FALSE(hub->hasLoadedDecks) << "the main-menu loader never started";
    engine.RunFor(31);
    // HasDialog and not a comparison of the full list, because the update dialog from before was
    // not confirmed and may still be open beside this one.
    EXPECT_TRUE(HasDialog("loc_txt_serverconnection_timeout"));
    EXPECT_TRUE(hub->localPlayer.playerName.empty());
    EXPECT_FALSE(credentials->Load("Password").has_value());
}

// Ann is this client; Bob, the other client of the room, is a plain socket that follows the
// same protocol.
class TwoClients : public LoginFlows {
  protected:
    void LogInAnn() {
        RegisterOverRest("Ann", "pw1234");
        // Bob's account is made here although he connects later: ConnectBob logs in with it, so
        // LogInAnn has to run first.
        RegisterOverRest("Bob", "pw1234");
        Fill("Ann", "pw1234");
        screen->Login();
        ASSERT_TRUE(Until([&] { return InMenu(); }));
        // A fresh account has one deck, so index 0 is its starter deck.
        hub->selectDeck(0);
    }

    void ConnectBob() {
        auto r =
            WebRequest::PostForm(server->apiBase() + "login", {{"username", "Bob"}, {"password", "pw1234"}});
        r->Send();
        ASSERT_TRUE(Until([&] { return r->isDone(); }));
        SocketIOOptions o;
        o.authToken = nlohmann::json::parse(r->text())[0]["token"].get<std::string>();
        // Bob's socket stays closed once it is lost. When a test kills the server and starts it
        // again, he does not come back by himself.
        o.reconnection = false;
        bob = std::make_unique<SocketIO>(server->socketUrl(), o);
        // The handlers are set before Open, so no early event is missed. Which of the two room
        // events Bob gets depends on who was in the room first; both carry the room's name as
        // their second argument, and bobRoom takes it from either.
        bob->On("joined room",
                [this](const Json& args, int64_t) { bobRoom = args.at(1).get<std::string>(); });
        bob->On("other joined room",
                [this](const Json& args, int64_t) { bobRoom = args.at(1).get<std::string>(); });
        bob->On("received cards", [this](const Json& args, int64_t) { bobCards = args.at(0); });
        bob->On("Opponent has loaded", [this](const Json&, int64_t) { bobSawAnnLoaded = true; });
        bob->On("play", [this](const Json&, int64_t) { bobPlaying = true; });
        bob->Open();
        bob->Emit("play",
                  Json::array({Json{
                      {"name", "Bob"}, {"avatar", "1"}, {"mmr", 1000}, {"level", 1}, {"experience", 0}}}));
        // The server's "play" is the sign that it knows Bob. His room request is sent after that.
        ASSERT_TRUE(Until([&] { return bobPlaying; }));
    }

    void BobRequestsARoom() {
        // The room type has to equal the one Ann passes to JoinRoom, or the two would not be put
        // into one room.
        Json request = {{"name", "Bob"},        {"roomType", "casual"}, {"avatar", "1"},
                        {"mmr", 1000},          {"cards", bobDeck},     {"faction", "razorcorp"},
                        {"communitySkins", ""}, {"syndicateChat", ""},  {"syndicateID", 0},
                        {"syndicateTag", ""}};
        bob->Emit("player requestRoom", Json::array({request}));
    }

    // Waits until the server has taken everything Ann sent so far.
    void SettleAnn() { ASSERT_TRUE(Settle()); }

    // Keeps empty parts: "a/b" gives a and b, "a//b" gives three entries with an empty one in the
    // middle, and an empty text gives one empty entry. The part after the last slash is added
    // behind the loop.
    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t slash; (slash = text.find('/', start)) != std::string::npos; start = slash + 1)
            out.push_back(text.substr(start, slash - start));
        out.push_back(text.substr(start));
        return out;
    }

    void TearDown() override {
        // Bob's handlers write into this fixture, so his socket is closed before the base class
        // takes the rest down. It is null when a test failed before ConnectBob.
        if (bob) bob->Close();
        LoginFlows::TearDown();
    }

    std::unique_ptr<SocketIO> bob;
    std::string bobDeck =
        "02-3-004/02-3-002/02-2-005/02-2-006/02-2-008/02-2-009/02-2-012/02-4-001/02-4-007/"
        "02-4-010/02-4-019/02-4-022/02-1-002/02-1-003/02-1-004/02-1-006/02-1-011/02-1-015/"
        "02-1-016/02-1-019";
    std::string bobRoom;
    // Stays a JSON null until "received cards" arrives, which is why the wait for the deal asks
    // is_object().
    Json bobCards;
    bool bobSawAnnLoaded = false;
    bool bobPlaying = false;
};

TEST_F(TwoClients, TheHostDealsAndBothStartTheSameMatchWithTheSameDecks) {
    LogInAnn();
    ConnectBob();
    Matchmaking::instance->JoinRoom(hub->localPlayer.cards, "casual");
    // The two requests travel over different connections, so without this wait Bob's could be
    // handled first and he would be the host instead of Ann.
    SettleAnn();
    BobRequestsARoom();
    // Each client is told about the room by its own message, so both signs are awaited before the
    // room names are compared.
    ASSERT_TRUE(Until([&] { return hub->isHost && !bobRoom.empty(); }));
    EXPECT_EQ(hub->localPlayer.room, bobRoom);
    EXPECT_EQ(hub->oponentPlayer.playerName, "Bob");

    ASSERT_TRUE(Until([&] { return bobCards.is_object(); }));
    // Bob's own deck is the host's "opponentCards", his opponent's the host's "localCards".
    EXPECT_EQ(Split(bobCards["opponentCards"].get<std::string>()), hub->oponentPlayer.cards);
    EXPECT_EQ(Split(bobCards["localCards"].get<std::string>()), hub->localPlayer.cards);
    EXPECT_EQ(Split(bobCards["community"].get<std::string>()), hub->communityDeck);
    // The deal changes the order of the cards, so both lists are sorted first; equal sorted lists
    // mean the same 20 cards with none swapped, lost or doubled.
    std::vector<std::string> sortedBob = hub->oponentPlayer.cards, original = Split(bobDeck);
    std::sort(sortedBob.begin(), sortedBob.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sortedBob, original) << "the host shuffled Bob's own cards";
    EXPECT_GT(hub->communityDeck.size(), 0u);

    ASSERT_TRUE(Until([&] { return bobSawAnnLoaded; }));
    EXPECT_EQ(engine.activeSceneName(), "EmptyScene") << "waits for the other client";
    bob->Emit("send hasLoaded", Json::array());
    ASSERT_TRUE(Until([&] { return engine.activeSceneName() == "OnlineMatch"; }));
}

TEST_F(TwoClients, TheWaitingOtherClientHostsAndThisOneTakesItsDecks) {
    LogInAnn();
    ConnectBob();
    BobRequestsARoom();
    bool bobQueued = false;
    bob->On("test echo", [&](const Json&, int64_t) { bobQueued = true; });
    // Messages on one socket arrive in the order they were sent, so the echo's return means the
    // server has already taken Bob's room request. He is then the one waiting, and therefore the
    // host.
    bob->Emit("test echo", Json::array({1}));
    ASSERT_TRUE(Until([&] { return bobQueued; }));
    Matchmaking::instance->JoinRoom(hub->localPlayer.cards, "casual");
    ASSERT_TRUE(Until([&] { return !bobRoom.empty() && hub->localPlayer.room == bobRoom; }));
    EXPECT_FALSE(hub->isHost);

    // The host sends Ann's own deck and the catalogue's community deck, shuffled.
    std::vector<std::string> annCards = hub->localPlayer.cards,
                             communityCards = Matchmaking::BuildCommunityDeck(*hub);
    // The reversed lists differ in order from what the hub holds now. When the hub shows exactly
    // this order later, it took Bob's deal and did not keep or build a deck itself.
    std::reverse(annCards.begin(), annCards.end());
    std::reverse(communityCards.begin(), communityCards.end());
    const std::string annDeck = JoinList(annCards, '/'), community = JoinList(communityCards, '/');
    // The names are from the host's side: "localCards" is Bob's deck and "opponentCards" is Ann's.
    // Ann's client has to swap them on arrival, which the checks below confirm.
    bob->Emit(
        "send cards",
        Json::array({Json{{"localCards", bobDeck}, {"opponentCards", annDeck}, {"community", community}}}));
    ASSERT_TRUE(Until([&] { return hub->communityDeck == Split(community); }));
    EXPECT_EQ(hub->localPlayer.cards, Split(annDeck));
    EXPECT_EQ(hub->oponentPlayer.cards, Split(bobDeck));
    ASSERT_TRUE(Until([&] { return bobSawAnnLoaded; }));
    bob->Emit("send hasLoaded", Json::array());
    ASSERT_TRUE(Until([&] { return engine.activeSceneName() == "OnlineMatch"; }));
    // Dealing is the host's task, so Ann's client must not have sent cards of its own.
    EXPECT_EQ(Emitted("send cards"), 0);
}

// A host that deals itself a deck other than the one the server checked for the room: the server
// refuses the deal and ends the room, and this client's start ends with a dialog, not a match.
TEST_F(TwoClients, AHostDealingAnUncheckedDeckEndsThisClientsStartWithADialog) {
    LogInAnn();
    ConnectBob();
    BobRequestsARoom();
    bool bobQueued = false, bobTold = false;
    bob->On("test echo", [&](const Json&, int64_t) { bobQueued = true; });
    bob->On("other player disconnected", [&](const Json&, int64_t) { bobTold = true; });
    bob->Emit("test echo", Json::array({1}));
    ASSERT_TRUE(Until([&] { return bobQueued; }));
    Matchmaking::instance->JoinRoom(hub->localPlayer.cards, "casual");
    ASSERT_TRUE(Until([&] { return !bobRoom.empty() && hub->localPlayer.room == bobRoom; }));
    const std::vector<std::string> annCards = hub->localPlayer.cards;

    std::string forged = bobDeck;
    // Replaces what follows the last slash: "02-1-019" becomes "02-1-001". The deck still has 20
    // cards, so its size gives no reason to refuse it; the one changed card does.
    forged.replace(forged.rfind('/') + 1, std::string::npos, "02-1-001");  // a card never checked
    bob->Emit("send cards",
              Json::array({Json{{"localCards", forged},
                                {"opponentCards", JoinList(annCards, '/')},
                                {"community", JoinList(Matchmaking::BuildCommunityDeck(*hub), '/')}}}));
    ASSERT_TRUE(Until([&] { return bobTold && HasDialog("loc_txt_match_oppdisconnect"); }));
    EXPECT_NE(engine.activeSceneName(), "OnlineMatch");
    EXPECT_EQ(hub->localPlayer.cards, annCards) << "nothing of the refused deal reached this client";
    ConfirmDialogs();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
}

// The server goes away in the middle of a match and comes back on the same port and database.
class MatchInWindows : public TwoClients {
  protected:
    // Ann's name and password kept by an earlier login; her start-up login; a room with Bob.
    void StartAMatchWithASavedLogin() {
        RegisterOverRest("Ann", "pw1234");
        RegisterOverRest("Bob", "pw1234");
        engine.store().SetString("Username", "Ann");
        credentials->Store("Password", "pw1234");
        // Entering through the saved login matters for the tests that follow: after the connection
        // is lost, the login screen tries again with this stored name and password.
        RestartClient();
        ASSERT_TRUE(Until([&] { return InMenu(); }));
        hub->selectDeck(0);
        ConnectBob();
        Matchmaking::instance->JoinRoom(hub->localPlayer.cards, "casual");
        SettleAnn();
        BobRequestsARoom();
        ASSERT_TRUE(Until([&] { return bobSawAnnLoaded; }));
        bob->Emit("send hasLoaded", Json::array());
        ASSERT_TRUE(Until([&] { return engine.activeSceneName() == "OnlineMatch"; }));
    }
    // The server dies; the lost connection's dialog is confirmed and the login screen tries again.
    void LoseTheServer() {
        server->Kill();
        ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
        EXPECT_THAT(Dialogs(), ::testing::ElementsAre("loc_txt_serverconnection_lost"));
        ConfirmDialogs();
        // The scene is asked first, so that screen is already the one built by the new load when
        // WaitingToTryAgain is called on it.
        ASSERT_TRUE(
            Until([&] { return engine.activeSceneName() == "Login" && screen->WaitingToTryAgain(); }));
    }
};

TEST_F(MatchInWindows, AServerThatComesBackIsLoggedIntoAgain) {
    StartAMatchWithASavedLogin();
    LoseTheServer();
    // Unanswered tries say so on the login panel and come again, without a dialog each.
    EXPECT_EQ(screen->LabelText("ErrorMessage"), "loc_txt_login_retrying");
    EXPECT_TRUE(screen->canvasLogin->activeSelf());
    EXPECT_EQ(screen->InputFieldText("Username"), "Ann");
    // The two waits together watch one whole try: the pause ends and a try begins, then the pause
    // is back because nobody answered. After that there must still be no dialog.
    ASSERT_TRUE(Until([&] { return !screen->WaitingToTryAgain(); }));
    ASSERT_TRUE(Until([&] { return screen->WaitingToTryAgain(); }));
    EXPECT_TRUE(Dialogs().empty());

    ASSERT_TRUE(server->Start()) << server->error();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
    EXPECT_FALSE(hub->guestAccount);
    EXPECT_TRUE(link->isConnected);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(credentials->Load("Password").value_or(""), "pw1234") << "kept for the next start";
    EXPECT_NE(engine.store().GetString("Password"), "pw1234") << "never in the settings";
}

// The server that comes back no longer knows the account: the refusal shows and nothing retries.
TEST_F(MatchInWindows, AServerThatComesBackRefusingTheLoginShowsTheRefusal) {
    StartAMatchWithASavedLogin();
    LoseTheServer();
    // Done between Kill and Start, while no server has the file in use. The new server then begins
    // without Ann's account and answers her saved login with a refusal.
    std::filesystem::remove(server->databaseFile());
    ASSERT_TRUE(server->Start()) << server->error();
    // Waits for this exact text, because the label already shows the retrying message and a wait
    // for any text would end at once.
    ASSERT_TRUE(
        Until([&] { return screen->LabelText("ErrorMessage") == "loc_txt_login_error_badmailpass"; }));
    EXPECT_FALSE(screen->WaitingToTryAgain());
    EXPECT_TRUE(screen->canvasLogin->activeSelf());
    // Runs one second longer than the longest pause between tries. A retry still planned would
    // fall into this time and change the label or reach the menu.
    engine.RunFor(DataBaseManager::kLongestRetryWait + 1);
    EXPECT_EQ(screen->LabelText("ErrorMessage"), "loc_txt_login_error_badmailpass");
    EXPECT_FALSE(InMenu());
    EXPECT_TRUE(Dialogs().empty());
}

#ifdef KYX_CLIENT
// The real client, headless with offscreen frames, against the stand-in server.
class Screenshots : public LoginFlows {
  protected:
    // The client starts with the content bundles and the intro video, then the login.
    void SetUp() override {
        DevServerOptions options;
        options.contentDir = std::string(KYX_BINARY_DIR) + "/content";
        Start(options);
    }
    // Runs the client until it loads that scene, and a picture of its last frame; the outer limit
    // only ends a run that hangs.
    int RunClient(const std::string& dataDir, const std::string& png, const std::string& scene,
                  const std::string& environment = {}) {
        std::string config = (folder / "config").string();
        // The given environment goes in front, so its assignments apply to this one command. The
        // stop condition is a line in the client's log, and timeout ends a hanging run with a
        // non-zero status, which the callers' comparison with 0 turns into a failure. The console
        // output is dropped; client.log in the data folder is the place to look.
        std::string cmd = environment + " KYX_CONFIG_DIR='" + config + "' timeout 600 '" +
                          std::string(KYX_CLIENT) + "' --headless --data-dir '" + dataDir +
                          "' --socket-url '" + server->socketUrl() + "' --rest-url '" + server->apiBase() +
                          "' --screenshot '" + png + "'" + RunUntilOptions({{"Loading scene " + scene}}) +
                          " --log '" + dataDir + "/client.log' > /dev/null 2>&1";
        return std::system(cmd.c_str());
    }
    static std::string Read(const std::string& file) {
        // A file that cannot be opened reads as an empty string instead of raising an error.
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string ShotFolder() {
        const char* dir = std::getenv("KYX_SCREENSHOT_DIR");
        // An unset and an empty variable both lead to the system's temporary folder.
        return dir && *dir ? dir : std::filesystem::temp_directory_path().string();
    }
};

// A first start on a device set to Russian stores the defaults with the language and shows the
// login screen in Russian (the picture was looked at: Cyrillic drawn in the Russian fonts).
TEST_F(Screenshots, LocalisationRussianFirstStartShowsTheLoginInRussian) {
    std::string data = (folder / "data-russian").string();
    std::filesystem::create_directories(data);
    std::string png = ShotFolder() + "/login-russian.png";
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG. They are emptied so that the
    // settings of the machine running the test cannot override the Russian one.
    ASSERT_EQ(RunClient(data, png, "Login", "LANG=ru_RU.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES="), 0);
    std::string log = Read(data + "/client.log");
    EXPECT_THAT(log, ::testing::HasSubstr("Loading scene Login"));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("Key not found")));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("Cannot find localization file")));
    std::string settings = Read(data + "/settings.json");
    EXPECT_THAT(settings, ::testing::HasSubstr("\"Language\": 2"));
    for (const char* key : {"\"GeneralVolume\"", "\"CommunityColors\"", "\"CustomColor7\"", "\"Resolution\""})
        EXPECT_THAT(settings, ::testing::HasSubstr(key));
    // A lower bound that catches a missing or nearly empty picture; it says nothing about what the
    // picture shows.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

TEST_F(Screenshots, TheLoginScreenWithASavedName) {
    std::string data = (folder / "data-login").string();
    std::filesystem::create_directories(data);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the client starts. A name without a password keeps the client on the login screen.
    std::ofstream(data + "/settings.json") << R"({"Username": "Ann"})";
    std::string png = ShotFolder() + "/login-screen.png";
    ASSERT_EQ(RunClient(data, png, "Login"), 0);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_THAT(Read(data + "/client.log"), ::testing::Not(::testing::HasSubstr("MainMenuNew")));
}

TEST_F(Screenshots, AFirstStartLogsInAsAGuestAndReachesTheMainMenu) {
    // A device whose guest has chosen its name already.
    const std::string device = "device-shot-" + std::to_string(::getpid());
    auto guest = WebRequest::PostForm(server->apiBase() + "login_guest", {{"id_guest", device}});
    guest->Send();
    ASSERT_TRUE(Until([&] { return guest->isDone(); }));
    // The rename below is made as this guest, so its token has to be the session's before that
    // request is sent.
    net.SetSessionToken(nlohmann::json::parse(guest->text())[0]["token"].get<std::string>());
    auto name = WebRequest::PostForm(server->apiBase() + "change_username_guest_account",
                                     {{"username", "Shot"}, {"guest_id", device}});
    name->Send();
    ASSERT_TRUE(Until([&] { return name->isDone(); }));
    // The result code is looked for in the answer's body, where it stands as a quoted text, and
    // not in the HTTP status.
    ASSERT_THAT(name->text(), ::testing::HasSubstr("\"200\""));

    std::string data = (folder / "data-menu").string();
    std::filesystem::create_directories(data);
    // An earlier version kept the identifier in the clear; it moves into the credential store.
    std::ofstream(data + "/device_id") << device;
    // The same identifier is put into the settings as well as into device_id. After the run the
    // file must be gone, and neither the settings nor the client's log may contain it.
    std::ofstream(data + "/settings.json") << R"({"Guest_ID": ")" << device << R"("})";
    std::string png = ShotFolder() + "/main-menu.png";
    ASSERT_EQ(RunClient(data, png, "MainMenuNew"), 0);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_THAT(Read(data + "/client.log"), ::testing::HasSubstr("Loading scene MainMenuNew"));
    EXPECT_FALSE(std::filesystem::exists(data + "/device_id"));
    EXPECT_THAT(Read(data + "/settings.json"), ::testing::Not(::testing::HasSubstr(device)));
    EXPECT_THAT(Read(data + "/client.log"), ::testing::Not(::testing::HasSubstr(device)));
}
#endif

}  // namespace
}  // namespace kyx::test
