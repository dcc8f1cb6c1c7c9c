// The client's start-up against the stand-in server's content host: cold and warm starts, a bumped
// bundle version, a content host that is down, a bad version file and a transfer cut short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/integration/support/DevServer.h"
#include "tests/integration/support/LogText.h"

namespace kyx::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<LoggedText> kFiveDownloaded = {{" 1 downloaded", 5}};
// The build's versions follow its archives; the tests start every bundle at version 1.
const char* const kFirstVersions =
    R"({"CommunityCardsArt":"1","FactionCardsArt":"1","Sounds":"1","ProfileBackgrounds":"1","LoadingScreens":"1"})";
const char* const kNoConnectionDialog = "Dialog Alert: \"ERROR\": Could not connect to the server";

class ContentStart : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("content-start-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        // A content folder of the test's own, so versions can change.
        fs::copy(fs::path(KYX_BINARY_DIR) / "content", folder / "content", fs::copy_options::recursive);
        SetVersions(kFirstVersions);
        DevServerOptions options;
        options.contentDir = (folder / "content").string();
        server = std::make_unique<DevServer>(options);
        ASSERT_TRUE(server->Start()) << server->error();
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(folder);
    }

    // One headless run of the client until it has logged what `until` names; answers its log. The
    // outer limit only ends a run that hangs.
    std::string RunClient(const std::vector<LoggedText>& until, const std::string& contentUrl = {},
                          const std::string& shot = {}) {
        fs::path log = folder / ("run" + std::to_string(++runs) + ".log");
        std::string cmd = "KYX_CONFIG_DIR='" + (folder / "config").string() + "' timeout 600 '" +
                          std::string(KYX_CLIENT) + "' --headless --data-dir '" + (folder / "data").string() +
                          "' --socket-url '" + server->socketUrl() + "' --rest-url '" + server->apiBase() +
                          "' --content-url '" + (contentUrl.empty() ? server->contentUrl() : contentUrl) +
                          "' --log '" + log.string() + "'" + RunUntilOptions(until) +
                          (shot.empty() ? "" : " --screenshot '" + shot + "'") + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "the run never logged what it waits for";
        return ReadWholeFile(log);
    }
    void SetVersions(const std::string& json) { std::ofstream(folder / "content" / "myVersion.txt") << json; }
    bool Cached(const std::string& bundle, int version) const {
        return fs::exists(folder / "data" / "bundles" / bundle / (std::to_string(version) + ".bundle"));
    }
    static std::string ShotFolder() {
        const char* dir = std::getenv("KYX_SCREENSHOT_DIR");
        return dir && *dir ? dir : fs::temp_directory_path().string();
    }

    fs::path folder;
    std::unique_ptr<DevServer> server;
    int runs = 0;
};

TEST_F(ContentStart, ColdThenWarmStart) {
    std::string cold = RunClient({{" 1 downloaded", 5}, {"Intro video: ended"}, {"Loading scene Login"}}, {},
                                 ShotFolder() + "/startup-intro.png");
    EXPECT_EQ(CountOccurrences(cold, "Version: 1"), 5);
    EXPECT_EQ(CountOccurrences(cold, " 1 downloaded"), 5);
    EXPECT_THAT(cold, HasSubstr("Intro video: playing"));
    EXPECT_THAT(cold, HasSubstr("Intro video: ended"));
    EXPECT_THAT(cold, HasSubstr("Loading scene Login"));
    for (const char* bundle :
         {"communitycardsart", "factioncardsart", "sounds", "profilebackgrounds", "loadingscreens"})
        EXPECT_TRUE(Cached(bundle, 1)) << bundle;

    // The intro was seen: the next start goes to the login at once, every bundle from the cache.
    std::string warm = RunClient({{"Loading scene Login"}, {" 1 from the cache", 5}}, {},
                                 ShotFolder() + "/startup-login.png");
    EXPECT_EQ(CountOccurrences(warm, " 1 from the cache"), 5);
    EXPECT_THAT(warm, Not(HasSubstr("downloaded")));
    EXPECT_THAT(warm, Not(HasSubstr("Intro video: playing")));
    EXPECT_THAT(warm, HasSubstr("Loading scene Login"));
}

TEST_F(ContentStart, ABumpedVersionDownloadsThatBundleAlone) {
    RunClient(kFiveDownloaded);
    SetVersions(
        R"({"CommunityCardsArt":"1","FactionCardsArt":"1","Sounds":"2","ProfileBackgrounds":"1","LoadingScreens":"1"})");
    std::string log = RunClient({{"Bundle sounds 2 downloaded"}, {" from the cache", 4}});
    EXPECT_THAT(log, HasSubstr("Bundle sounds 2 downloaded"));
    EXPECT_EQ(CountOccurrences(log, " from the cache"), 4);
    EXPECT_TRUE(Cached("sounds", 2));
    EXPECT_FALSE(Cached("sounds", 1)) << "the old version is removed";
}

TEST_F(ContentStart, AContentHostThatIsDownShowsTheDialogAndRetries) {
    // Nothing listens on the dead port: the version file fails, the dialog comes and the manager
    // asks again after 2 s, then 4 s, 8 s and so on. The intro still ends in the login, where the
    // dialog comes once more and the retries go on.
    DevServer dead;
    ASSERT_TRUE(dead.Start());
    std::string url = dead.contentUrl();
    dead.Kill();
    std::string log =
        RunClient({{"www has an error", 4}, {"Loading scene Login"}, {kNoConnectionDialog, 2}}, url);
    EXPECT_EQ(CountOccurrences(log, "www has an error"), 4) << "at 0, 2, 6 and 14 s";
    EXPECT_EQ(CountOccurrences(log, kNoConnectionDialog), 2);
    EXPECT_THAT(log, HasSubstr("Error code: 0"));
    EXPECT_THAT(log, HasSubstr("Loading scene Login"));
    EXPECT_THAT(log, Not(HasSubstr("Version: ")));
}

TEST_F(ContentStart, ABadVersionFileIsANetworkErrorNotAStuckStart) {
    for (const std::string& body : {std::string("not json"), std::string(R"({"Sounds":"-1"})")}) {
        SetVersions(body);
        std::string log = RunClient({{"The content version file is not readable"}, {kNoConnectionDialog}});
        EXPECT_THAT(log, HasSubstr("The content version file is not readable")) << body;
        EXPECT_THAT(log, HasSubstr(kNoConnectionDialog)) << body;
    }
    // An error status from the host counts too.
    std::string log =
        RunClient({{"www has an error"}, {"Error code: 404"}}, server->origin() + "/content/missing/");
    EXPECT_THAT(log, HasSubstr("www has an error HTTP 404"));
    EXPECT_THAT(log, HasSubstr("Error code: 404"));
}

TEST_F(ContentStart, ATransferCutShortIsDiscardedAndRetried) {
    std::string log = RunClient(kFiveDownloaded, server->origin() + "/content-flaky/");
    EXPECT_EQ(CountOccurrences(log, "failed during its transfer"), 5);
    EXPECT_EQ(CountOccurrences(log, "Requesting the bundle"), 5);
    EXPECT_EQ(CountOccurrences(log, " 1 downloaded"), 5);
    for (const char* bundle : {"communitycardsart", "sounds", "loadingscreens"})
        EXPECT_TRUE(Cached(bundle, 1));
}

}  // namespace
}  // namespace kyx::test
