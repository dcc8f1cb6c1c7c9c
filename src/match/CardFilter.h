#pragma once
// The named candidate filters every card script asks of the board ("the movable cards of the
// inner rows whose colour is blue"): a filter is built from the named conditions and gives the
// passing cards in row scan order (rows ascending, each row in its own order), which decides
// every tie.

#include <optional>
#include <vector>

#include "src/match/MatchTypes.h"

class CardManager;
class CommunityCard;

// The named row sets of the board.
namespace BoardRows {
inline const std::vector<int> all{0, 1, 2, 3, 4, 5, 6};
inline const std::vector<int> inner{1, 2, 3, 4, 5};
inline const std::vector<int> allies{0, 6};
inline const std::vector<int> loyalists{1, 5};
inline const std::vector<int> recruits{2, 4};
constexpr int neutral = 3;
constexpr int staging = 7;
}  // namespace BoardRows

enum class Compare { Less, LessOrEqual, Equal, GreaterOrEqual, Greater };
enum class BoardSide { Own, Opponent };

// The home row of a card: the row its starting position names on the stated side.
int HomeRow(const CommunityCard& card, BoardSide side);

class CardFilter {
  public:
    CardFilter& InRows(std::vector<int> rows);
    CardFilter& InnerRows() { return InRows(BoardRows::inner); }
    CardFilter& Unprotected();
    CardFilter& Unfrozen();
    CardFilter& Movable() { return Unprotected().Unfrozen(); }
    CardFilter& Colour(CardColors color);
    CardFilter& NotColour(CardColors color);
    CardFilter& StartingColour(CardColors color);
    CardFilter& Value(Compare sense, int bound);
    CardFilter& Changed();
    // The card's colour is no longer its starting colour.
    CardFilter& Recoloured();
    CardFilter& OfSex(Sex sex);
    CardFilter& FactionDrawer();
    CardFilter& InHomeRow(BoardSide side);
    CardFilter& Except(const CommunityCard* card);

    bool Passes(const CommunityCard& card, int row) const;
    // The passing cards of the board's rows 0 to 6, in row scan order.
    std::vector<CommunityCard*> From(const CardManager& board) const;
    // The passing cards of the running match's board; none without one.
    std::vector<CommunityCard*> OnBoard() const;

  private:
    std::vector<int> rows_ = BoardRows::all;
    bool unprotected_ = false, unfrozen_ = false, changed_ = false, recoloured_ = false,
         factionDrawer_ = false;
    std::optional<CardColors> colour_, notColour_, startingColour_;
    std::optional<std::pair<Compare, int>> value_;
    std::optional<Sex> sex_;
    std::optional<BoardSide> homeRow_;
    std::vector<const CommunityCard*> except_;
};
