// The record body byte for byte, read back, its JSON debug form, and bodies that are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/recording/RecordBinary.h"
#include "src/recording/RecordModel.h"
#include "tests/support/LogCapture.h"

namespace kyx {
namespace {

// Builds expected bytes from integers, so zero bytes and values above 127 can be written plainly;
// a string literal taken as a C string would end at the first zero.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

// Serializes one part on its own, with none of the checks WriteRecordBody makes on a whole record.
// The expected bytes in these tests are therefore the part's fields alone, with no header before
// them.
template <typename Record>
std::string Written(const Record& record) {
    BinaryWriter writer;
    record.Serialize(writer);
    return writer.bytes();
}

// Sets only the ID and the row. The other fields keep their defaults, so those defaults are part
// of the expected bytes in the card data test.
RecordCardData MoveTo(const std::string& id, int row) {
    RecordCardData card;
    card.cardID = id;
    card.position = row;
    return card;
}

// The experience of 70000 doesn't fit sixteen bits, so a field narrowed by mistake would show when
// the record is read back.
RecordPlayerData Player(const std::string& name) {
    RecordPlayerData player(name, Factions::shadowcell, {"3-1", "3-2"}, 7, 12, 1500, 70000, {"skinA"});
    player.SetmatchStats(std::vector<int>(16, 0));
    return player;
}

// A finished match with four steps of different shape: a bare start, a move with card data, a play
// with faction card data, and a shuffle with both lists. EndGame must come last, because a record
// that was not closed can't be written.
RecordDataContainer ClosedRecord() {
    RecordDataContainer record(Player("P1"), Player("P2"), TypeOfMatch::casual);
    record.communityDeck = std::vector<std::string>{"03-4-0071", "01-2-0031"};
    record.randomBoard = 2;
    RecordMatchAction start;
    start.playerTurn = 1;
    start.round = 1;
    record.matchActionsList.push_back(start);
    RecordMatchAction move;
    move.playerTurn = 1;
    move.action = RecordActionType::CommMove;
    move.round = 1;
    move.timeToWait = 4;
    move.cardData = MoveTo("03-4-0071", 2);
    record.matchActionsList.push_back(move);
    RecordMatchAction play;
    play.playerTurn = 2;
    play.action = RecordActionType::FactPlay;
    play.round = 1;
    play.factionCardData.emplace();
    play.factionCardData->cardID = "3-1";
    play.factionCardData->cardOwner = "P2";
    record.matchActionsList.push_back(play);
    record.matchActionsList.emplace_back(1, 2, std::vector<std::string>{"a", "b"}, 4, 5, 9);
    record.LocalPlayerData->AddRoundScore(12);
    record.OpponentPlayerData->AddRoundScore(9);
    record.EndGame(95, GameResults::Victory, "P1");
    return record;
}

// One length byte, eight bytes of ID and thirteen bytes of fixed fields make 22. The row is the
// single byte 0x02 at offset 14. A longer ID shifts everything after it, so fields can only be
// read in order.
TEST(RecordBody, CardDataOfAMoveIsItsTwentyTwoBytes) {
    EXPECT_EQ(Written(MoveTo("03-4-007", 2)),
              Bytes({0x08, 0x30, 0x33, 0x2D, 0x34, 0x2D, 0x30, 0x30, 0x37, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x02, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    const std::string bytes1 = Written(MoveTo("03-4-007", 2));
    BinaryReader reader(bytes1);
    EXPECT_EQ(RecordCardData(reader), MoveTo("03-4-007", 2));
}

// Every field is set, so one left out by the writer or the reader shows. Texts carry a length
// byte, while the enums, flags and small numbers take one byte each: 4 + 2 + 2 + 1 + 2 + 5 = 16.
TEST(RecordBody, FactionCardDataFieldsInOrder) {
    RecordFactionCardData data;
    data.cardID = "2-7";
    data.cardOwner = "A";
    data.originalOwner = "B";
    data.face = Face::down;
    data.reModeList = "L";
    data.reRound = 3;
    data.lecRow = 5;
    data.insertFromOpponent = true;
    data.cardToGetRarity = Rarities::epic;
    data.getCardFromOppHand = true;
    EXPECT_EQ(Written(data), Bytes({0x03, '2', '-', '7', 0x01, 'A', 0x01, 'B', 0x01, 0x01, 'L', 0x03, 0x05,
                                    0x01, 0x02, 0x01}));
    const std::string bytes2 = Written(data);
    BinaryReader reader(bytes2);
    EXPECT_EQ(RecordFactionCardData(reader), data);
}

TEST(RecordBody, StepWithoutDataOrListsWritesMissingMarkers) {
    RecordMatchAction step;
    step.playerTurn = 2;
    step.action = RecordActionType::TurnEnd;
    step.round = 3;
    step.timeToWait = 300;  // kept as its low eight bits
    step.turnTime = 41;     // memory only
    // An absent card object is a single 0xFF, while a missing list is 0xFF 0xFF in place of its
    // count. The wait of 300 is 0x12C, of which only 0x2C is stored, so it reads back as 44.
    EXPECT_EQ(Written(step), Bytes({0x02, 0x01, 0xFF, 0xFF, 0x03, 0x2C, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A,
                                    0x01, ' ',  0x01, ' ',  0x00, 0x03, 0x00, 0x00, 0x00, 0x00}));
    const std::string bytes3 = Written(step);
    BinaryReader reader(bytes3);
    RecordMatchAction back(reader);
    EXPECT_EQ(back.timeToWait, 44);
    // The turn time is not in the bytes, so a step read back has 0 whatever it held before.
    EXPECT_EQ(back.turnTime, 0);
    EXPECT_FALSE(back.cardData);
    EXPECT_EQ(back.shuffleID, std::vector<std::string>{});  // a missing list reads back empty
    EXPECT_EQ(back.shuffleRow, std::vector<int>{});
    EXPECT_EQ(back.draws, (std::vector<int>{0, 0, 0}));
}

TEST(RecordBody, ShufflesPhasesAndDrawSteps) {
    // A second row of -1 makes a plain shuffle and a real row makes an even one. Both rows are
    // stored as single bytes read without a sign, so the -1 returns as 255 and a plain shuffle
    // doesn't read back equal.
    RecordMatchAction plain(2, 1, {"x", "y"}, 3, -1, 5);
    EXPECT_EQ(plain.action, RecordActionType::CommShuffle);
    RecordMatchAction even(2, 1, {"x"}, 3, 5, 5);
    EXPECT_EQ(even.action, RecordActionType::CommShuffleEven);
    const std::string bytes4 = Written(plain);
    BinaryReader reader(bytes4);
    RecordMatchAction back(reader);
    EXPECT_EQ(back.shuffleID, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(back.shuffleRow, (std::vector<int>{3, 255}));

    // The arguments 0, 1, 2 leave a 2 in the middle slot of draws, and the last one, 7, becomes
    // the wait.
    RecordMatchAction draw(4, 2, RecordActionType::UIUpdateDraw, 0, 1, 2, 7);
    EXPECT_EQ(draw.draws, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(draw.timeToWait, 7);
}

TEST(RecordBody, PlayerFieldsInOrderAndNoTurnEndMeansNoScores) {
    RecordPlayerData player("Ann", Factions::razorcorp, 9, 300, -2, 70000, {});
    player.SetPicker(true);
    // Numbers are stored low byte first: 300 is 2C 01, the rating -2 is FE FF, and 70000 takes
    // four bytes, 70 11 01 00.
    EXPECT_EQ(Written(player),
              Bytes({0x03, 'A',  'n',  'n',  0x01, 0x2C, 0x01, 0xFE, 0xFF, 0x70, 0x11, 0x01, 0x00, 0xFF,
                     0xFF, 0x00, 0x00, 0x09, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    // No round score was added, so the call leaves scorePerRound missing instead of making an
    // empty list. The difference is lost on the way through the bytes: the reader returns an empty
    // list and a total of 0.
    player.SetScorePerRoundArray();
    EXPECT_FALSE(player.scorePerRound);
    const std::string bytes5 = Written(player);
    BinaryReader reader(bytes5);
    RecordPlayerData back(reader);
    EXPECT_EQ(back.scorePerRound, std::vector<int>{});
    EXPECT_EQ(back.totalScore, 0);
    EXPECT_EQ(back.mmr, -2);
    EXPECT_EQ(back.experience, 70000);
    EXPECT_TRUE(back.isPicker);
}

TEST(RecordBody, MissingOpponentIsOneByteAndTheRestFollows) {
    RecordDataContainer record = ClosedRecord();
    record.OpponentPlayerData.reset();
    std::string body = WriteRecordBody(record);
    std::string local = Written(*record.LocalPlayerData);
    // Makes sure that the marker and the three bytes after it exist before they are indexed.
    ASSERT_GT(body.size(), local.size() + 3);
    // The opponent's whole block shrinks to one 0xFF, so every later offset moves. The match time
    // of 95 takes two bytes and the result one, with Victory stored as 0.
    EXPECT_EQ(body[local.size()], '\xFF');
    EXPECT_EQ(body.substr(local.size() + 1, 3), Bytes({95, 0, 0}));  // matchTime, endReason
    RecordDataContainer back = ReadRecordBody(body);
    EXPECT_FALSE(back.OpponentPlayerData);
    EXPECT_EQ(back.matchTime, 95);
    EXPECT_EQ(back.randomBoard, 2);
    EXPECT_EQ(back.matchActions->size(), 4u);
}

TEST(RecordBody, WholeRecordReadsBackEqual) {
    RecordDataContainer record = ClosedRecord();
    EXPECT_EQ(record.LocalPlayerData->totalScore, 12);
    EXPECT_TRUE(record.LocalPlayerData->winner);
    RecordDataContainer back = ReadRecordBody(WriteRecordBody(record));
    // The even shuffle's rows fit a byte, every list is present: nothing changes on the way.
    for (RecordMatchAction& step : *record.matchActions) {
        // The first three steps lack shuffle lists, which the reader returns as empty. Filling
        // them in here makes the comparison fair, and also makes the second writing
        // byte-identical.
        if (!step.shuffleID) step.shuffleID.emplace();
        if (!step.shuffleRow) step.shuffleRow.emplace();
    }
    EXPECT_EQ(back, record);
    EXPECT_EQ(WriteRecordBody(back), WriteRecordBody(record));
}

// The position of each statistic is part of the file format, so reordering this table would give
// old files other meanings. Positions 7 to 10 are fixed by name; for the other twelve the position
// equals the enum value.
TEST(RecordBody, StoredStatisticsOrder) {
    EXPECT_EQ(kStoredStatOrder[7], MatchStats::CommProtected);
    EXPECT_EQ(kStoredStatOrder[8], MatchStats::CommAllied);
    EXPECT_EQ(kStoredStatOrder[9], MatchStats::CommModded);
    EXPECT_EQ(kStoredStatOrder[10], MatchStats::CommRevived);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15})
        EXPECT_EQ(static_cast<int>(kStoredStatOrder[i]), i);
}

TEST(RecordBody, EndGameWithoutAKnownWinnerKeepsTheFlag) {
    test::LogCapture log;
    RecordDataContainer record(Player("P1"), Player("P2"), TypeOfMatch::ranked);
    record.EndGame(10, GameResults::Draw, "None");
    // A draw is a normal end: the test mode turns every error into a failure.
    EXPECT_TRUE(log.Has("Unknow Player Name", LogLevel::Warning));
    // The capture spans the whole test, so this must be checked before the call with "Somebody",
    // which logs the same text as an error.
    EXPECT_FALSE(log.Has("Unknow Player Name", LogLevel::Error));
    EXPECT_FALSE(record.LocalPlayerData->winner);
    record.EndGame(10, GameResults::Defeat, "Somebody");
    EXPECT_TRUE(log.Has("Unknow Player Name", LogLevel::Error));
    // The name is known this time, but with Defeat as the result neither winner flag is set.
    record.EndGame(10, GameResults::Defeat, "P2");
    EXPECT_FALSE(record.LocalPlayerData->winner);
    EXPECT_FALSE(record.OpponentPlayerData->winner);
}

TEST(RecordBody, LeadingTextIsCutOnACharacterBoundary) {
    std::string longName(126, 'a');
    longName += "\xC3\xA9\xC3\xA9";  // two two-byte letters: 130 bytes
    RecordFactionCardData message;
    message.cardID = longName;
    // The opening text may take at most 127 bytes, the largest length that fits a one-byte prefix.
    // Byte 127 would be the first half of a two-byte letter, so the cut falls back to 126 and the
    // text stays valid UTF-8.
    std::string bytes = Written(message);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 126);  // the letter cut at byte 127 goes whole
    BinaryReader reader(bytes);
    EXPECT_EQ(RecordFactionCardData(reader).cardID, std::string(126, 'a'));

    // A text that does not open a record keeps its length, with a two-byte length prefix.
    BinaryWriter writer;
    writer.Text(std::string(200, 'b'));
    // The prefix holds seven bits per byte, low part first, with the top bit meaning that more
    // follows. 200 is 128 + 72, so the bytes are 72 + 0x80 = 0xC8 and then 0x01.
    EXPECT_EQ(writer.bytes().substr(0, 2), Bytes({0xC8, 0x01}));
}

TEST(RecordBody, UnclosedRecordIsNotWritten) {
    RecordDataContainer open(Player("P1"), Player("P2"), TypeOfMatch::casual);
    // EndGame was never called, so writing throws instead of giving a body without its result and
    // steps.
    EXPECT_THROW(WriteRecordBody(open), RecordFormatError);
}

TEST(RecordBody, BadBodiesAreRefused) {
    const std::string body = WriteRecordBody(ClosedRecord());
    // Tries every shorter length, the empty body included, so each field's read has to check that
    // its bytes are there.
    for (size_t cut = 0; cut < body.size(); ++cut)
        EXPECT_THROW(ReadRecordBody(body.substr(0, cut)), RecordFormatError) << "cut at " << cut;
    // Bytes left over after the last step are refused as well, even a single zero.
    EXPECT_THROW(ReadRecordBody(body + '\0'), RecordFormatError);

    RecordDataContainer record = ClosedRecord();
    std::string local = Written(*record.LocalPlayerData), opponent = Written(*record.OpponentPlayerData);
    // The result follows both players and the two bytes of the match time.
    size_t endReason = local.size() + opponent.size() + 2;
    struct Case {
        const char* what;
        size_t at;
        int value;
    };
    // The name "P1" takes a length byte and two letters, offsets 0 to 2, so the local player's
    // faction is at offset 3. Both values lie outside their enums.
    for (Case c : {Case{"result 7", endReason, 7}, Case{"faction 4", 3, 4}}) {
        std::string bad = body;
        bad[c.at] = static_cast<char>(c.value);
        EXPECT_THROW(ReadRecordBody(bad), RecordFormatError) << c.what;
    }
    RecordDataContainer wrongKind = record;
    (*wrongKind.matchActions)[0].action = static_cast<RecordActionType>(39);
    // The writer stores the unknown action as it is; the refusal comes from the reader.
    EXPECT_THROW(ReadRecordBody(WriteRecordBody(wrongKind)), RecordFormatError);
    // A negative or a forged step count: the count is the body's last two bytes without steps.
    RecordDataContainer head = record;
    head.matchActions->clear();
    // The count of -1 is stored as FF FF, which elsewhere marks a missing list but is refused for
    // the steps. 0x7FFF claims 32767 steps with no bytes behind them.
    for (int count : {-1, 0x7FFF}) {
        std::string forged = WriteRecordBody(head);
        forged[forged.size() - 2] = static_cast<char>(count & 0xFF);
        forged[forged.size() - 1] = static_cast<char>((count >> 8) & 0xFF);
        EXPECT_THROW(ReadRecordBody(forged), RecordFormatError) << count;
    }
}

TEST(RecordJson, MembersByFieldNameInOrderWithoutTheMemoryOnlyOnes) {
    RecordDataContainer record = ClosedRecord();
    // The ordered type is needed here: the library's default object sorts its keys, which would
    // hide the order being tested.
    auto json = nlohmann::ordered_json::parse(record.ToJson());
    std::vector<std::string> names;
    for (auto& [key, value] : json.items()) names.push_back(key);
    EXPECT_EQ(names,
              (std::vector<std::string>{"LocalPlayerData", "OpponentPlayerData", "matchTime", "endReason",
                                        "communityDeck", "matchType", "randomBoard", "matchActions"}));
    EXPECT_FALSE(json["LocalPlayerData"].contains("scorePerRoundList"));
    EXPECT_EQ(json["LocalPlayerData"]["playerFactionName"], 2);
    EXPECT_FALSE(json["matchActions"][0].contains("turnTime"));
    EXPECT_EQ(json["matchActions"][1]["cardData"]["cardID"], "03-4-0071");

    // One step is written as a single compact line that opens with a newline, so steps put one
    // after another stay one per line.
    std::string step = (*record.matchActions)[0].ToJson();
    ASSERT_EQ(step[0], '\n');
    EXPECT_EQ(step.find('\n', 1), std::string::npos);
    EXPECT_EQ(step.find(": "), std::string::npos);
    EXPECT_EQ(step.find(", "), std::string::npos);
}

}  // namespace
}  // namespace kyx
