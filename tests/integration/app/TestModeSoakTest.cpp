// The client's automated test mode as a process against the stand-in server: computer matches
// back to back from the main menu without a failure file, and an error injected by the server
// (a move no client can read) saved once as a failure file with the failed match surrendered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/integration/support/DevServer.h"
#include "tests/integration/support/LogText.h"

namespace kyx::test {
namespace {

namespace fs = std::filesystem;

// A test-mode run that has not logged what it waits for by then is hung, not slow.
constexpr int kRunHangSeconds = 1200;

class TestModeSoak : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("test-mode-soak-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(folder);
    }
    void StartServer(int injectBadMoveAfter = 0, bool pastLessons = true, bool namedGuests = true) {
        DevServerOptions options;
        options.pastLessons = pastLessons;
        options.contentDir = (fs::path(KYX_BINARY_DIR) / "content").string();
        options.namedGuests = namedGuests;
        options.injectBadMoveAfter = injectBadMoveAfter;
        server = std::make_unique<DevServer>(options);
        ASSERT_TRUE(server->Start()) << server->error();
    }
    // One headless test-mode run of the client until it has logged what `until` names; answers its
    // log. The outer limit only ends a run that hangs.
    std::string RunTestModeUntil(const std::vector<LoggedText>& until) {
        const fs::path log = folder / "run.log";
        std::string cmd = "KYX_CONFIG_DIR='" + (folder / "config").string() + "' timeout " +
                          std::to_string(kRunHangSeconds) + " '" + std::string(KYX_CLIENT) +
                          "' --headless --test-mode --loop --cameras-off --data-dir '" +
                          (folder / "data").string() + "' --socket-url '" + server->socketUrl() +
                          "' --rest-url '" + server->apiBase() + "' --content-url '" + server->contentUrl() +
                          "' --log '" + log.string() + "'" + RunUntilOptions(until);
        EXPECT_EQ(std::system((cmd + " > /dev/null 2>&1").c_str()), 0)
            << "the run never logged what it waits for";
        return ReadWholeFile(log);
    }
    // Every failure's turn log, with its text for the failure message.
    std::vector<std::pair<fs::path, std::string>> FailureFiles() const {
        std::vector<std::pair<fs::path, std::string>> files;
        const fs::path logs = folder / "data" / "ErrorLogs";
        if (fs::exists(logs))
            for (const auto& entry : fs::recursive_directory_iterator(logs))
                if (entry.is_regular_file() && entry.path().filename() == "JSON.txt")
                    files.emplace_back(entry.path(), ReadWholeFile(entry.path()));
        return files;
    }
    static std::string Failures(const std::string& log) {
        std::string errors;
        for (size_t at = log.find("[error]"); at != std::string::npos; at = log.find("[error]", at + 1))
            errors += log.substr(at, log.find('\n', at) - at) + "\n";
        return errors;
    }

    fs::path folder;
    std::unique_ptr<DevServer> server;
};

TEST_F(TestModeSoak, PlaysComputerMatchesBackToBackWithoutAFailureFile) {
    StartServer();
    // The third match's start shows the way back to the menu after the second.
    const std::string log =
        RunTestModeUntil({{"Test mode: match ended", 2}, {"Test mode: computer match ", 3}});
    EXPECT_GE(CountOccurrences(log, "Test mode: match ended"), 2) << "computer matches back to back";
    EXPECT_GE(CountOccurrences(log, "Loading scene MainMenu\n"), 2) << "back to the menu after each";
    EXPECT_TRUE(FailureFiles().empty()) << Failures(log);
}

// A new account of a server that starts it before the lessons: the test mode skips them through
// the lesson map, takes a first faction, and every computer match it starts ends with a result the
// server records.
TEST_F(TestModeSoak, TestModeFreshAccountSkipsTheLessonsAndEveryMatchEndsWithARecordedResult) {
    StartServer(/*injectBadMoveAfter=*/0, /*pastLessons=*/false);
    const std::string log =
        RunTestModeUntil({{"Test mode: match ended", 2}, {"The server recorded the match: ", 2}});
    EXPECT_EQ(CountOccurrences(log, "Test mode: skipping the lessons"), 1);
    EXPECT_EQ(CountOccurrences(log, "Test mode: first faction "), 1);
    const int started = CountOccurrences(log, "Test mode: computer match ");
    const int ended = CountOccurrences(log, "Test mode: match ended");
    const int recorded = CountOccurrences(log, "The server recorded the match: ");
    EXPECT_EQ(recorded, ended) << "every match that ended has a result the server recorded" << Failures(log);
    EXPECT_LE(started, ended + 1) << "only the match after the last one may still be on";
    EXPECT_EQ(CountOccurrences(log, "Community deck refused"), 0);
    EXPECT_TRUE(FailureFiles().empty()) << Failures(log);
}

// A server that names no guest asks a new guest for its name: the test mode answers the step as
// a player would and goes on to its computer match, never reported stuck at the login.
TEST_F(TestModeSoak, ANewGuestsNameStepIsAnsweredAndTheMatchStarts) {
    StartServer(/*injectBadMoveAfter=*/0, /*pastLessons=*/true, /*namedGuests=*/false);
    const std::string log = RunTestModeUntil({{"Test mode: computer match ", 1}});
    EXPECT_EQ(CountOccurrences(log, "Test mode: guest name Tester"), 1) << Failures(log);
    EXPECT_EQ(CountOccurrences(log, "Stuck on action"), 0);
    EXPECT_TRUE(FailureFiles().empty()) << Failures(log);
}

TEST_F(TestModeSoak, AnInjectedErrorWritesOneFailureFileAndSurrenders) {
    StartServer(/*injectBadMoveAfter=*/12);
    const std::string log = RunTestModeUntil({{"Test mode: match ended", 1}});
    const auto files = FailureFiles();
    ASSERT_EQ(files.size(), 1u) << Failures(log);
    EXPECT_EQ(files[0].first.filename(), "JSON.txt");
    EXPECT_EQ(files[0].second.front(), '[') << "the turn log as a JSON array";
    EXPECT_NE(files[0].second.find("\"STARTING_CARD\""), std::string::npos) << "with the turns played so far";
    EXPECT_NE(Failures(log).find("not-a-card"), std::string::npos) << "the injected move failed the match";
    EXPECT_NE(ReadWholeFile(files[0].first.parent_path() / "ERROR.txt").find("not-a-card"), std::string::npos)
        << "the failure says what failed";
    EXPECT_EQ(CountOccurrences(log, "Test mode: surrendering the failed match"), 1);
    EXPECT_NE(log.find("Test mode: match ended (1 so far, 1 failures)"), std::string::npos);
}

}  // namespace
}  // namespace kyx::test
