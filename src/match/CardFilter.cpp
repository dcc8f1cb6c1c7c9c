/*
 * Builds a query over community cards and runs it. The chained setters record one card source and
 * a set of optional conditions, and no card is looked at until a terminal operation is called. The
 * terminals hand a visitor to Scan, which walks the source in order, tests cards with Passes and
 * stops once the visitor returns false. The filter holds plain pointers to the board and the
 * cards, so both must outlive it.
 */
#include "src/match/CardFilter.h"

#include <algorithm>

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"

// Counts outward from the neutral row 3, down for the own side and up for the opponent: a starting
// position of 2 gives row 1 or row 5. The result is not clamped.
int HomeRow(const CommunityCard& card, BoardSide side) {
    const int fromNeutral = static_cast<int>(card.properties.startingPosition);
    return side == BoardSide::Own ? BoardRows::neutral - fromNeutral : BoardRows::neutral + fromNeutral;
}

namespace {

// Packs row numbers into a mask with bit r for row r, so {1, 5} gives 0x22. Numbers outside 0 to
// 6, the staging row 7 among them, are dropped, and a repeated row changes nothing.
uint8_t RowBits(const int* first, const int* last) {
    uint8_t bits = 0;
    for (const int* row = first; row != last; ++row)
        if (*row >= 0 && *row <= 6) bits = static_cast<uint8_t>(bits | (1u << *row));
    return bits;
}

// Reads as "value sense bound": Less with value 3 and bound 5 holds.
bool Holds(Compare sense, int value, int bound) {
    switch (sense) {
        case Compare::Less:
            return value < bound;
        case Compare::LessOrEqual:
            return value <= bound;
        case Compare::Equal:
            return value == bound;
        case Compare::GreaterOrEqual:
            return value >= bound;
        case Compare::Greater:
            return value > bound;
    }
    return false;
}

}  // namespace

CardFilter& CardFilter::InRows(std::initializer_list<int> rows) {
    // A source setter replaces the earlier source instead of adding to it, so the last such call
    // in a chain decides where the cards come from.
    source_ = Source::Rows;
    rows_ = RowBits(rows.begin(), rows.end());
    return *this;
}
CardFilter& CardFilter::InRows(const std::vector<int>& rows) {
    source_ = Source::Rows;
    // An empty vector makes both pointers equal, which leaves the mask 0 and the filter without a
    // row.
    rows_ = RowBits(rows.data(), rows.data() + rows.size());
    return *this;
}
CardFilter& CardFilter::InRowRange(int first, int last) {
    source_ = Source::Rows;
    rows_ = 0;
    // Clamping both ends keeps the shift inside the seven rows: a range of -2 to 1 sets rows 0 and
    // 1, mask 0x03.
    for (int row = std::max(first, 0); row <= std::min(last, 6); ++row)
        rows_ = static_cast<uint8_t>(rows_ | (1u << row));
    return *this;
}
CardFilter& CardFilter::InAfterlife() {
    source_ = Source::Afterlife;
    return *this;
}
CardFilter& CardFilter::Among(std::vector<CommunityCard*> cards) {
    source_ = Source::List;
    among_ = std::move(cards);
    return *this;
}
CardFilter& CardFilter::On(const CardManager& board) {
    // Keeps the address, not a copy, so the filter sees the board as it is when the terminal runs.
    board_ = &board;
    return *this;
}
CardFilter& CardFilter::Unprotected() {
    unprotected_ = true;
    return *this;
}
CardFilter& CardFilter::Unfrozen() {
    unfrozen_ = true;
    return *this;
}
CardFilter& CardFilter::Colour(CardColors color) {
    colour_ = color;
    return *this;
}
CardFilter& CardFilter::NotColour(CardColors color) {
    notColour_ = color;
    return *this;
}
CardFilter& CardFilter::StartingColour(CardColors color) {
    startingColour_ = color;
    return *this;
}
CardFilter& CardFilter::Value(Compare sense, int bound) {
    // The index stops at the last of the two places: the first call writes place 0, the second
    // place 1, and a third writes place 1 again while the count stays at 2.
    values_[std::min<size_t>(valueCount_, values_.size() - 1)] = {sense, bound};
    valueCount_ = static_cast<uint8_t>(std::min<size_t>(valueCount_ + 1u, values_.size()));
    return *this;
}
CardFilter& CardFilter::Changed() {
    changed_ = true;
    return *this;
}
CardFilter& CardFilter::Recoloured() {
    recoloured_ = true;
    return *this;
}
CardFilter& CardFilter::OfSex(Sex sex) {
    sex_ = sex;
    return *this;
}
CardFilter& CardFilter::FactionDrawer() {
    factionDrawer_ = true;
    return *this;
}
CardFilter& CardFilter::InHomeRow(BoardSide side) {
    homeRow_ = side;
    return *this;
}
CardFilter& CardFilter::Except(const CommunityCard* card) {
    except_.push_back(card);
    return *this;
}
CardFilter& CardFilter::Except(const std::vector<CommunityCard*>& cards) {
    // Adds to the cards already excluded, so several Except calls combine.
    except_.insert(except_.end(), cards.begin(), cards.end());
    return *this;
}

// Conditions are joined by "and", and one that was not set is skipped. A new condition needs its
// test here and its entry in Unconditional.
bool CardFilter::Passes(const CommunityCard& card, int row) const {
    const CommunityCardValues& p = card.properties;
    const auto& status = card.statusManager;
    if (unprotected_ && status.allyProtected) return false;
    if (unfrozen_ && status.frozen) return false;
    if (colour_ && p.cardColor != *colour_) return false;
    if (notColour_ && p.cardColor == *notColour_) return false;
    if (startingColour_ && p.startingCardColor != *startingColour_) return false;
    for (size_t i = 0; i < valueCount_; ++i)
        if (!Holds(values_[i].first, p.value, values_[i].second)) return false;
    if (changed_ && p.value == p.startingValue) return false;
    if (recoloured_ && p.cardColor == p.startingCardColor) return false;
    if (sex_ && p.sex != *sex_) return false;
    if (factionDrawer_ && p.factionDraws <= 0) return false;
    // Afterlife and listed cards come with row -1, so a home row between 0 and 6 rejects them.
    if (homeRow_ && row != HomeRow(card, *homeRow_)) return false;
    return except_.empty() || std::find(except_.begin(), except_.end(), &card) == except_.end();
}

const CardManager* CardFilter::Board() const {
    return board_ ? board_ : CardManager::instance;
}

// Scan skips Passes altogether when this returns true, so a condition missing from this list would
// be ignored whenever it is the sole one set.
bool CardFilter::Unconditional() const {
    return !unprotected_ && !unfrozen_ && !colour_ && !notColour_ && !startingColour_ && valueCount_ == 0 &&
           !changed_ && !recoloured_ && !sex_ && !factionDrawer_ && !homeRow_ && except_.empty();
}

template <class Visit>
void CardFilter::Scan(const CardManager* board, Visit&& visit) const {
    // A filter of places alone (a lasting effect's look at its own row) takes every card there.
    const bool all = Unconditional();
    // Walks one list and returns false when the visitor asked to stop, which lets the row loop
    // below end too. Null entries are skipped. The lists are walked in place, so a visitor must
    // not add or remove cards in them.
    auto each = [&](const std::vector<CommunityCard*>& cards, int row) {
        for (CommunityCard* card : cards)
            if (card && (all || Passes(*card, row)) && !visit(card)) return false;
        return true;
    };
    // A given list needs no board, so it is handled before the null test.
    if (source_ == Source::List) {
        each(among_, -1);
        return;
    }
    if (!board) return;
    if (source_ == Source::Afterlife) {
        each(board->afterlifeCards, -1);
        return;
    }
    for (int row = 0; row <= 6; ++row)
        if ((rows_ >> row) & 1u)
            if (!each(board->cardsOnBoard[static_cast<size_t>(row)], row)) return;
}

// An upper bound, as conditions are not applied. Its branches must follow those of Scan, or
// Collect would reserve the wrong amount of room.
size_t CardFilter::ScanSize(const CardManager* board) const {
    if (source_ == Source::List) return among_.size();
    if (!board) return 0;
    if (source_ == Source::Afterlife) return board->afterlifeCards.size();
    size_t n = 0;
    for (int row = 0; row <= 6; ++row)
        if ((rows_ >> row) & 1u) n += board->cardsOnBoard[static_cast<size_t>(row)].size();
    return n;
}

// Room for every card scanned is made at once: a list grown card by card paid for an allocation
// per doubling, which made a lasting effect's look at its own row cost twice a copy of it.
std::vector<CommunityCard*> CardFilter::Collect(const CardManager* board) const {
    std::vector<CommunityCard*> cards;
    cards.reserve(ScanSize(board));
    Scan(board, [&](CommunityCard* card) {
        cards.push_back(card);
        return true;
    });
    return cards;
}

// The board passed here is used even when On has named another one; a filter built with Among
// keeps to its own list.
std::vector<CommunityCard*> CardFilter::From(const CardManager& board) const {
    return Collect(&board);
}

std::vector<CommunityCard*> CardFilter::OnBoard() const {
    return Collect(Board());
}

size_t CardFilter::Count() const {
    size_t count = 0;
    Scan(Board(), [&](CommunityCard*) {
        ++count;
        return true;
    });
    return count;
}

CommunityCard* CardFilter::First() const {
    CommunityCard* first = nullptr;
    Scan(Board(), [&](CommunityCard* card) {
        first = card;
        // Returning false ends the scan, so cards after the first match are not tested.
        return false;
    });
    return first;
}

// A later card wins only when strictly better, so ties stay with the first.
CommunityCard* CardFilter::FirstBest(bool highest) const {
    CommunityCard* best = nullptr;
    Scan(Board(), [&](CommunityCard* card) {
        const int value = card->properties.value;
        if (!best || (highest ? value > best->properties.value : value < best->properties.value)) best = card;
        return true;
    });
    return best;
}

// Keeps the cards tied for the best value so far and starts afresh when a better one comes. For
// the highest of 3, 5, 5, 2: the 5 clears the 3, the second 5 joins it, and the 2 is passed over,
// leaving both fives in scan order.
std::vector<CommunityCard*> CardFilter::AllBest(bool highest) const {
    std::vector<CommunityCard*> best;
    Scan(Board(), [&](CommunityCard* card) {
        const int value = card->properties.value;
        if (!best.empty() && value != best.front()->properties.value) {
            if (highest ? value < best.front()->properties.value : value > best.front()->properties.value)
                return true;
            best.clear();
        }
        best.push_back(card);
        return true;
    });
    return best;
}

CommunityCard* CardFilter::FirstHighest() const {
    return FirstBest(true);
}
CommunityCard* CardFilter::FirstLowest() const {
    return FirstBest(false);
}
std::vector<CommunityCard*> CardFilter::AllHighest() const {
    return AllBest(true);
}
std::vector<CommunityCard*> CardFilter::AllLowest() const {
    return AllBest(false);
}
