/*
 * Checks what the engine keeps on disk, its random source and its file name rules. The storage
 * tests work in a folder of their own, write through one store object and read back through
 * another, so a value counts as saved only if it reached the file. Failures are staged with real
 * files: a leftover temp file, a folder in the temp file's place, and contents that cannot be
 * read. Log sinks count the errors reported along the way.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"

using namespace kyx;
namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests that run side by side out of each other's folder.
        // Clearing it first removes leftovers of an earlier process with the same id.
        dir = fs::temp_directory_path() / ("kyx-core-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

using KeyValueStoreTest = TempDir;

TEST_F(KeyValueStoreTest, TypedValuesSurviveARestart) {
    std::string path = (dir / "settings.json").string();
    {
        KeyValueStore store(path);
        store.SetInt("EcoMode", 1);
        store.SetFloat("MusicVolume", 0.25f);
        store.SetString("Username", "ana");
        EXPECT_TRUE(store.Save());
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("EcoMode"), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(store.GetString("Username"), "ana");
    EXPECT_EQ(store.GetInt("MusicVolume", -1), -1) << "a value of another type reads as the default";
    EXPECT_EQ(store.GetString("Missing", "x"), "x");
    store.DeleteKey("Username");
    EXPECT_FALSE(store.HasKey("Username"));
}

TEST_F(KeyValueStoreTest, InterruptedWriteLeavesThePreviousFile) {
    std::string path = (dir / "settings.json").string();
    {
        KeyValueStore store(path);
        // There is no Save call here: the store writes its changes by the time it is destroyed,
        // and the next store relies on that.
        store.SetString("Username", "ana");
    }
    // A write that died half-way leaves only its temp file behind.
    std::ofstream(path + ".tmp") << "{\"Username\": \"bo";
    KeyValueStore store(path);
    EXPECT_EQ(store.GetString("Username"), "ana");
}

// A disk that refuses the write (here: the temp file's name is taken by a folder): the loop tries
// again less and less often, the failure is logged and told once, the file on disk keeps what was
// saved, and once the disk takes writes again the newer values reach it.
TEST_F(KeyValueStoreTest, AFailingDiskIsRetriedLessOftenAndToldOnce) {
    const std::string path = (dir / "settings.json").string();
    Engine engine({.headless = true, .persistentDataPath = dir.string()});
    int told = 0;
    engine.store().onFirstFailure = [&] { ++told; };
    engine.store().SetString("Username", "ana");
    // Lets the loop write "ana" before the disk starts to refuse, so there is a saved state to
    // keep.
    engine.RunFrames(1);
    fs::create_directory(path + ".tmp");
    std::vector<std::string> errors;
    int id = Debug::AddSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    engine.store().SetFloat("MusicVolume", 0.5f);
    // Long enough for several tries, yet only the first failure may be logged and told.
    engine.RunFor(40);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(engine.store().dirty());
    EXPECT_EQ(KeyValueStore(path).GetString("Username"), "ana") << "what was saved stays";
    fs::remove(path + ".tmp");
    // The longest pause between two tries, so at least one try falls within this run.
    engine.RunFor(KeyValueStore::kMaxRetryDelay);
    // The sink writes into a local vector that is destroyed before the engine, so it has to be
    // removed before the test ends.
    Debug::RemoveSink(id);
    EXPECT_FALSE(engine.store().dirty());
    EXPECT_FLOAT_EQ(KeyValueStore(path).GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(told, 1);
}

TEST_F(KeyValueStoreTest, UnreadableFileIsSetAsideNotOverwritten) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"malformed", "{not json"},
        {"an array", "[1, 2]"},
        {"nested 100000 deep", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"larger than any settings file", "{\"a\":\"" + std::string(5u << 20, 'x') + "\"}"},
    };
    std::string path = (dir / "settings.json").string();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a copy set aside for the previous case could pass for this one.
        fs::remove(path + ".corrupt");
        std::ofstream(path) << c.text;
        int errors = 0;
        int sink = Debug::AddSink([&](LogLevel l, std::string_view) { errors += l == LogLevel::Error; });
        {
            KeyValueStore store(path);
            // Two of the texts do hold a key "a", so this shows that nothing is taken from a file
            // that was refused.
            EXPECT_FALSE(store.HasKey("a"));
            EXPECT_EQ(store.GetInt("Language", 7), 7) << "the defaults are used";
            store.SetInt("Language", 2);
        }
        Debug::RemoveSink(sink);
        EXPECT_EQ(errors, 1);
        std::string aside;
        ASSERT_TRUE(ReadFile(path + ".corrupt", aside));
        // The copy must match byte for byte, so that nothing the user had is lost.
        EXPECT_EQ(aside, c.text);
        EXPECT_EQ(KeyValueStore(path).GetInt("Language"), 2);
    }
}

using CredentialStoreTest = TempDir;

TEST_F(CredentialStoreTest, FallbackFileIsOwnerOnly) {
    CredentialStore store(dir.string(), /*useSecretService=*/false);
    EXPECT_FALSE(store.Load("Password"));
    ASSERT_TRUE(store.Store("Password", "s3cret"));
    EXPECT_EQ(store.Load("Password").value_or(""), "s3cret");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "credentials.json").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(store.Remove("Password"));
    // A new store on the same folder shows that the removal reached the file and not just memory.
    EXPECT_FALSE(CredentialStore(dir.string(), false).Load("Password"));
}

TEST(RandomSourceTest, SameSeedSameSequenceAndRangesHold) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        // Two seeds may agree on single draws, so it is enough that one of the hundred differs.
        differs |= x != c.Range(0, 10);
    }
    EXPECT_TRUE(differs);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(a.Range(-2, 3));
    // The upper bound is excluded: from -2 up to 3 there are five values, and a thousand draws are
    // ample to meet each.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    std::vector<int> v{1, 2, 3, 4, 5, 6}, w = v;
    RandomSource s1(7), s2(7);
    s1.Shuffle(v);
    s2.Shuffle(w);
    EXPECT_EQ(v, w);
}

TEST(PathsTest, SafeFileNames) {
    // Separators, colons and line breaks each become one underscore, as does a pair of dots:
    // "../../etc/passwd" gives four underscores, "etc", one more and "passwd". An empty name
    // becomes "_", and letters outside ASCII stay.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"ana", "ana"},    {"../../etc/passwd", "____etc_passwd"},
                 {"a/b", "a_b"},    {"..", "_"},
                 {"x\ny", "x_y"},   {"", "_"},
                 {"C:\\x", "C__x"}, {"Ана", "Ана"}};
    for (auto& c : cases) EXPECT_EQ(SafeFileName(c.in), c.out) << c.in;
}

}  // namespace
