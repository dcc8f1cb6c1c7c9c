/*
 * Checks the small value types of a match without starting one: the per-match copy of a card's
 * values, its readable name, the clamping of a row, and the faction names sent over the wire.
 */
#include <gtest/gtest.h>

#include "src/match/Card.h"
#include "src/match/CommunityCardValues.h"
#include "src/match/MatchTypes.h"

TEST(CommunityCardValues, MatchCopyRebuildsMovesFromColourCountsAndHandsOutCopyNumbers) {
    CommunityCardValues source;
    source.cardID = "05-1-007";
    source.cardName = "Ada";
    source.value = 5;
    source.numberOfCopies = 3;
    source.currentNumberOfCopies = 9;  // a stale counter from an earlier match
    source.red = 2;
    source.purple = 1;
    source.movements = {7, 7, 7, 7, 7, 7, 7, 7};  // disagrees with the colour counts
    source.skins = std::vector<CommunityCardSkin>{{.cardName = "Default", .skinCode = "05-1-007-0"}};

    CommunityCardValues copy = CommunityCardValues::CopyOf(source);

    const std::array<int32_t, 8> expected{0, 0, 0, 0, 2, 0, 0, 1};
    EXPECT_EQ(copy.movements, expected);
    // CopyOf also corrects the source: both sides get their movements from the colour counts, with
    // red 2 at index 4 and purple 1 at index 7.
    EXPECT_EQ(source.movements, expected);
    EXPECT_EQ(copy.currentNumberOfCopies, 3);
    EXPECT_FALSE(copy.skins.has_value());
    EXPECT_EQ(copy.cardID, "05-1-007");

    // After the copy the two share nothing, so a change in the match leaves the source alone.
    copy.value = 99;
    copy.movements[0] = 4;
    EXPECT_EQ(source.value, 5);
    EXPECT_EQ(source.movements[0], 0);
}

TEST(CommunityCardValues, EasyIdentifierNamesColourAndValue) {
    CommunityCardValues v;
    v.cardName = "Ada";
    v.cardColor = CardColors::blue;
    v.value = 5;
    EXPECT_EQ(v.EasyIdentifier(), "Ada(blue 5)");
}

TEST(CardAndPosition, ClampsRowToBoard) {
    // Rows beyond either end are held at 7 or 0, the plateau being the highest.
    const std::pair<int, int> cases[] = {{9, 7}, {-2, 0}, {3, 3}, {7, 7}, {0, 0}};
    for (auto [given, held] : cases) EXPECT_EQ(CardAndPosition(nullptr, given).position, held) << given;
}

TEST(MatchTypes, FactionZeroTravelsUnderItsWireName) {
    EXPECT_EQ(FactionWireText(Factions::alphaguard), "veravudare");
    EXPECT_EQ(FactionWireText(Factions::razorcorp), "razorcorp");
    EXPECT_EQ(FactionWireText(Factions::shadowcell), "shadowcell");
    EXPECT_EQ(FactionWireText(Factions::dawnlight), "dawnlight");
}
