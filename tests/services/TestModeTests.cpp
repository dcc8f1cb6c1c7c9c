// The automated test mode's failure handling (which log entries fail a run, one failure file per
// distinct error, the surrender, the stuck detector) and the production error report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/matchcontext/testmode/TestMode.h"

namespace kyx::test {
namespace {

namespace fs = std::filesystem;

// The turn logs of the failures saved (each folder also holds the failure's ERROR.txt).
std::vector<fs::path> FailureFiles(const fs::path& data) {
    std::vector<fs::path> files;
    // The directory iterator throws on a missing folder, and ErrorLogs may not exist while nothing
    // has failed; the check gives an empty list instead. The order of the entries is unspecified,
    // so tests use the count or a single file.
    if (fs::exists(data / "ErrorLogs"))
        for (const auto& entry : fs::recursive_directory_iterator(data / "ErrorLogs"))
            if (entry.is_regular_file() && entry.path().filename() == "JSON.txt")
                files.push_back(entry.path());
    return files;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs one TestMode component in an engine, with the match replaced by the fields below. The links
// read those fields on each call, so a test steers the match by changing matchRunning or action
// between log lines, and counts surrenders to see the reaction.
class TestModeRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's folders; a
        // leftover folder of the same name is removed first, so file counts start at zero.
        data = fs::temp_directory_path() / ("test-mode-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        engine.RegisterScene("MainMenu", [](Scene&) {});
        engine.LoadScene("MainMenu");
        GameObject* object = GameObject::Create("TestMode");
        // The object stays inactive until its folder and links are set, so the component does not
        // become active half configured.
        object->SetActive(false);
        mode = object->AddComponent<TestMode>();
        mode->active = true;
        mode->dataFolder = data.string();
        mode->links.matchRunning = [this] { return matchRunning; };
        mode->links.surrender = [this] { ++surrenders; };
        // Ending the match clears matchRunning, so a test that wants another match must set it to
        // true again.
        mode->links.stopMatch = [this] { matchRunning = false; };
        mode->links.actionBeingResolved = [this] { return action; };
        mode->links.pendingActionsText = [] { return std::string("Phase: Movements || Draws: 0 | 1 | 1"); };
        mode->links.localPlayerName = [] { return std::string("Ann"); };
        object->SetActive(true);
    }
    void TearDown() override { fs::remove_all(data); }
    // A failure is handled on the frame after it was logged.
    void Logged(LogLevel level, const std::string& text) {
        Debug::Write(level, text);
        engine.RunFrames(1);
    }

    Engine engine;
    fs::path data;
    TestMode* mode = nullptr;
    bool matchRunning = true;
    int surrenders = 0;
    std::string action = "CommSelectAction";
};

TEST_F(TestModeRun, OnlyErrorsFailARunAndEachDistinctErrorIsSavedOnceButAlwaysEndsTheMatch) {
    mode->AddTurn("Organiser Rosa Vint");
    mode->NoteFactionCard("Red Notice");
    Logged(LogLevel::Info, "a plain line");
    Logged(LogLevel::Warning, "a warning");
    EXPECT_TRUE(mode->failedTests.empty());
    EXPECT_EQ(surrenders, 0);

    Logged(LogLevel::Error, "first fault");
    ASSERT_EQ(mode->failedTests.size(), 1u);
    EXPECT_EQ(mode->failedTests[0].ERROR, "[TEST MODE] ERROR: first fault | ");
    EXPECT_EQ(mode->failedTests[0].USERNAME, "Ann");
    EXPECT_EQ(surrenders, 1);
    EXPECT_EQ(mode->matchPlayed, 1);

    matchRunning = true;  // the next match
    Logged(LogLevel::Error, "first fault");
    EXPECT_EQ(mode->failedTests.size(), 1u) << "a repeat is not saved again";
    EXPECT_EQ(surrenders, 2) << "but it ends the match";

    matchRunning = true;
    // The folder name is built from the action and the minute, so another action keeps this
    // failure in a folder of its own even within the same minute.
    action = "SelectRow";
    Logged(LogLevel::Error, "second fault");
    EXPECT_EQ(mode->failedTests.size(), 2u);
    EXPECT_EQ(FailureFiles(data).size(), 2u);

    // Outside a match nothing is surrendered.
    Logged(LogLevel::Error, "third fault");
    // The second fault ended the match through stopMatch and nothing set matchRunning again, so
    // the counts stay at 3: first fault, its repeat and the second fault.
    EXPECT_EQ(surrenders, 3);
    EXPECT_EQ(mode->matchPlayed, 3);
}

TEST_F(TestModeRun, TheFailureFileHoldsTheTurnLogAsJsonAndItsFolderStaysUnderErrorLogs) {
    mode->AddTurn("Organiser Rosa Vint");
    mode->NoteDragConsequence("Minister Vera Okonkwo");
    mode->NoteFactionCard("Red Notice");
    mode->NoteFactionAction("SELECT ROW: 2");
    // The folder is named after the action, so this one holds a parent path and a newline to show
    // that neither reaches the folder's name.
    action = "../../outside/Select\nRow";
    Logged(LogLevel::Error, "fault");
    const std::vector<fs::path> files = FailureFiles(data);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "JSON.txt");
    EXPECT_EQ(files[0].parent_path().parent_path(), data / "ErrorLogs");
    const std::string folder = files[0].parent_path().filename().string();
    EXPECT_EQ(folder.find('/'), std::string::npos);
    EXPECT_EQ(folder.find(".."), std::string::npos);
    EXPECT_EQ(folder.find('\n'), std::string::npos);
    // The suffix is a dash and 12 digits, 13 characters. The search starts where the dash must be:
    // for a 16-character name it starts at 3, and only a dash at 3 gives 3 + 13 = 16.
    EXPECT_EQ(folder.size(), folder.find('-', folder.size() - 13) + 13)
        << "ends with -yyyyMMddHHmm: " << folder;

    std::ifstream in(files[0]);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // ordered_json keeps the keys in file order; the plain json type sorts them, and the order
    // check below would then say nothing about the file.
    const auto turns = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(turns.size(), 1u);
    std::vector<std::string> fields;
    for (const auto& [key, value] : turns[0].items()) fields.push_back(key);
    EXPECT_EQ(fields, (std::vector<std::string>{"STARTING_CARD", "DRAG_CONSEQUENCES", "FACTION_CARD",
                                                "FACTION_ACTIONS"}));
    EXPECT_EQ(turns[0]["DRAG_CONSEQUENCES"][0], "Minister Vera Okonkwo");
    EXPECT_EQ(turns[0]["FACTION_ACTIONS"][0], "SELECT ROW: 2");
    EXPECT_NE(text.find("\n  "), std::string::npos) << "pretty-printed";
    // Beside it, what failed and for whom.
    EXPECT_EQ(Read(files[0].parent_path() / "ERROR.txt"),
              "[TEST MODE] ERROR: fault | \nUser: Ann\nTurns played: 1\n");
}

// A failure outside any action (the match never started) names its folder after the error.
TEST_F(TestModeRun, AFailureOutsideAnActionIsNamedAfterItsError) {
    action.clear();
    Logged(LogLevel::Error, "Test mode: no computer match can start: no deck");
    const std::vector<fs::path> files = FailureFiles(data);
    ASSERT_EQ(files.size(), 1u);
    const std::string folder = files[0].parent_path().filename().string();
    // rfind from position 0 can match only at the start, so this tests the prefix; the full
    // message is looked for in ERROR.txt.
    EXPECT_EQ(folder.rfind("Test mode", 0), 0u) << folder;
    EXPECT_NE(Read(files[0].parent_path() / "ERROR.txt").find("no computer match can start: no deck"),
              std::string::npos);
}

TEST_F(TestModeRun, AMatchWithNoNewTurnFor10000TicksIsReportedStuckWithThePendingActions) {
    mode->AddTurn("first");
    // Exactly kStuckTicks without a new turn is still allowed; the report needs more than that,
    // which the 2 extra ticks below supply.
    engine.RunTicks(TestMode::kStuckTicks);
    mode->AddTurn("second");  // a new turn resets the count
    engine.RunTicks(TestMode::kStuckTicks);
    EXPECT_TRUE(mode->failedTests.empty());
    engine.RunTicks(2);
    engine.RunFrames(1);
    ASSERT_EQ(mode->failedTests.size(), 1u);
    EXPECT_EQ(mode->failedTests[0].ERROR,
              "[TEST MODE] ERROR: Stuck on action: Phase: Movements || Draws: 0 | 1 | 1 | ");
    EXPECT_EQ(surrenders, 1);
}

// A finished match waiting at its end panel (and so the login and the menus) is not stuck on an
// action: however long it waits, nothing is reported; the count starts afresh in the next match.
TEST_F(TestModeRun, NoStuckReportOutsideARunningMatch) {
    mode->AddTurn("first");
    engine.RunTicks(TestMode::kStuckTicks / 2);
    matchRunning = false;
    engine.RunTicks(3 * TestMode::kStuckTicks);
    engine.RunFrames(1);
    EXPECT_TRUE(mode->failedTests.empty());
    EXPECT_TRUE(FailureFiles(data).empty());
    matchRunning = true;
    // With a limit of 10000, the 5000 ticks before the end and these 9990 would together pass it,
    // so silence here shows that the count restarted. The next 20 bring the new count to 10010 and
    // the report.
    engine.RunTicks(TestMode::kStuckTicks - 10);
    engine.RunFrames(1);
    EXPECT_TRUE(mode->failedTests.empty()) << "the wait before the end counts for nothing";
    engine.RunTicks(20);
    engine.RunFrames(1);
    EXPECT_EQ(mode->failedTests.size(), 1u);
}

TEST_F(TestModeRun, WithTheModeOffNothingIsSavedOrSurrendered) {
    mode->active = false;
    mode->links.restBaseUrl = [] { return std::string(); };  // nowhere to send: the report is dropped
    Logged(LogLevel::Error, "fault");
    EXPECT_TRUE(mode->failedTests.empty());
    EXPECT_TRUE(FailureFiles(data).empty());
    EXPECT_EQ(surrenders, 0);
}

// A client flooded with errors (a hostile peer, a full disk) reports each distinct one once, at a
// bounded rate, and without the test mode's mark.
TEST_F(TestModeRun, OutsideTheModeEachDistinctErrorIsReportedOnceAtABoundedRate) {
    mode->active = false;
    mode->links.restBaseUrl = [] { return std::string("http://127.0.0.1:9/"); };
    // The 1000 lines hold 501 distinct errors: the repeats take one place in the window and the
    // numbered ones compete for the rest.
    for (int i = 0; i < 500; ++i) Debug::LogError("disk full");
    for (int i = 0; i < 500; ++i) Debug::LogError("bad move " + std::to_string(i));
    engine.RunFrames(2);
    EXPECT_EQ(mode->reports.admitted(), ErrorReportGate::kPerWindow);
    EXPECT_TRUE(mode->reports.Seen("ERROR: disk full | "));
    EXPECT_FALSE(mode->reports.Seen("[TEST MODE] ERROR: disk full | "));
    engine.RunFor(ErrorReportGate::kWindowSeconds);
    Logged(LogLevel::Error, "disk full");
    // This error came last in the flood and was refused for the rate. A refused error is not
    // remembered as seen, so it passes now and makes the one extra.
    Logged(LogLevel::Error, "bad move 499");
    EXPECT_EQ(mode->reports.admitted(), ErrorReportGate::kPerWindow + 1)
        << "a new window takes the error refused for the rate, not the one already reported";
    EXPECT_TRUE(mode->failedTests.empty());
}

TEST(ErrorReport, TheTextIsOnePathSegmentAndTheBodyWithoutSecretsAndBounded) {
    const std::string token(64, 'a');
    const ErrorReport report =
        MakeErrorReport("http://127.0.0.1:9/apikyx/public/api/",
                        "[TEST MODE] ERROR: bad/move ?x " + token + " | ", {token, "pw"});
    // Slash and question mark are escaped, since unescaped they would end the path segment or
    // start a query; the 64-character token becomes three escaped asterisks.
    EXPECT_EQ(report.url,
              "http://127.0.0.1:9/apikyx/public/api/errorlog/"
              "%5BTEST%20MODE%5D%20ERROR%3A%20bad%2Fmove%20%3Fx%20%2A%2A%2A%20%7C%20");
    EXPECT_EQ(report.body, report.url.substr(report.url.find("errorlog/") + 9));
    EXPECT_EQ(report.url.find(token), std::string::npos);

    // The letter x needs no escaping, so the body's length equals the number of characters kept
    // from the 10000.
    const ErrorReport longOne = MakeErrorReport("b/", std::string(10000, 'x'), {});
    EXPECT_EQ(longOne.body.size(), TestMode::kReportedChars);
}

}  // namespace
}  // namespace kyx::test
