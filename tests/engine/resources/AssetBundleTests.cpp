// Content bundles are untrusted archives: what they may hold, and the version-keyed cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Paths.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/BundleCache.h"
#include "tests/engine/resources/ZipMaker.h"

namespace kyx::test {
namespace {

// Names come back in archive order. Assets are looked up without the extension, while EntryName
// gives the full name with it; a name that is absent yields an empty optional.
TEST(AssetBundle, NamesAssetsWithoutExtensionAndReadsThemBack) {
    auto bundle =
        AssetBundle::LoadFromMemory(MakeZip({{"Union_Ada.png", "pixels"}, {"click.wav", "RIFF"}}), "art");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Union_Ada", "click"}));
    EXPECT_EQ(bundle->LoadAsset("Union_Ada"), "pixels");
    EXPECT_EQ(bundle->EntryName("click"), "click.wav");
    EXPECT_FALSE(bundle->LoadAsset("Union_Bob").has_value());
}

TEST(AssetBundle, RefusesArchivesItShouldNotTrust) {
    // The limits are small so that each can be passed with a few bytes: four entries against 3,
    // 101 bytes against 100, and 80 + 80 = 160 in total against 150 although each entry alone is
    // allowed. The oversized archive holds one permitted entry of 99 bytes and gets its size from
    // 4000 zero bytes added behind it.
    BundleLimits small;
    small.maxEntries = 3;
    small.maxEntryBytes = 100;
    small.maxTotalBytes = 150;
    small.maxArchiveBytes = 4000;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a path", MakeZip({{"art/a.png", "x"}})},
        {"a parent folder", MakeZip({{"../a.png", "x"}})},
        {"a backslash", MakeZip({{"..\\a.png", "x"}})},
        {"a control character", MakeZip({{"a\n.png", "x"}})},
        {"two entries of one asset", MakeZip({{"a.png", "x"}, {"a.jpg", "y"}})},
        {"too many entries", MakeZip({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}})},
        {"an entry too large", MakeZip({{"a", std::string(101, 'a')}})},
        {"too much in total", MakeZip({{"a", std::string(80, 'a')}, {"b", std::string(80, 'b')}})},
        {"an archive too large", MakeZip({{"a", std::string(99, 'a')}}) + std::string(4000, '\0')},
        {"no archive", "PK\x03\x04 not really"},
        {"nothing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes, "b", small), nullptr) << c.what;
}

class Cache : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs out of each other's folders. A leftover
        // folder is deleted and none is created, so the cache starts from a path that does not
        // exist.
        folder = std::filesystem::temp_directory_path() /
                 ("kyx-cache-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(Cache, KeepsOneVersionPerBundle) {
    BundleCache cache(folder.string());
    EXPECT_FALSE(cache.Has("sounds", 1));
    ASSERT_NE(cache.Store("sounds", 1, MakeZip({{"a.wav", "1"}})), nullptr);
    EXPECT_TRUE(cache.Has("sounds", 1));
    // Storing version 2 replaces version 1 under the same name, so Has is false for the old
    // number.
    ASSERT_NE(cache.Store("sounds", 2, MakeZip({{"a.wav", "2"}})), nullptr);
    EXPECT_FALSE(cache.Has("sounds", 1)) << "the older version goes";
    auto opened = cache.Open("sounds", 2);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->LoadAsset("a"), "2");
}

TEST_F(Cache, StoresNothingThatIsNoBundleAndDropsADamagedFile) {
    BundleCache cache(folder.string());
    EXPECT_EQ(cache.Store("sounds", 1, "half a download"), nullptr);
    EXPECT_FALSE(cache.Has("sounds", 1));
    // The archive is valid here; the name alone, which would lead out of the cache folder, causes
    // the refusal.
    EXPECT_EQ(cache.Store("../sounds", 1, MakeZip({{"a", "1"}})), nullptr);
    ASSERT_NE(cache.Store("art", 3, MakeZip({{"a", "1"}})), nullptr);
    // Overwrites the stored file behind the cache's back. Open then fails to read a bundle and
    // also removes the entry, so the next Has reports a miss.
    ASSERT_TRUE(WriteFileAtomically(cache.PathFor("art", 3), "damaged"));
    EXPECT_EQ(cache.Open("art", 3), nullptr);
    EXPECT_FALSE(cache.Has("art", 3));
}

}  // namespace
}  // namespace kyx::test
