/*
 * Pins down the slash-separated text form of moves without starting a match. Single-field readers,
 * row and list conversion, encoders and the decoder are each compared with literal values, so a
 * change made to both encoding and decoding still fails here. The last two tests walk WireType up
 * to Count, so a newly added type is covered without editing them.
 */
#include <gtest/gtest.h>

#include <set>

#include "src/actions/MoveEncoders.h"
#include "src/actions/MoveType.h"

using namespace MoveWire;

TEST(MoveWireTest, SplitKeepsEveryEmptyField) {
    std::vector<std::string_view> f;
    Split("a/b//c/", f);
    EXPECT_EQ(f, (std::vector<std::string_view>{"a", "b", "", "c", ""}));
    // The vector still holds five fields from the call above, so a size of one shows that Split
    // replaces old contents. Empty text gives one empty field, not zero fields.
    Split("", f);
    EXPECT_EQ(f.size(), 1u);
}

TEST(MoveWireTest, StrictValueReaders) {
    EXPECT_EQ(ParseInt("-3"), -3);
    EXPECT_EQ(ParseInt("12"), 12);
    // The reader must consume the whole text: blanks on either side, a plus sign and a fraction
    // are refused. The last entry has eleven digits and does not fit a 32-bit int, so overflow is
    // refused too, not wrapped.
    for (const char* bad : {"", " 1", "1 ", "+1", "1.5", "x", "99999999999"})
        EXPECT_FALSE(ParseInt(bad)) << bad;
    EXPECT_EQ(ParseBool("True"), true);
    EXPECT_EQ(ParseBool("False"), false);
    // Names are matched with their exact case, in the spelling the encoders write: True with a
    // capital, faction without one.
    EXPECT_FALSE(ParseBool("true"));
    EXPECT_EQ(ParseOrigin("roundEffect"), ActionOrigins::roundEffect);
    EXPECT_FALSE(ParseOrigin("Faction"));
    EXPECT_EQ(ParseMode("GameEnd2"), RoundEffectMode::GameEnd2);
    EXPECT_FALSE(ParseMode("TurnSt3"));
}

TEST(MoveWireTest, RowMirrorAndListNames) {
    // A row of the other player becomes 6 minus the row, so 1 gives 5 and the middle row 3 stays
    // 3. Row 7 has no mirror: it is kept when the flag allows it and gives -1 otherwise.
    EXPECT_EQ(MirrorRow(1, false), 5);
    EXPECT_EQ(MirrorRow(7, true), 7);
    EXPECT_EQ(MirrorRow(7, false), -1);
    EXPECT_EQ(MirrorRow(3, true), 3);
    struct Case {
        const char* name;
        bool fromOpponent;
        const char* local;
    } cases[] = {{"TurnSt1", true, "TurnSt2"},  {"TurnSt2", true, "TurnSt1"}, {"GameEnd", true, "GameEnd"},
                 {"TurnSt1", false, "TurnSt1"}, {"None", true, "None"},       {"", true, ""}};
    // Only the two turn-start names trade places, and only for a move from the opponent. Other
    // names, even an empty one, pass through unchanged.
    for (auto& c : cases) EXPECT_EQ(ConvertListName(c.name, c.fromOpponent), c.local) << c.name;
}

TEST(MoveWireTest, EncodersWriteTheFieldsInOrder) {
    struct Case {
        std::string got;
        const char* want;
    } cases[] = {
        {CommDraw("ana", 3, "null", ActionOrigins::gameManager, RoundEffectMode::None, 2, 1),
         "ana/CommDrawAction/3/null/gameManager/None//2/1"},
        {CardKill("ana", "0110270", ActionOrigins::faction, RoundEffectMode::None, KillMode::Azrael),
         "ana/CardKillAction/0110270/faction/None/3"},
        {CardShuffle("bo", ActionOrigins::roundEffect, 1, RoundEffectMode::TurnSt1, {}),
         "bo/CardShuffleAction/roundEffect/1/TurnSt1"},
        {CardShuffle("bo", ActionOrigins::faction, 2, RoundEffectMode::None, {"a0", "b1"}),
         "bo/CardShuffleAction/faction/2/None/a0/b1"},
        {LocalTimerOrderMove("ana", LocalTimerOrder::Sync, "1,2,3", ""),
         "ana/LocalTimerOrder/8/1,2,3/ /False"},
        {LocalTimerOrderMove("ana", LocalTimerOrder::StartTimer, "30", "02-1-004"),
         "ana/LocalTimerOrder/0/30/02-1-004/True"},
        {SyncRandomColorGenerators("ana", -4, true), "ana/SyncRandomColorGenerators/-4/True"},
        {AddRoundEffect("ana", "03-2-001", "ana", Face::down, "bo"),
         "ana/AddRoundEffectAction/03-2-001/ana/down/bo"},
        {EndTurn("Machine"), "Machine/EndTurnAction"},
        {ChangeColor("ana", "c0", "f", "ana", ActionOrigins::faction, CardColors::purple,
                     RoundEffectMode::None),
         "ana/ChangeColorAction/c0/f/ana/faction/7/None"},
        {EndParticleEffects("ana", "ana", 5), "ana/EndparticleEffects/ana/5"},
    };
    // Empty values differ by encoder. The draw string keeps an empty field between None and 2 so
    // later fields hold their positions, the timer order writes a single blank and False for an
    // empty card ID, and a shuffle without cards ends with no trailing slash.
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(MoveWireTest, DecodeChecksTypeAndFieldCount) {
    std::string why;
    auto ok = Decode("ana/CardKillAction/0110270/faction/None/3", &why);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->type, WireType::CardKillAction);
    EXPECT_EQ(ok->sender(), "ana");
    // Index 0 is the sender and index 1 the type, so the kill mode of this six-field string is at
    // 5.
    EXPECT_EQ((*ok)[5], "3");
    EXPECT_EQ((*ok)[9], "") << "reading past the end gives an empty field";

    EXPECT_FALSE(Decode("ana/CardKillAction/0110270/faction", &why));
    EXPECT_NE(why.find("too few fields"), std::string::npos);
    // The reason text is still filled from the failed call above, so Decode has to clear it for an
    // unknown type.
    EXPECT_FALSE(Decode("ana/NoSuchType/1", &why));
    EXPECT_TRUE(why.empty()) << "an unknown type is ignored, not an error";
    EXPECT_FALSE(Decode("/EndTurnAction", &why));
    EXPECT_FALSE(Decode("justone", &why));
    EXPECT_TRUE(Decode("ana/CommDrag/c0/1", &why)) << "the starting-card move may leave out its draw phase";
}

TEST(MoveWireTest, EveryTypeNameRoundTrips) {
    for (int i = 0; i < static_cast<int>(WireType::Count); ++i) {
        auto t = static_cast<WireType>(i);
        EXPECT_EQ(TypeFromName(TypeName(t)), t);
        // Two is the floor because a string needs at least a sender and a type, as in the end-turn
        // move.
        EXPECT_GE(MinimumFields(t), 2u);
    }
}

TEST(MoveWireTest, EveryTypeIsDeclaredOnce) {
    std::vector<int> records(static_cast<size_t>(WireType::Count));
    std::set<std::string_view> names;
    for (const MoveType& record : MoveTypes::Declared()) {
        // The type is used as an index on the next line, so an out-of-range one must end the test
        // before it is counted.
        ASSERT_LT(record.type, WireType::Count) << record.name;
        ++records[static_cast<size_t>(record.type)];
        EXPECT_TRUE(names.insert(record.name).second) << record.name << " is declared twice";
    }
    // Zero means a type nobody declared, and two means one declared twice, even under different
    // names, which the name set above cannot notice.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], 1) << "type " << i << " (" << TypeName(static_cast<WireType>(i)) << ")";
}
