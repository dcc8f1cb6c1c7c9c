// The ".replay" file byte for byte, its header read back, file names, the upload text and form,
// and the moves answer.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "src/recording/RecordBinary.h"
#include "src/recording/RecordFiles.h"

namespace kyx {
namespace {

// Builds the closed record that many tests here start from: one step, local player ahead 30 to 12,
// 321 as the match time. The step goes into matchActionsList while the record is open; after
// EndGame the tests find it in matchActions, the list that is written. Passing another local name
// also changes the winner, because the same text goes to EndGame.
RecordDataContainer SmallRecord(const std::string& local = "P1") {
    RecordDataContainer record(RecordPlayerData(local, Factions::dawnlight, {}, 3, 4, 1200, 50, {}),
                               RecordPlayerData("P2", Factions::razorcorp, {}, 1, 2, 1100, 20, {}),
                               TypeOfMatch::ranked);
    RecordMatchAction start;
    start.playerTurn = 1;
    start.round = 1;
    record.matchActionsList.push_back(start);
    record.communityDeck.emplace();
    // There are sixteen statistics per player. All values of one player are alike, so these tests
    // can't notice a changed statistics order; RecordModelTests checks that.
    record.LocalPlayerData->SetmatchStats(std::vector<int>(16, 1));
    record.OpponentPlayerData->SetmatchStats(std::vector<int>(16, 2));
    record.LocalPlayerData->AddRoundScore(30);
    record.OpponentPlayerData->AddRoundScore(12);
    record.EndGame(321, GameResults::Victory, local);
    return record;
}

// Compares the whole line as text, so a renamed or moved member, or a blank after a colon or
// comma, fails here. Enums appear as numbers: dawnlight is 3, razorcorp 1 and ranked 1.
TEST(RecordFile, MetadataLineHasTheMembersInOrderWithoutBlanks) {
    RecordMetadata meta = RecordMetadata::Of(SmallRecord());
    EXPECT_EQ(meta.ToJson(),
              R"({"id":0,"record_name":"","first_player":"P1","second_player":"P2","faction_number_fp":3,)"
              R"("faction_number_sp":1,"winner":1,"points_fp":30,"points_sp":12,"game_number":0,)"
              R"("game_type_number":1,"game_time":321,"record_version":100})");
    EXPECT_EQ(RecordMetadata::FromJson(meta.ToJson())->ToJson(), meta.ToJson());
}

TEST(RecordFile, LengthLineCountsTheHeaderBytes) {
    RecordMetadata meta;  // its line is 217 bytes
    ASSERT_EQ(meta.ToJson().size(), 217u);
    const std::string body = "\x02P1";
    // The number on the first line counts the whole header, itself included: 5 bytes for "0235\n",
    // 12 for "100-Release\n", 217 of JSON and the closing newline make 235. The body therefore
    // starts at offset 235 with nothing in between.
    std::string file = ReleaseRecordFile(meta, body);
    EXPECT_EQ(file.substr(0, 5), "0235\n");
    EXPECT_EQ(file.substr(5, 12), "100-Release\n");
    EXPECT_EQ(file.substr(235), body);
    // "100-Debug\n" is two bytes shorter than "100-Release\n", which gives 233.
    EXPECT_EQ(RecordFileHeader(meta, true).substr(0, 5), "0233\n");

    // Letters outside ASCII: the line is longer in bytes than in characters.
    meta.second_player = "\xC3\xA9l\xC3\xA9na";
    std::string header = RecordFileHeader(meta);
    EXPECT_EQ(std::stoi(header.substr(0, 4)), static_cast<int>(header.size()));
    // The 18 is what surrounds the JSON in a release header while the length has four digits: 5 +
    // 12 + 1.
    EXPECT_EQ(header.size(), meta.ToJson().size() + 18);

    // A header past 9999 bytes takes a fifth digit.
    meta.second_player.assign(9900, 'n');
    // The extra digit counts itself too: 217 + 9900 + 18 gives 10135, and the fifth digit makes it
    // 10136. The first line is then six bytes with its newline, so a reader can't assume a fixed
    // width.
    header = RecordFileHeader(meta);
    EXPECT_EQ(header.substr(0, 6), std::to_string(header.size()) + "\n");
}

TEST(RecordFile, ReleaseFileReadsBackTheRecordWritten) {
    RecordDataContainer record = SmallRecord("\xC3\x89milie");
    std::string file = ReleaseRecordFile(RecordMetadata::Of(record), WriteRecordBody(record));
    RecordFileHeaderInfo header = ReadRecordFileHeader(file);
    EXPECT_TRUE(header.isCorrectVersion);
    EXPECT_FALSE(header.isDebugFile);
    ASSERT_TRUE(header.metadata);
    EXPECT_EQ(header.metadata->first_player, "\xC3\x89milie");
    // The body writes a missing list with a marker but reads it back as an empty list, and the
    // comparison tells the two apart. The step's shuffle lists are therefore filled in on the
    // original before it is compared.
    RecordDataContainer back = ReadReleaseRecordFile(file);
    (*record.matchActions)[0].shuffleID.emplace();  // a missing list reads back empty
    (*record.matchActions)[0].shuffleRow.emplace();
    EXPECT_EQ(back, record);
}

// The debug form (the developer tools write it) reads back as the record, lists left missing
// included; a member of the wrong kind or beyond what the body holds is refused by its name.
TEST(RecordFile, DebugFileReadsBackTheRecordAndRefusesBadMembers) {
    RecordDataContainer record = SmallRecord("\xC3\x89milie");
    // This step carries both kinds of card data, a negative score and only one of the two shuffle
    // lists, so the debug form has to keep a present list and a missing one apart within the same
    // step.
    RecordMatchAction kill;
    kill.playerTurn = 2;
    kill.round = 1;
    kill.action = RecordActionType::CommKill;
    kill.cardData.emplace();
    kill.cardData->cardID = "01-1-0030";
    kill.cardData->score = -5;
    kill.cardData->color = CardColors::none;
    kill.factionCardData.emplace();
    kill.factionCardData->cardOwner = "P2";
    kill.shuffleRow = std::vector<int>{2, 4};
    // The record is already closed, so the step goes straight into matchActions; that is the list
    // both file forms are made from.
    record.matchActions->push_back(kill);
    const RecordMetadata meta = RecordMetadata::Of(record);
    const std::string file = DebugRecordFile(meta, record);
    EXPECT_TRUE(ReadRecordFileHeader(file).isDebugFile);
    // ReadRecordFile chooses the form by the header. Unlike the release check above, no list has
    // to be filled in first, since the debug form keeps missing lists missing.
    EXPECT_EQ(ReadRecordFile(file), record);
    EXPECT_EQ(ReadRecordFile(ReleaseRecordFile(meta, WriteRecordBody(record))),
              ReadReleaseRecordFile(ReleaseRecordFile(meta, WriteRecordBody(record))));

    using Json = nlohmann::ordered_json;
    // The valid JSON is parsed once and each case spoils its own copy, so a refusal can only come
    // from the one member changed.
    const Json whole = Json::parse(record.ToJson());
    struct Case {
        const char* member;
        std::function<void(Json&)> spoil;
    };
    // Three cases have the wrong kind of value: text for a number, text for a flag, a number for a
    // list. The other three are numbers out of range: turn 3, score 300, and row -1. The debug
    // reader refuses that -1, although the binary writer stores a row of -1 as the byte 255.
    for (const Case& c :
         {Case{"record.matchTime", [](Json& j) { j["matchTime"] = "long"; }},
          Case{"matchActions[1].playerTurn", [](Json& j) { j["matchActions"][1]["playerTurn"] = 3; }},
          Case{"matchActions[1].cardData.score",
               [](Json& j) { j["matchActions"][1]["cardData"]["score"] = 300; }},
          Case{"matchActions[1].shuffleRow",
               [](Json& j) {
                   j["matchActions"][1]["shuffleRow"] = {1, -1};
               }},
          Case{"LocalPlayerData.winner", [](Json& j) { j["LocalPlayerData"]["winner"] = "yes"; }},
          Case{"record.matchActions", [](Json& j) { j["matchActions"] = 7; }}}) {
        Json spoilt = whole;
        c.spoil(spoilt);
        // EXPECT_THROW can't look at the message, so the exception is caught by hand: the text
        // must hold the member's path, such as "matchActions[1].cardData.score", for a developer
        // to find the bad spot.
        try {
            ReadRecordFile(RecordFileHeader(meta, true) + spoilt.dump(4) + "\n");
            ADD_FAILURE() << c.member << " was taken";
        } catch (const RecordFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
    }
    // JSON that breaks off must surface as RecordFormatError too, so callers have one exception
    // type to catch and not the JSON library's own.
    EXPECT_THROW(ReadRecordFile(RecordFileHeader(meta, true) + "{\"matchTime\": \n"), RecordFormatError);
}

TEST(RecordFile, HeadersThatAreNotCurrent) {
    struct Case {
        const char* file;
        int length;
        bool current, debug, metadata;
    };
    // A length that is no number gives 0 and stops the reading. Version 99 or a lacking dash makes
    // the header not current, yet its metadata is still read. In the last three the version is
    // current but the metadata is refused: no JSON, text for a number, and a game_number of 9. The
    // length is reported as declared: the "not json" header says 30 though the file has 26 bytes.
    for (const Case& c : {Case{"x17\n100-Release\n{}\n", 0, false, false, false},
                          Case{"0020\n99-Release\n{}\n", 20, false, false, true},
                          Case{"0020\n100Release\n{}\n", 20, false, false, true},
                          Case{"0018\n100-Debug\n{}\n", 18, true, true, true},
                          Case{"0030\n100-Release\nnot json\n", 30, true, false, false},
                          Case{"0030\n100-Release\n{\"winner\":\"one\"}\n", 30, true, false, false},
                          Case{"0030\n100-Release\n{\"game_number\":9}\n", 30, true, false, false}}) {
        RecordFileHeaderInfo header = ReadRecordFileHeader(c.file);
        EXPECT_EQ(header.headerLength, c.length) << c.file;
        EXPECT_EQ(header.isCorrectVersion, c.current) << c.file;
        EXPECT_EQ(header.isDebugFile, c.debug) << c.file;
        EXPECT_EQ(header.metadata.has_value(), c.metadata) << c.file;
    }
}

TEST(RecordFile, BadFilesAreRefused) {
    RecordDataContainer record = SmallRecord();
    const std::string body = WriteRecordBody(record);
    const std::string header = RecordFileHeader(RecordMetadata::Of(record));
    // In turn: a body one byte short, a body one byte long, a declared length of 9999 that the
    // header doesn't have, and version 99.
    for (const std::string& bad :
         {header + body.substr(0, body.size() - 1), header + body + "x",
          std::string("9999\n100-Release\n{}\n") + body, std::string("0099\n99-Release\n{}\n") + body})
        EXPECT_THROW(ReadReleaseRecordFile(bad), RecordFormatError);
}

// 3 December 2021 at 18:04:09 on the local clock.
std::tm SavedAt() {
    // std::tm counts years from 1900 and months from 0, so 11 is December. The file name must add
    // both back, which is why it shows 12 and 2021.
    std::tm when{};
    when.tm_year = 2021 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 3;
    when.tm_hour = 18;
    when.tm_min = 4;
    when.tm_sec = 9;
    return when;
}

TEST(RecordFile, FileNamesAreSafeAndDated) {
    const std::tm when = SavedAt();
    EXPECT_EQ(RecordFileName("P1", "P2", when), "P1vsP2_12_3_2021_18_04_09.replay");
    // Each refused character becomes one dash and none is dropped: "../up" turns into "---up".
    // Without this a player's name could put the file in another folder.
    EXPECT_EQ(RecordFileName("../up", "a/b\\c\n", when), "---upvsa-b-c-_12_3_2021_18_04_09.replay");
    EXPECT_EQ(SafeName(""), "player");
    EXPECT_EQ(SafeName(".."), "--");
}

// The names in the stand-in server's table (whose tests take each as a record_name): Latin,
// Cyrillic, Han and Greek letters stay; spaces, punctuation and invisible characters do not.
TEST(RecordFile, FileNamesOfNamesInEveryScriptAreTheOnesTheServerTakes) {
    std::ifstream in(std::string(KYX_SOURCE_DIR) + "/tools/devserver/test-support/record-names.json");
    // With exceptions switched off, an unreadable or malformed table gives a discarded value,
    // which the assertion below turns into a plain test failure.
    const auto table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_object() && table["names"].is_array());
    const std::tm when = SavedAt();
    // An empty table would let the loop pass without comparing a single name.
    ASSERT_GE(table["names"].size(), 3u);
    for (const auto& row : table["names"])
        EXPECT_EQ(RecordFileName(row["local"], row["opponent"], when),
                  row["recordName"].get<std::string>() + ".replay")
            << row["local"].get<std::string>() << " vs " << row["opponent"].get<std::string>();
    EXPECT_EQ(RecordNamePart(std::string("\xFFok")), "-ok") << "a byte that is no UTF-8";
    EXPECT_EQ(RecordNamePart(""), "player");
}

TEST(RecordUpload, TextIsBase64WithHashesAndTheFailedBodyIsOneByte) {
    // The byte 0xFF is "/w==" in Base64, and the upload text writes "#" in place of "/".
    EXPECT_EQ(UploadText("\xFF"), "#w==");
    EXPECT_EQ(FailedBodyUploadText(), "#w==");
    EXPECT_EQ(UploadText("abc"), "YWJj");
    EXPECT_EQ(UploadText("ab"), "YWI=");
    const std::string body = WriteRecordBody(SmallRecord());
    // The step's missing markers are runs of 0xFF, so this text does contain "#". The decoder must
    // take it here, and "/" in the backend's answer below.
    EXPECT_EQ(BodyFromUploadText(UploadText(body)), body);
    // Three characters are no whole Base64 group, and "=" may only stand at the end; both give no
    // value instead of a partial body.
    EXPECT_FALSE(BodyFromUploadText("abc"));
    EXPECT_FALSE(BodyFromUploadText("a=bc"));

    // The backend gives the uploaded text back framed; "#" turns back into "/".
    EXPECT_EQ(MovesFromAnswer(R"([{"game_movements":"#w=="}])"), "/w==");
    EXPECT_EQ(BodyFromUploadText(*MovesFromAnswer(R"([{"game_movements":"#w=="}])")), "\xFF");
    EXPECT_FALSE(MovesFromAnswer("[]"));
    EXPECT_FALSE(MovesFromAnswer(R"([{"other":"x"}])"));
}

TEST(RecordUpload, FormFieldsInOrder) {
    RecordMetadata meta = RecordMetadata::Of(SmallRecord());
    std::vector<std::string> names, values;
    // The record name comes from the argument, since the metadata's own record_name is still empty
    // here. The metadata's id is not sent, the numbers go as decimal text, and the moves come
    // last.
    for (auto& [name, value] : UploadForm("P1vsP2_1_2_2026_10_00_00", meta, "QQ==")) {
        names.push_back(name);
        values.push_back(value);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"record_name", "first_player", "second_player",
                                               "faction_number_fp", "faction_number_sp", "winner",
                                               "points_fp", "points_sp", "game_number", "game_type_number",
                                               "game_time", "record_version", "game_movements"}));
    EXPECT_EQ(values, (std::vector<std::string>{"P1vsP2_1_2_2026_10_00_00", "P1", "P2", "3", "1", "1", "30",
                                                "12", "0", "1", "321", "100", "QQ=="}));
}

}  // namespace
}  // namespace kyx
