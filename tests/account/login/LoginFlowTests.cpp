// The login screen's checks that never reach the network, the player-data answers as the hub
// takes them, and the login watchdog on the virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "src/account/BackendRequests.h"
#include "src/account/DataBaseManager.h"
#include "src/account/GuestCredential.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/PlayerDataLoads.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/LoadingUI.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

// Collects the descriptions of the open dialogs in the order of the scene's roots. Destroyed and
// closing alerts are left out, since a dismissed dialog can still be among the roots for a while.
// An alert that is not on a root object is not found.
std::vector<std::string> Dialogs(Engine& engine) {
    std::vector<std::string> out;
    for (auto& root : engine.activeScene().roots())
        if (auto* a = root->GetComponent<KyxAlert>(); a && !root->destroyed() && !a->closing())
            out.push_back(a->DescriptionShown());
    return out;
}

TEST(LoginNames, SpecialCharactersByUnicodeClass) {
    // Letters outside ASCII pass, so a byte above 0x7f is not special by itself. Space,
    // underscore, slash, hyphen and a control byte are special, and so is 0xff, which cannot occur
    // in valid UTF-8.
    struct Case {
        const char* name;
        bool special;
    } cases[] = {{"Ann", false}, {"Ann42", false}, {"Жанна", false}, {"José", false}, {"a b", true},
                 {"a_b", true},  {"a/b", true},    {"a\x01", true},  {"a-b", true},   {"\xff", true}};
    for (const Case& c : cases) EXPECT_EQ(DataBaseManager::HasSpecialChars(c.name), c.special) << c.name;
}

TEST(BackendUrls, OutsideTextIsOnePercentEncodedPathSegment) {
    Engine engine;
    // Url takes no base address; it uses the databaseURL of this component, so the component has
    // to exist before the first call.
    auto* link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
    link->databaseURL = "https://api.example.test/apikyx/public/api/";
    // The slash becomes %2F and the question mark %3F, so the text can neither open another path
    // segment nor start a query.
    EXPECT_EQ(BackendRequests::Url("gamedecks/", "a/b c?"),
              "https://api.example.test/apikyx/public/api/gamedecks/a%2Fb%20c%3F");
    EXPECT_EQ(BackendRequests::Url("skins"), "https://api.example.test/apikyx/public/api/skins");
    // Answers are logged without their password and token.
    EXPECT_EQ(BackendRequests::ForLog(R"([{"username":"Ann","password":"x","token":"t"}])"),
              R"([{"username":"Ann"}])");
}

// The guest login's identifier is a per-install secret in the credential store; an install that
// kept it in the clear has it moved there, and a store that cannot keep it loses nothing.
TEST(GuestIdentifier, ASecretInTheCredentialStoreNeverInTheSettings) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("guest-id-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string legacy = (folder / "device_id").string();
    struct Case {
        const char* name;
        std::string inSettings, inLegacyFile;
    } cases[] = {{"first start", "", ""},
                 {"settings of an earlier version", "device-0001-abcd", ""},
                 {"identifier file of an earlier version", "", "0123456789abcdef"},
                 {"both", "device-0001-abcd", "0123456789abcdef"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a credential folder of its own, or the identifier kept by the case before
        // would be found first. The legacy path is shared by the cases, which works because the
        // file is gone after each of them.
        CredentialStore credentials((folder / c.name).string(), false);
        KeyValueStore settings;
        if (!c.inSettings.empty()) settings.SetString("Guest_ID", c.inSettings);
        if (!c.inLegacyFile.empty()) std::ofstream(legacy) << c.inLegacyFile;
        const std::string id = GuestCredential::Get(credentials, &settings, legacy);
        // When both old places hold an identifier, the one in the settings wins; the legacy file
        // is removed all the same.
        std::string expected = !c.inSettings.empty() ? c.inSettings : c.inLegacyFile;
        if (expected.empty()) {
            EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{32}"));
        } else {
            EXPECT_EQ(id, expected);
        }
        // The move is complete when the store returns the identifier and both old copies are gone.
        // The second Get below therefore has just the store to read from.
        EXPECT_EQ(credentials.Load("Guest_ID").value_or(""), id);
        EXPECT_FALSE(settings.HasKey("Guest_ID"));
        EXPECT_FALSE(std::filesystem::exists(legacy));
        EXPECT_EQ(GuestCredential::Get(credentials, &settings, legacy), id) << "the same on every start";
        EXPECT_FALSE(settings.HasKey("Guest_ID"));
    }
    EXPECT_NE(GuestCredential::MakeSecret(), GuestCredential::MakeSecret());

    // A store that cannot be written (its folder is a file) leaves the old copy where it was.
    std::ofstream(folder / "not-a-folder") << "x";
    // A file in place of the folder makes the write fail whatever rights the user has; taking away
    // permissions would not stop a test that runs as root.
    CredentialStore broken((folder / "not-a-folder").string(), false);
    KeyValueStore settings;
    settings.SetString("Guest_ID", "device-0001-abcd");
    // The caller still gets its identifier, so the guest keeps the same account. The copy in the
    // settings has to stay, because it is the last one left.
    EXPECT_EQ(GuestCredential::Get(broken, &settings, ""), "device-0001-abcd");
    EXPECT_EQ(settings.GetString("Guest_ID"), "device-0001-abcd");
    std::filesystem::remove_all(folder);
}

class LoginScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // A scene has to be registered before LoadScene can open it by name. The panels and the
        // screen are created after that, and the loading panel starts hidden so that its
        // appearance can later stand for a sent request.
        engine.RegisterScene("Login", [](Scene&) {});
        engine.LoadScene("Login");
        screen = GameObject::Create("LoginScreen")->AddComponent<DataBaseManager>();
        screen->canvasRegister = GameObject::Create("Register");
        screen->canvasLoading = GameObject::Create("Loading");
        screen->canvasLoading->SetActive(false);
    }
    Engine engine;
    DataBaseManager* screen = nullptr;
};

// Checks that fail never send: the registration panel stays, no loading panel shows, the faults
// come one dialog at a time and the form keeps what was typed.
TEST_F(LoginScreen, RegistrationChecksOpenTheirDialogsInTurnAndSendNothing) {
    // The cases mark the limits: five characters are too short for a password and six are enough,
    // two are too short for a name and three are enough. "Machine" is refused too; the computer
    // opponent carries that name. Where both inputs are wrong, the password's dialog comes before
    // the name's. An empty list means that the form is sent.
    struct Case {
        const char* user;
        const char* password;
        const char* confirm;
        std::vector<std::string> dialogs;
    } cases[] = {
        {"Ann", "passwd", "passwd", {}},
        {"Ann", "passw", "passw", {"loc_lnk_createaccount_passerror2"}},
        {"An", "passwd", "passwd", {"loc_lnk_createaccount_nameerror1"}},
        {"An", "passwd", "other", {"loc_lnk_createaccount_passerror1", "loc_lnk_createaccount_nameerror1"}},
        {"A n", "passwd", "passwd", {"loc_lnk_createaccount_nameerror2"}},
        {"a/b", "passw", "passw", {"loc_lnk_createaccount_passerror2", "loc_lnk_createaccount_nameerror2"}},
        {"Machine", "passwd", "passwd", {"loc_lnk_createaccount_nameerror2"}},
    };
    for (const Case& c : cases) {
        // The cases share one screen, so dialogs left by the case before are removed first. The
        // frame that follows lets the removal take effect before new ones open.
        for (auto& root : engine.activeScene().roots())
            if (root->GetComponent<KyxAlert>()) GameObject::Destroy(root.get());
        engine.RunFrames(1);
        // A registration that was sent has shown the loading panel, so both panels are put back by
        // hand before the next case.
        screen->canvasRegister->SetActive(true);
        screen->canvasLoading->SetActive(false);
        screen->SetInputFieldText("Username", c.user);
        screen->SetInputFieldText("Password", c.password);
        screen->SetInputFieldText("PasswordConfirm", c.confirm);
        screen->Register();
        engine.RunFrames(2);
        // No request is looked at here; the loading panel is the sign that the checks let the form
        // through.
        bool sent = screen->canvasLoading->activeSelf();
        EXPECT_EQ(sent, c.dialogs.empty()) << c.user;
        if (sent) {
            EXPECT_EQ(screen->InputFieldText("Password"), "") << "a sent password leaves the form";
            EXPECT_EQ(screen->InputFieldText("PasswordConfirm"), "");
            continue;
        }
        std::vector<std::string> shown;
        // Walks through the dialogs as a player would: exactly one is open, it is noted and
        // confirmed, and two frames give the next one time to open. For "An" with "passwd" and
        // "other" this yields passerror1 first and nameerror1 after the confirmation.
        for (size_t i = 0; i < c.dialogs.size(); ++i) {
            std::vector<std::string> open = Dialogs(engine);
            ASSERT_EQ(open.size(), 1u) << c.user << ": one dialog at a time";
            shown.push_back(open.front());
            KyxAlert* alert = nullptr;
            for (auto& root : engine.activeScene().roots())
                if (!root->destroyed() && root->GetComponent<KyxAlert>())
                    alert = root->GetComponent<KyxAlert>();
            alert->Confirm();
            engine.RunFrames(2);
        }
        EXPECT_EQ(shown, c.dialogs) << c.user << " / " << c.password;
        // Catches a surplus dialog that would open after the last expected one.
        EXPECT_TRUE(Dialogs(engine).empty());
        EXPECT_TRUE(screen->canvasRegister->activeSelf()) << "back on the form";
        EXPECT_EQ(screen->InputFieldText("Username"), c.user) << "the form keeps what was typed";
        EXPECT_EQ(screen->InputFieldText("Password"), c.password);
        EXPECT_EQ(screen->InputFieldText("PasswordConfirm"), c.confirm);
    }
}

TEST(PlayerDataAnswers, DecksOwnedCardsAndBackgrounds) {
    Engine engine;
    PlayerData hub;
    // The last four texts are legendaries, actions, neutrals and epics, in the order of the
    // struct's fields. The rebuilt deck lists the epics second, so the two orders must not be
    // mixed up.
    DatabaseDeck vera{1, "Ann", "A", "", "veravudare", "03-3-001,03-3-002", "03-1-001", "03-4-001", ""};
    DatabaseDeck odd{2, "Ann", "B", "", "moonfolk", "L", "A", "N", "E"};
    DatabaseDeck razor{3, "Ann", "C", "", "razorcorp", "L", "A", "N", "E"};
    PlayerDataLoads::RebuildDecks(hub, {vera, odd, razor});
    ASSERT_EQ(hub.KyxDecks.size(), 3u);
    EXPECT_EQ(hub.KyxDecks[0].factions, Factions::alphaguard);
    // A faction text that is not known falls back to alphaguard; the deck is kept and holds its
    // place in the list.
    EXPECT_EQ(hub.KyxDecks[1].factions, Factions::alphaguard);
    EXPECT_EQ(hub.KyxDecks[2].factions, Factions::razorcorp);
    // Legendaries, epics (empty: one empty id), actions, neutrals; nothing trimmed.
    EXPECT_THAT(hub.KyxDecks[0].factionCardsID,
                ElementsAre("03-3-001", "03-3-002", "", "03-1-001", "03-4-001"));

    KyxUnlockedCards owned;
    // Owned cards are trimmed and blank entries dropped, unlike the ids of a deck: this text has
    // three parts and gives two ids. The groups left empty add nothing.
    owned.actions = "02-1-010,   , 02-1-011";
    owned.legendaries = "02-3-001";
    PlayerDataLoads::AppendUnlockedCards(hub, {owned});
    EXPECT_THAT(hub.unlockedCards, ElementsAre("02-1-010", "02-1-011", "02-3-001"));

    hub.profileBackgrounds = {{"Free", "0", 1, "common", 1, 0, true},
                              {"Night", "1", 0, "rare", 1, 300, false},
                              {"Dawn", "2", 0, "rare", 1, 300, false}};
    // Owned entries are matched by their second field: "2" unlocks Dawn, while "9" fits no
    // background and is ignored. Free is not among them and stays unlocked, so marking does not
    // take an unlock away.
    PlayerDataLoads::MarkOwnedBackgrounds(hub,
                                          {{"", "2", 0, "", 0, 0, false}, {"", "9", 0, "", 0, 0, false}});
    EXPECT_TRUE(hub.profileBackgrounds[0].unlocked);
    EXPECT_FALSE(hub.profileBackgrounds[1].unlocked);
    EXPECT_TRUE(hub.profileBackgrounds[2].unlocked);
}

TEST(PlayerDataAnswers, AFailedDeletionLeavesTheDeckOutAndClosesTheOverlay) {
    Engine engine;
    engine.RegisterScene("Menu", [](Scene&) {});
    engine.LoadScene("Menu");
    auto* loading = GameObject::Create("LoadingUI")->AddComponent<LoadingUI>();
    auto* hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    hub->KyxDecks.resize(2);
    hub->KyxDecks[0].ID = 7;
    hub->KyxDecks[1].ID = 8;
    GameObject* button = GameObject::Create("DeckButton");
    // The first argument is the deck's ID, not its place in the list: 7 removes the entry at index
    // 0.
    hub->DeleteDeckConfirmation(7, button);
    ASSERT_EQ(hub->KyxDecks.size(), 1u) << "the deck leaves the list before the request";
    EXPECT_EQ(hub->KyxDecks[0].ID, 8);
    // No network layer: the DELETE fails.
    engine.RunFrames(3);
    // The overlay has to close after a failure as well, or the player would be stuck behind it.
    // The deck is not put back into the list, and its button is gone too.
    EXPECT_FALSE(loading->isOpen);
    EXPECT_EQ(hub->KyxDecks.size(), 1u);
    EXPECT_EQ(GameObject::Find("DeckButton"), nullptr);
}

// The watchdog fires 30 seconds after connecting, on the login scene, unless every load the
// menu needs has arrived.
class Watchdog : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* s : {"Login", "MainMenuNew"}) engine.RegisterScene(s, [](Scene&) {});
        engine.LoadScene("Login");
        folder = std::filesystem::temp_directory_path() / ("watchdog-" + std::to_string(::getpid()));
        credentials = std::make_shared<CredentialStore>(folder.string(), false);
        // The stored password and the player name are what a logout clears, so the tests read
        // these two to tell whether one took place.
        credentials->Store("Password", "pw1234");
        GameObject* hubObject = GameObject::Create("PlayerData");
        hub = hubObject->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
        link->credentials = credentials;
        // The factory has to be set before BuildConnection, so that the connection gets a
        // recording socket and not a real one. The link owns the socket; the fixture keeps a plain
        // pointer, which is valid as long as the link holds on to it.
        link->socketFactory = [this](const std::string&) {
            auto s = std::make_unique<RecordingSocket>();
            socket = s.get();
            return s;
        };
        link->BuildConnection();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    Engine engine;
    std::filesystem::path folder;
    std::shared_ptr<CredentialStore> credentials;
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    RecordingSocket* socket = nullptr;
};

TEST_F(Watchdog, AMissingStatisticsOrDecksLoadTimesOutLikeTheFriendLoads) {
    // The first case has every load and stays quiet; each of the others lacks a single one, which
    // is enough for the timeout.
    struct Case {
        bool friends, requests, stats, decks;
        bool timesOut;
    } cases[] = {{true, true, true, true, false},
                 {true, true, false, true, true},
                 {true, true, true, false, true},
                 {false, true, true, true, true}};
    for (const Case& c : cases) {
        for (auto& root : engine.activeScene().roots())
            if (root->GetComponent<KyxAlert>()) GameObject::Destroy(root.get());
        // A case that timed out has logged the player out, so name and password are restored
        // before the next connection.
        hub->localPlayer.playerName = "Ann";
        credentials->Store("Password", "pw1234");
        hub->hasLoadedFriendList = c.friends;
        hub->hasLoadedFriendRequests = c.requests;
        hub->hasLoadedStats = c.stats;
        hub->hasLoadedDecks = c.decks;
        link->ConnectToServer();
        // The two runs enclose the limit: nothing at 29.5 seconds, the dialog by 30.5. The clock
        // is virtual, so no real time passes.
        engine.RunFor(29.5);
        EXPECT_TRUE(Dialogs(engine).empty());
        engine.RunFor(1);
        EXPECT_EQ(Dialogs(engine), c.timesOut ? std::vector<std::string>{"loc_txt_serverconnection_timeout"}
                                              : std::vector<std::string>{});
        // A timeout clears both the name and the stored password; without one, both have to
        // survive.
        EXPECT_EQ(hub->localPlayer.playerName.empty(), c.timesOut) << "logged out";
        EXPECT_EQ(credentials->Load("Password").has_value(), !c.timesOut);
    }
}

TEST_F(Watchdog, DoesNothingOnceTheMenuHasOpened) {
    link->ConnectToServer();
    // The login scene is left well before the 30 seconds are over. No load is marked as arrived in
    // this test; the change of scene is the condition it looks at.
    engine.LoadScene("MainMenuNew");
    engine.RunFor(31);
    EXPECT_TRUE(Dialogs(engine).empty());
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
}

}  // namespace
}  // namespace kyx::test
