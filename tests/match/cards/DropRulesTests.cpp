#include <gtest/gtest.h>

#include <vector>

#include "src/match/Card.h"
#include "src/match/CommunityCard.h"

namespace {

// The board boundaries of the match scene and the fixed copy on every card.
const std::vector<float> kBoard{-52.5f, -37.5f, -22.5f, -7.5f, 7.5f, 22.5f, 37.5f, 52.5f};
const std::vector<float> kCustom(Card::customXDivision.begin(), Card::customXDivision.end());

struct RowCase {
    const std::vector<float>* d;
    float x;
    int row;
};

TEST(DropRules, RowOfAnXPositionAgainstBothDivisions) {
    const RowCase cases[] = {
        {&kBoard, -60, -1},
        {&kBoard, -52.5f, -1},
        {&kBoard, -52.4f, 0},
        {&kBoard, -37.5f, 0},
        {&kBoard, -37.4f, 1},
        {&kBoard, 0, 3},
        {&kBoard, 7.5f, 3},
        {&kBoard, 30, 5},
        {&kBoard, 52.5f, 6},
        {&kBoard, 53, -1},
        // The card's own boundaries put the same x in other rows near the edges.
        {&kCustom, -45, 0},
        {&kCustom, -40, 1},
        {&kCustom, -30, 1},
        {&kCustom, -20, 2},
        {&kCustom, 9, 3},
        {&kCustom, 20, 4},
        {&kCustom, 40, 5},
        {&kCustom, 45, 6},
        {&kCustom, 50, 6},
        {&kCustom, 51, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropRules::RowAt(*c.d, c.x), c.row)
            << "x=" << c.x << (c.d == &kCustom ? " custom" : " board");
}

TEST(DropRules, StartingPositionsGoToTheirLocalRows) {
    EXPECT_EQ(DropRules::StartingRow(StartingPosition::recruits), 2);
    EXPECT_EQ(DropRules::StartingRow(StartingPosition::loyalists), 1);
    EXPECT_EQ(DropRules::StartingRow(StartingPosition::allies), 0);
    EXPECT_EQ(DropRules::StartingRow(static_cast<StartingPosition>(0)), -1);
}

struct PlainCase {
    int from, movements;
    bool oneCardOnly;
    int dropRow;  // the card is dropped on the centre of this row
    int target, spent;
};

TEST(DropRules, PlainMovesReachOnlyTheSpanOfTheirMovements) {
    const PlainCase cases[] = {
        // Two movements from row 4 reach rows 3 and 2; each spends the rows travelled.
        {4, 2, false, 3, 3, 1},
        {4, 2, false, 2, 2, 2},
        {4, 2, false, 1, -1, 0},
        {4, 2, false, 4, -1, 0},
        {4, 2, false, 5, -1, 0},
        // All in one drop: only the far row, always both movements.
        {4, 2, true, 2, 2, 2},
        {4, 2, true, 3, -1, 0},
        // Negative movements go towards row 6.
        {2, -2, false, 3, 3, -1},
        {2, -2, false, 4, 4, -2},
        {2, -2, false, 1, -1, 0},
        {2, -2, true, 4, 4, -2},
        {2, -2, true, 3, -1, 0},
        // More movements than rows: clamped at the edge.
        {1, 3, false, 0, 0, 1},
        {5, -4, false, 6, 6, -1},
        // From the plateau (7) towards row 0 the span ends at the last boundary; the other way needs one
        // beyond it.
        {7, 1, false, 6, 6, 1},
        {7, -1, false, 6, -1, 0},
        // No movements, no row.
        {3, 0, false, 2, -1, 0},
        {-1, 1, false, 2, -1, 0},
    };
    for (const auto& c : cases) {
        float x = (kBoard[c.dropRow] + kBoard[c.dropRow + 1]) / 2;
        auto drop = DropRules::Plain(kBoard, c.from, c.movements, c.oneCardOnly, x);
        EXPECT_EQ(drop.target, c.target) << "from " << c.from << " by " << c.movements
                                         << (c.oneCardOnly ? " one drop" : "") << " onto " << c.dropRow;
        if (c.target >= 0) {
            EXPECT_EQ(drop.spent, c.spent) << "from " << c.from << " onto " << c.dropRow;
        }
    }
}

TEST(DropRules, AmbivalentMovesReachExactlyOneRowEachWay) {
    auto target = [](int from, int m, int onto) {
        return DropRules::Ambivalent(kBoard, from, m, (kBoard[onto] + kBoard[onto + 1]) / 2).target;
    };
    EXPECT_EQ(target(2, 1, 1), 1);
    EXPECT_EQ(target(2, 1, 3), 3);
    EXPECT_EQ(target(2, 1, 2), -1);
    EXPECT_EQ(target(2, 1, 0), -1);
    EXPECT_EQ(target(2, 1, 4), -1);
    EXPECT_EQ(target(3, 2, 5), 5);
    EXPECT_EQ(DropRules::Ambivalent(kBoard, 3, 2, 33).spent, 2);
    // At the edge the far side does not exist: the card's own row is no move.
    EXPECT_EQ(target(6, 1, 6), -1);
    EXPECT_EQ(target(6, 1, 5), 5);
}

TEST(DropRules, MovesToGivenRowsTakeTheLastListedRowUnderX) {
    EXPECT_EQ(DropRules::ToGivenRows(kBoard, {1, 5}, 30), 5);
    EXPECT_EQ(DropRules::ToGivenRows(kBoard, {1, 5}, 0), -1);
    EXPECT_EQ(DropRules::ToGivenRows(kBoard, {9, -1}, 0), -1);
    // Strictly inside: a boundary belongs to neither row.
    EXPECT_EQ(DropRules::ToGivenRows(kBoard, {3, 4}, 7.5f), -1);
    // With the card's own boundaries the pointer at x = 45 is in row 6, not in row 5.
    EXPECT_EQ(DropRules::ToGivenRows(kCustom, {5, 6}, 45), 6);
    EXPECT_EQ(DropRules::ToGivenRows(kBoard, {5, 6}, 45), 6);
    EXPECT_EQ(DropRules::ToGivenRows(kCustom, {5, 6}, 36), 5);
    EXPECT_EQ(DropRules::ToGivenRows(kBoard, {5, 6}, 36), 5);
    EXPECT_EQ(DropRules::ToGivenRows(kCustom, {4, 5}, 24), 4);
    EXPECT_EQ(DropRules::ToGivenRows(kBoard, {4, 5}, 24), 5);
}

}  // namespace
