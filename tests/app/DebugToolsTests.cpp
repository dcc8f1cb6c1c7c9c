// The developer tools: the hidden debug switch, the fast login and its accounts file, the server
// panel, in a development build and refused in a release build; the pending-actions panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/matchcontext/testmode/DebugPanels.h"
#include "src/account/DebugTools.h"
#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "src/account/LoginScreenController.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/services/debug/DebugUtilities.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/RecordingSocket.h"

namespace {

using kyx::GameObject;
namespace fs = std::filesystem;

// Sets the build kind for one test and puts it back.
struct BuildKind {
    // The old value is saved before the body overwrites the shared flag. The destructor restores
    // it even when a failed ASSERT leaves the test early.
    explicit BuildKind(bool development) : saved(kyx::PlayerData::developmentBuild) {
        kyx::PlayerData::developmentBuild = development;
    }
    ~BuildKind() { kyx::PlayerData::developmentBuild = saved; }
    bool saved;
};

size_t DebugPanels(kyx::Engine& engine) {
    return engine.FindObjectsOfType<kyx::AlertDebugMode>().size();
}

TEST(DebugSwitch, TheFifthPressAndEachLaterOneOpenAPanelInADevelopmentBuildOnly) {
    for (bool development : {true, false}) {
        SCOPED_TRACE(development ? "development build" : "release build");
        BuildKind kind(development);
        // A new engine for each build kind, so panels and press counts of the first pass cannot
        // reach the second.
        kyx::Engine engine;
        auto* hub = GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
        auto* enabler = GameObject::Create("Switch")->AddComponent<kyx::DebugModeEnabler>();
        // Four presses stay below the threshold in either build.
        for (int i = 0; i < 4; ++i) enabler->PressButton();
        EXPECT_FALSE(hub->DebugMode());
        EXPECT_EQ(DebugPanels(engine), 0u);
        enabler->PressButton();
        // The sixth press opens another panel without needing five more, so a development build
        // ends with two and a release build with none.
        enabler->PressButton();
        EXPECT_EQ(hub->DebugMode(), development);
        EXPECT_EQ(DebugPanels(engine), development ? 2u : 0u);
    }
}

// Stands in for the real login screen and records the calls in order, with a filled field as
// "field=text", so a test can check both what was entered and that the login came last.
class FakeLoginScreen : public kyx::LoginScreenController {
  public:
    std::vector<std::string> calls;
    void SetInputFieldText(std::string_view field, std::string_view text) override {
        calls.push_back(std::string(field) + "=" + std::string(text));
    }
    void Login() override { calls.push_back("login"); }
    void GuestLogin() override { calls.push_back("guest"); }
};

class FastLogin : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.AddSystem(&events);
        // Empty scenes are enough: the shortcut depends on which scene is active, not on what it
        // holds.
        for (const char* scene : {"Login", "MainMenuNew"}) engine.RegisterScene(scene, [](kyx::Scene&) {});
        engine.LoadScene("Login");
        GameObject* screenObject = GameObject::Create("LoginScreen");
        GameObject::DontDestroyOnLoad(screenObject);  // outlives the scene change of a test
        screen = screenObject->AddComponent<FakeLoginScreen>();
        GameObject* object = GameObject::Create("NetworkDebugger");
        GameObject::DontDestroyOnLoad(object);
        debugger = object->AddComponent<kyx::NetworkDebugger>();
        debugger->dbManager = screen;
        // Slot 0 belongs to the J key and slot 1 to the 1 key; the other slots stay empty.
        debugger->accounts[0] = kyx::DebugAccount{"designer", "pw-j"};
        debugger->accounts[1] = kyx::DebugAccount{"qa_runner", "pw-1"};
    }
    // The event system is declared after the engine and so is destroyed before it. It has to be
    // taken out first, or the engine would keep a pointer to a dead system.
    void TearDown() override { engine.RemoveSystem(&events); }
    // Shift goes down before the key and comes up after it, so it is held when the key arrives.
    // The frame between press and release lets the debugger see the key down, and the last frame
    // clears the release before the next press.
    void Press(int key, bool shift) {
        if (shift) events.InjectKeyDown(kyx::Keys::LeftShift);
        events.InjectKeyDown(key);
        engine.RunFrames(1);
        events.InjectKeyUp(key);
        if (shift) events.InjectKeyUp(kyx::Keys::LeftShift);
        engine.RunFrames(1);
    }
    kyx::Engine engine;
    kyx::EventSystem events;
    FakeLoginScreen* screen = nullptr;
    kyx::NetworkDebugger* debugger = nullptr;
};

TEST_F(FastLogin, ShiftAndAKeyFillTheAccountAndLogInOncePerScreen) {
    BuildKind kind(true);
    // The key without Shift must do nothing, although J has an account.
    Press(kyx::Keys::J, false);
    Press(kyx::Keys::Alpha2, true);  // no account on 2
    EXPECT_TRUE(screen->calls.empty());
    Press(kyx::Keys::Alpha1, true);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"Username=qa_runner", "Password=pw-1", "login"}));
    Press(kyx::Keys::J, true);
    // One login makes three calls, so a second one would have brought the count to six.
    EXPECT_EQ(screen->calls.size(), 3u) << "one shortcut per login screen";
}

TEST_F(FastLogin, NothingOutsideTheLoginSceneOrInAReleaseBuild) {
    {
        // The inner scope puts the flag back before the next BuildKind saves it. The scene is
        // still Login here, so only the build kind can hold the shortcut back.
        BuildKind kind(false);
        Press(kyx::Keys::J, true);
    }
    BuildKind kind(true);
    engine.LoadScene("MainMenuNew");
    Press(kyx::Keys::J, true);
    // The fake screen survives the scene change, so an empty list means the shortcut was refused
    // and not that its target was gone. The one check covers both presses.
    EXPECT_TRUE(screen->calls.empty());
}

TEST(FastLoginAccounts, ReadFromAnOwnerOnlyFileOnly) {
    const fs::path file =
        fs::temp_directory_path() / ("debug-accounts-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is read. Entry "2" has a number for its name and no password.
    std::ofstream(file) << R"({"J": {"username": "designer", "password": "pw-j"}, "2": {"username": 7}})";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One extra read bit for the group is enough to refuse the whole file, even its well-formed J
    // entry.
    EXPECT_FALSE(kyx::LoadDebugAccounts(file.string())[0]) << "readable by the group";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const auto accounts = kyx::LoadDebugAccounts(file.string());
    // Must stop the test on failure, since the next lines dereference the entry.
    ASSERT_TRUE(accounts[0]);
    EXPECT_EQ(accounts[0]->username, "designer");
    EXPECT_EQ(accounts[0]->password, "pw-j");
    // The file has no entry for key 1, so its slot stays empty.
    EXPECT_FALSE(accounts[1]);
    EXPECT_FALSE(accounts[2]) << "a malformed entry";
    // A file that does not exist gives empty slots rather than an error.
    EXPECT_FALSE(kyx::LoadDebugAccounts((file.string() + ".absent"))[0]);
    fs::remove(file);
}

TEST(ServerPanel, AddressesKeepTlsBeyondLoopbackAndAReleaseBuildRefusesThem) {
    kyx::Engine engine;
    auto* link = GameObject::Create("NetworkManager")->AddComponent<kyx::NetworkManager>();
    // Sockets made through the factory are recording ones, so changing the address opens no real
    // connection.
    link->socketFactory = [](const std::string&) { return std::make_unique<kyx::test::RecordingSocket>(); };
    auto* panel = GameObject::Create("AlertDebugMode")->AddComponent<kyx::AlertDebugMode>();
    const std::string restBefore = link->databaseURL;
    {
        BuildKind kind(false);
        EXPECT_FALSE(panel->SetServerIP("127.0.0.1:8080"));
        EXPECT_FALSE(panel->SetDatabaseURL("https://api.example.test/"));
        // A refused address must also leave the stored one as it was.
        EXPECT_EQ(link->databaseURL, restBefore);
    }
    BuildKind kind(true);
    // The loopback address gets plain http and the other host https. Host and port are kept and
    // the socket path is added.
    const std::pair<const char*, const char*> sockets[] = {
        {"127.0.0.1:8080", "http://127.0.0.1:8080/socket.io/"},
        {"play.example.test:443", "https://play.example.test:443/socket.io/"},
    };
    for (auto [text, address] : sockets) {
        EXPECT_TRUE(panel->SetServerIP(text));
        EXPECT_EQ(link->serverIP, address);
    }
    // Only a host and port are accepted here, not a path or a query.
    EXPECT_FALSE(panel->SetServerIP("evil.test/x?y"));
    // Plain http is refused for a remote host but accepted for loopback on the next line.
    EXPECT_FALSE(panel->SetDatabaseURL("http://api.example.test/"));
    EXPECT_TRUE(panel->SetDatabaseURL("http://127.0.0.1:9/apikyx/public/api/"));
    EXPECT_TRUE(panel->SetDatabaseURL("https://api.example.test/apikyx/public/api/"));
    EXPECT_EQ(link->databaseURL, "https://api.example.test/apikyx/public/api/");
}

TEST(PendingActionsPanel, KeepsItsTextWhileTheCountStandsEvenWhenThePhaseChanges) {
    kyx::test::MatchHarness match;
    match.Start();
    auto* panel = GameObject::Create("Panel")->AddComponent<kyx::DebugActions>();
    match.game().pendingActions.push_back(std::make_shared<KyXAction>());
    panel->UpdateTexts();
    const std::string first = panel->text();
    EXPECT_NE(first.find(" > KyXAction\nPhase: "), std::string::npos) << first;
    // The text names the phase, so a rebuild would change it. With still one pending action the
    // panel must keep the old text.
    match.game().phase += 1;
    panel->UpdateTexts();
    EXPECT_EQ(panel->text(), first);
    // The count goes from one to two, which makes the panel write its text again.
    match.game().pendingActions.push_back(std::make_shared<KyXAction>());
    panel->UpdateTexts();
    EXPECT_NE(panel->text(), first);
}

TEST(ProbabilityCalculator, CombinesIndependentChancesAndSortsText) {
    kyx::ProbabilityCalculator calculator;
    calculator.probabilities = {50, 50};
    // The chance that at least one happens, in percent: 1 - 0.5 x 0.5 = 0.75, so 75 and not the
    // sum of 100.
    EXPECT_FLOAT_EQ(calculator.Calculate(), 75);
    calculator.stringToSort = "b,a,c";
    // Split at the commas and sorted, with "//" after each part, the last one included.
    EXPECT_EQ(calculator.DivideArrayAndSort(), "a//b//c//");
}

}  // namespace
