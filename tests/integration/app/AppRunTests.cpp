// The client as a process: a headless run ends by itself, and the offscreen mode writes a picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

int RunClient(const std::string& args, const fs::path& workingDir = {}, const std::string& prefix = {}) {
    std::string command = prefix + std::string(KYX_CLIENT) + " " + args + " > /dev/null 2>&1";
    if (!workingDir.empty()) command = "cd '" + workingDir.string() + "' && " + command;
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ClientRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kyx-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ClientRun, HeadlessRunEndsWithExitCodeZero) {
    EXPECT_EQ(RunClient("--headless --run-for 2 --data-dir " + dir.string()), 0);
}

TEST_F(ClientRun, OffscreenScreenshotIsAPng) {
    fs::path png = dir / "shot.png";
    ASSERT_EQ(
        RunClient("--headless --run-for 1 --data-dir " + dir.string() + " --screenshot " + png.string()), 0);
    ASSERT_TRUE(fs::exists(png));
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(fs::file_size(png), 1000u) << "a real frame, not an empty picture";
}

// Started from another folder, the client still reads its catalogue and turn graphs.
TEST_F(ClientRun, StartedFromAnotherFolderItFindsItsGameData) {
    fs::path log = dir / "run.log";
    EXPECT_EQ(RunClient("--headless --run-for 1 --data-dir " + dir.string() + " --log " + log.string(), dir),
              0);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("could not be read"), std::string::npos) << text;
    EXPECT_EQ(text.find("null faction card array"), std::string::npos) << text;
}

// A run that waits for a log line ends on it, with no time given; even a line of the start-up,
// logged before the first frame, counts.
TEST_F(ClientRun, ARunUntilALoggedLineEndsOnceItHasBeenLogged) {
    fs::path log = dir / "run.log";
    const std::string hangGuard = "timeout 120 ";
    EXPECT_EQ(RunClient("--headless --data-dir " + dir.string() + " --log " + log.string() +
                            " --run-until 'Loading scene AssetBundlesLoadScene'",
                        {}, hangGuard),
              0);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Loading scene AssetBundlesLoadScene"), std::string::npos) << text;
}

TEST_F(ClientRun, BadOptionsStopWithAnError) {
    EXPECT_NE(RunClient("--no-such-option"), 0);
}

}  // namespace
