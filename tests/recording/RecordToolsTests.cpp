// The record store's developer tools over a records folder: the newest file by the date in its
// name, a file turned into the other form and back, a debug file printed and replayed, and names
// that would leave the folder refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "src/account/PlayerData.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/RecordBinary.h"
#include "src/recording/RecordFiles.h"
#include "tests/support/LogCapture.h"

namespace kyx {
namespace {

namespace fs = std::filesystem;

// Gives each test an engine with a player called Ann, a MatchRecorder whose records folder is a
// temporary one, and a closed one-step record won by Ann. The tests put files into the folder with
// Write, call the store's tools, and look at the files or the log afterwards.
class RecordTools : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process ID keeps test processes running side by side out of each other's folders;
        // the removal below clears what an earlier run with the same ID left.
        folder = fs::temp_directory_path() / ("record-tools-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine.RegisterScene("OnlineMatch", [](Scene&) {});
        GameObject* hubObject = GameObject::Create("PlayerData");
        // Both objects must outlive a scene change, since the replay test goes on using the store
        // after PlayRecord and an engine run.
        GameObject::DontDestroyOnLoad(hubObject);
        hubObject->AddComponent<PlayerData>()->localPlayer.playerName = "Ann";
        GameObject* storeObject = GameObject::Create("MatchRecorder");
        GameObject::DontDestroyOnLoad(storeObject);
        store = storeObject->AddComponent<MatchRecorder>();
        // Points the tools at the temporary folder before any test calls them.
        store->recordsPath = folder.string();
        record = RecordDataContainer(
            RecordPlayerData("Ann", Factions::razorcorp, {"02-1-015"}, 0, 2, 0, 0, {}),
            RecordPlayerData("Bob", Factions::dawnlight, {"04-1-001"}, 0, 1, 0, 0, {}), TypeOfMatch::casual);
        RecordMatchAction move;
        move.playerTurn = 1;
        move.round = 1;
        move.action = RecordActionType::CommMove;
        move.cardData.emplace();
        move.cardData->cardID = "00-1-0010";
        record.matchActionsList.push_back(move);
        // Closes the record; until then WriteRecordBody would throw.
        record.EndGame(60, GameResults::Victory, "Ann");
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the unnamed stream closes at the end of the
        // statement, so the file is complete before a tool opens it.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        // An unreadable file gives an empty text, which the header or content checks in the tests
        // then report.
        return ReadWholeFile((folder / name).string()).value_or(std::string());
    }
    // The record as it reads back from a release body.
    RecordDataContainer AsRead() { return ReadRecordBody(WriteRecordBody(record)); }

    fs::path folder;
    Engine engine{EngineOptions{}};
    MatchRecorder* store = nullptr;
    RecordDataContainer record;
};

TEST_F(RecordTools, TheNewestFileIsChosenByTheDateInItsName) {
    const std::string body = WriteRecordBody(record);
    const RecordMetadata meta = RecordMetadata::Of(record);
    // The names put the month first, so the year has to be compared before it: 12_31_2024 is older
    // than 1_2_2025. Two files of the same day differ by one second, and the one dated 2026 has
    // the latest date but no "vs".
    for (const char* name : {"AnnvsBob_12_31_2024_23_59_59.replay", "AnnvsBob_1_2_2025_08_00_00.replay",
                             "AnnvsBob_1_2_2025_07_59_59.replay", "notes_1_3_2026_00_00_00.replay"})
        Write(name, ReleaseRecordFile(meta, body));
    EXPECT_EQ(store->GetRecentRecord(), "AnnvsBob_1_2_2025_08_00_00.replay")
        << "a file without \"vs\" is no record";
    // The listing still counts all four files; only the choice of the newest skips the one without
    // "vs".
    EXPECT_EQ(store->ListRecords().size(), 4u);
    ASSERT_TRUE(store->LoadRecord(""));
    store->recordsPath = (folder / "nobody").string();
    test::LogCapture log;
    EXPECT_EQ(store->GetRecentRecord(), "");
    EXPECT_TRUE(log.Has("Records Directory doesn't exist!", LogLevel::Error));
}

TEST_F(RecordTools, AFileTurnsIntoTheOtherFormAndBackAndADebugFilePlays) {
    const std::string name = "AnnvsBob_1_2_2025_08_00_00";
    Write(name + ".replay", ReleaseRecordFile(RecordMetadata::Of(record), WriteRecordBody(record)));
    test::LogCapture log;
    // The file is already in the form asked for, so the tool only says so in the log.
    store->GetReleaseRecord(name + ".replay");
    EXPECT_TRUE(log.Has("Record is already on Release mode", LogLevel::Info));
    store->GetDebugRecord(name + ".replay");
    const std::string debug = Read(name + " - Converted.replay");
    ASSERT_TRUE(ReadRecordFileHeader(debug).isDebugFile);
    // The conversion read a release body, where missing lists come back empty, so the debug file
    // matches AsRead() and not the record itself.
    EXPECT_EQ(ReadRecordFile(debug), AsRead());
    // The date must still be found when " - Converted" follows the seconds.
    EXPECT_EQ(RecordFileNameData::Parse(name + " - Converted.replay")->hour, 8);
    // A conversion writes a new file beside its source, so converting twice adds the suffix twice.
    store->GetReleaseRecord(name + " - Converted.replay");
    const std::string back = Read(name + " - Converted - Converted.replay");
    EXPECT_FALSE(ReadRecordFileHeader(back).isDebugFile);
    EXPECT_EQ(back, ReleaseRecordFile(RecordMetadata::Of(record), WriteRecordBody(AsRead())))
        << "the release file again, its lists read back";

    // A debug file printed and replayed.
    store->PrintRecord(name + " - Converted.replay");
    store->PlayRecord(name + " - Converted.replay");
    // The replay's state is checked only after the engine has run.
    engine.RunFor(1);
    EXPECT_EQ(log.CountContaining("///// BEGIN RECORD //////"), 1u);
    EXPECT_EQ(log.CountContaining("round 1 turn 1 at 0 s: CommMove 00-1-0010"), 1u);
    ASSERT_TRUE(store->currentPlayingRecord);
    EXPECT_EQ(*store->currentPlayingRecord, AsRead());
    EXPECT_TRUE(PlayerData::OnRecordMatch());
    // Ends the replay before TearDown deletes the folder.
    store->LeaveReplay();
}

TEST_F(RecordTools, NamesOutsideTheFolderAndUnknownModesAreRefused) {
    test::LogCapture log;
    // A parent path, a subfolder and a backslash, which is an ordinary file name character on
    // POSIX systems but is refused as well.
    for (const char* name : {"../secret.replay", "sub/dir.replay", "x\\y.replay"}) {
        EXPECT_FALSE(store->LoadRecord(name)) << name;
        store->GetDebugRecord(name);
    }
    // Three names through two tools give six messages.
    EXPECT_EQ(log.CountContaining("Doesn't Exist"), 6u);
    // A log message alone would not prove that nothing was written, so the place where "../secret"
    // would have landed is checked too.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "secret - Converted.replay"));
    store->LoadRecordFromDBAndSave("zip", 3);
    EXPECT_TRUE(log.Has("Unknow Record Mode", LogLevel::Error));
}

}  // namespace
}  // namespace kyx
