#pragma once
// The named candidate filters every card script asks of the board ("the movable cards of the
// inner rows whose colour is blue"): a filter is built from the named conditions and ends in a
// terminal operation: the passing cards, their count, the first of them, or the best by value.
// Cards come in row scan order (rows ascending, each row in its own order), which decides every
// tie; a filter over the afterlife or over a given list keeps that list's order.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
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
// The rows with a lasting-effect slot, in slot order: the loyalists' and the recruits'.
constexpr std::array<int, 4> kSlotRows{1, 2, 4, 5};
inline const std::vector<int> slotted(kSlotRows.begin(), kSlotRows.end());
// The slot of a row, -1 for a row without one.
constexpr int SlotOf(int row) {
    for (size_t slot = 0; slot < kSlotRows.size(); ++slot)
        if (kSlotRows[slot] == row) return static_cast<int>(slot);
    return -1;
}
constexpr int neutral = 3;
constexpr int staging = 7;
}  // namespace BoardRows

enum class Compare { Less, LessOrEqual, Equal, GreaterOrEqual, Greater };
enum class BoardSide { Own, Opponent };

// The home row of a card: the row its starting position names on the stated side.
int HomeRow(const CommunityCard& card, BoardSide side);

class CardFilter {
  public:
    // Where the cards come from: the rows of the running match's board (all rows by default).
    CardFilter& InRows(std::initializer_list<int> rows);
    CardFilter& InRows(const std::vector<int>& rows);
    // Rows first to last; none when last is below first.
    CardFilter& InRowRange(int first, int last);
    CardFilter& InnerRows() { return InRows(BoardRows::inner); }
    // The afterlife instead of the rows, in its order.
    CardFilter& InAfterlife();
    // These cards instead of the board's, in the order given.
    CardFilter& Among(std::vector<CommunityCard*> cards);
    // Another board than the running match's.
    CardFilter& On(const CardManager& board);

    CardFilter& Unprotected();
    CardFilter& Unfrozen();
    CardFilter& Movable() { return Unprotected().Unfrozen(); }
    CardFilter& Colour(CardColors color);
    CardFilter& NotColour(CardColors color);
    CardFilter& StartingColour(CardColors color);
    // The value holds against bound; two calls make a range (a third replaces the second).
    CardFilter& Value(Compare sense, int bound);
    CardFilter& Changed();
    // The card's colour is no longer its starting colour.
    CardFilter& Recoloured();
    CardFilter& OfSex(Sex sex);
    CardFilter& FactionDrawer();
    CardFilter& InHomeRow(BoardSide side);
    CardFilter& Except(const CommunityCard* card);
    CardFilter& Except(const std::vector<CommunityCard*>& cards);

    // A card in a row (-1 for the afterlife or a given list) passes every condition.
    bool Passes(const CommunityCard& card, int row) const;

    // ---- Terminal operations; none of them sees anything without a board.
    // The passing cards of the board's rows 0 to 6 (or the source set), in scan order.
    std::vector<CommunityCard*> From(const CardManager& board) const;
    // The passing cards of the running match's board (or the board given by On).
    std::vector<CommunityCard*> OnBoard() const;
    size_t Count() const;
    bool Any() const { return First() != nullptr; }
    CommunityCard* First() const;
    // The card of the highest (lowest) value; of equal values the first in scan order wins;
    // none when no card passes.
    CommunityCard* FirstHighest() const;
    CommunityCard* FirstLowest() const;
    // Every card of the highest (lowest) value, in scan order; none when no card passes.
    std::vector<CommunityCard*> AllHighest() const;
    std::vector<CommunityCard*> AllLowest() const;

  private:
    enum class Source : uint8_t { Rows, Afterlife, List };
    // Calls visit(card) for each passing card in scan order until it returns false.
    template <class Visit>
    void Scan(const CardManager* board, Visit&& visit) const;
    const CardManager* Board() const;
    std::vector<CommunityCard*> Collect(const CardManager* board) const;
    // How many cards the scan looks at.
    size_t ScanSize(const CardManager* board) const;
    // No condition is set: every card of the source passes.
    bool Unconditional() const;
    CommunityCard* FirstBest(bool highest) const;
    std::vector<CommunityCard*> AllBest(bool highest) const;

    Source source_ = Source::Rows;
    uint8_t rows_ = 0x7f;  // bit r: row r
    const CardManager* board_ = nullptr;
    std::vector<CommunityCard*> among_;
    bool unprotected_ = false, unfrozen_ = false, changed_ = false, recoloured_ = false,
         factionDrawer_ = false;
    std::optional<CardColors> colour_, notColour_, startingColour_;
    std::array<std::pair<Compare, int>, 2> values_{};
    uint8_t valueCount_ = 0;
    std::optional<Sex> sex_;
    std::optional<BoardSide> homeRow_;
    std::vector<const CommunityCard*> except_;
};
