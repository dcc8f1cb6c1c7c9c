#include "src/match/CardFilter.h"

#include <algorithm>

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"

int HomeRow(const CommunityCard& card, BoardSide side) {
    const int fromNeutral = static_cast<int>(card.properties.startingPosition);
    return side == BoardSide::Own ? BoardRows::neutral - fromNeutral : BoardRows::neutral + fromNeutral;
}

CardFilter& CardFilter::InRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows_ = std::move(rows);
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
    value_ = {sense, bound};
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

namespace {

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

bool CardFilter::Passes(const CommunityCard& card, int row) const {
    const CommunityCardValues& p = card.properties;
    const auto& status = card.statusManager;
    if (unprotected_ && status.allyProtected) return false;
    if (unfrozen_ && status.frozen) return false;
    if (colour_ && p.cardColor != *colour_) return false;
    if (notColour_ && p.cardColor == *notColour_) return false;
    if (startingColour_ && p.startingCardColor != *startingColour_) return false;
    if (value_ && !Holds(value_->first, p.value, value_->second)) return false;
    if (changed_ && p.value == p.startingValue) return false;
    if (recoloured_ && p.cardColor == p.startingCardColor) return false;
    if (sex_ && p.sex != *sex_) return false;
    if (factionDrawer_ && p.factionDraws <= 0) return false;
    if (homeRow_ && row != HomeRow(card, *homeRow_)) return false;
    return std::find(except_.begin(), except_.end(), &card) == except_.end();
}

std::vector<CommunityCard*> CardFilter::From(const CardManager& board) const {
    std::vector<CommunityCard*> cards;
    for (int row : rows_) {
        if (row < 0 || row > 6) continue;
        for (CommunityCard* card : board.cardsOnBoard[static_cast<size_t>(row)])
            if (card && Passes(*card, row) && std::find(cards.begin(), cards.end(), card) == cards.end())
                cards.push_back(card);
    }
    return cards;
}

std::vector<CommunityCard*> CardFilter::OnBoard() const {
    return CardManager::instance ? From(*CardManager::instance) : std::vector<CommunityCard*>{};
}
