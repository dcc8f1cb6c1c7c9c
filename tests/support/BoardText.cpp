/*
 * Turns a match's board and faction cards into one line of text, and deals a board from a similar
 * short notation. Printing works outward from a card to its place to the whole board and only
 * reads; laying out splits the text into places and tokens and draws each card from the deck, so a
 * card must still be in it. ShortId and FullId are opposites for default catalogue ids. When
 * mirrored, row r stands for board row 6 - r and the two players swap places, so both clients'
 * boards can be compared as text.
 */
#include "tests/support/BoardText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/RoundEffectManager.h"
#include "tests/support/TestCards.h"

namespace kyx::test {

namespace {

const char* StatusName(StatusKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a new kind; until it is named here it prints as a question mark.
    switch (kind) {
        case StatusKind::Protected:
            return "Protected";
        case StatusKind::Frozen:
            return "Frozen";
        case StatusKind::ColorChange:
            return "ColorChange";
        case StatusKind::AlreadyDidLECEffect:
            return "AlreadyDidLEC";
        case StatusKind::ActiveDrawIcons:
            return "ActiveDraws";
        case StatusKind::ActiveSkin:
            return "ActiveSkin";
        case StatusKind::ChangeValue:
            return "ChangeValue";
        case StatusKind::AddToValue:
            return "AddToValue";
        case StatusKind::MultiplyValue:
            return "MultiplyValue";
    }
    return "?";
}

// "05-1-0031" prints as "3.1"; other ids as they are.
std::string ShortId(const std::string& id) {
    int n = 0, copy = 0;
    char rest = 0;
    // The id is 05-1- plus three digits and a copy digit: 05-1-0031 gives n 3 and copy 1. The
    // extra %c would raise the count to 3 on trailing text, and rebuilding the id rejects anything
    // the scan read loosely, such as a space or sign among the digits.
    if (id.size() == 9 && std::sscanf(id.c_str(), "05-1-%3d%1d%c", &n, &copy, &rest) == 2 &&
        CardId(n, copy) == id)
        return copy == 0 ? std::to_string(n) : std::to_string(n) + "." + std::to_string(copy);
    return id;
}

std::string FullId(const std::string& token) {
    int n = 0, copy = 0;
    char rest = 0;
    // 3 scans as one number and 3.1 as two; 3.12 also fills rest and is passed on unchanged. The
    // dash test is needed because a deck id such as 05-1-0031 would scan as the number 5.
    int got = std::sscanf(token.c_str(), "%d.%1d%c", &n, &copy, &rest);
    if (token.find('-') == std::string::npos && (got == 1 || got == 2)) return CardId(n, got == 2 ? copy : 0);
    return token;
}

std::string Card(const CommunityCard& card) {
    std::string out = ShortId(card.cardID) + "=" + std::to_string(card.properties.value) + " " +
                      std::string(CardColorName(card.properties.cardColor));
    if (!card.statusManager.statusList.empty()) {
        out += " [";
        for (size_t i = 0; i < card.statusManager.statusList.size(); ++i)
            out += (i ? "," : "") + std::string(StatusName(card.statusManager.statusList[i]->Kind()));
        out += "]";
    }
    return out;
}

std::string Place(const std::string& name, const std::vector<CommunityCard*>& cards) {
    std::string out = name + ":";
    for (const CommunityCard* c : cards) out += " " + Card(*c);
    return out;
}

std::string Trim(std::string s) {
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

std::string PrintBoard(const CardManager& board, bool mirrored) {
    std::string out;
    // r is the printed row: mirrored, printed row 0 takes its cards from board row 6, and row 3
    // stays itself.
    for (int r = 0; r < 7; ++r)
        out +=
            Place(std::to_string(r), board.cardsOnBoard[static_cast<size_t>(mirrored ? 6 - r : r)]) + " | ";
    out += Place("staging", board.plateauCards) + " | deck: " + std::to_string(board.deckCards.size()) +
           " | " + Place("afterlife", board.afterlifeCards) + " | score: ";
    int mine = board.Player1Score(), theirs = board.Player2Score();
    if (mirrored) std::swap(mine, theirs);
    return out + std::to_string(mine) + "-" + std::to_string(theirs);
}

namespace {

// The round-effect cards on the table, each with its face ("v" face down), in table order.
template <class Pair>
std::string TableText(const Pair& pair) {
    const RoundEffectManager* table = RoundEffectManager::instance;
    if (!table) return "";
    auto row = [](const std::vector<FactionCard*>& cards) {
        std::string out;
        for (const FactionCard* card : cards)
            out += (out.empty() ? "" : " ") + card->cardID + (card->facePlayed == Face::down ? "v" : "");
        return out;
    };
    return " | round effects: " + pair(row(table->roundEffects1), row(table->roundEffects2));
}

}  // namespace

std::string PrintFactions(const FactionManager& factions, bool mirrored) {
    auto ids = [](const std::vector<FactionCard*>& cards) {
        std::string out;
        for (const FactionCard* card : cards) out += (out.empty() ? "" : " ") + card->cardID;
        return out;
    };
    auto pair = [mirrored](const std::string& own, const std::string& other) {
        return mirrored ? other + " / " + own : own + " / " + other;
    };
    std::string text =
        "hands: " + pair(ids(factions.P1Hand), ids(factions.P2Hand)) + " | faction decks: " +
        pair(std::to_string(factions.P1FactionDeck.size()), std::to_string(factions.P2FactionDeck.size())) +
        " | discards: " + pair(ids(factions.p1Discard), ids(factions.p2Discard)) + TableText(pair);
    // The lasting-effect slots, once any is taken: the card, its owner and the card under it.
    if (std::none_of(factions.rowEffectsCards.begin(), factions.rowEffectsCards.end(),
                     [](auto* c) { return c; }))
        return text;
    text += " | slots:";
    for (int row : {1, 2, 4, 5}) {
        // The four slots belong to rows 1, 2, 4 and 5 in the board's own numbering. Mirrored,
        // printed row 1 is board row 5 and so slot 3.
        const int own = mirrored ? 6 - row : row;
        const size_t slot = own == 1 ? 0 : own == 2 ? 1 : own == 4 ? 2 : 3;
        const auto* card =
            factions.rowEffectsCards[slot] ? factions.rowEffectsCards[slot]->AsLastingEffect() : nullptr;
        text += " " + std::to_string(row) + "=";
        if (!card) {
            text += "-";
            continue;
        }
        text += card->cardID + "(" + card->currentOwner + ")";
        if (card->cardDrown) text += "<" + card->cardDrown->cardID;
    }
    return text;
}

void LayOutBoard(CardManager& board, const std::string& text, bool mirrored) {
    std::string layout = text;
    // Both separators become one, so a single getline splits the places; blank pieces from line
    // ends are skipped below.
    for (char& c : layout)
        if (c == '\n') c = '|';
    std::istringstream places(layout);
    std::string place;
    while (std::getline(places, place, '|')) {
        place = Trim(place);
        if (place.empty()) continue;
        size_t colon = place.find(':');
        if (colon == std::string::npos) {
            ADD_FAILURE() << "board text: no place in \"" << place << "\"";
            continue;
        }
        std::string name = Trim(place.substr(0, colon));
        std::istringstream tokens(place.substr(colon + 1));
        std::string token;
        while (tokens >> token) {
            bool freeze = false, protect = false;
            // Marks are cut off from the right until none is left: 5!f!p loses !p, then !f, and
            // leaves 5 with both flags set.
            for (size_t bang; (bang = token.rfind('!')) != std::string::npos; token.resize(bang)) {
                freeze = freeze || token.substr(bang) == "!f";
                protect = protect || token.substr(bang) == "!p";
            }
            std::string id = FullId(token);
            CommunityCard* card = nullptr;
            if (name == "staging") {
                card = board.DrawCommunity(true, 3, id, true);
            } else if (name == "afterlife") {
                // A card reaches the afterlife by being drawn with row 3 and then killed; a null
                // card is left for the check below, which reports it.
                card = board.DrawCommunity(false, 3, id, true);
                if (card) board.KillCard(card);
            } else {
                int row = std::atoi(name.c_str());
                // atoi turns a name that is no number into 0, so this check must come before row
                // is used, or an unknown place would be dealt to row 0. The break gives up this
                // place only.
                if (name.find_first_not_of("0123456") != std::string::npos || name.size() != 1) {
                    ADD_FAILURE() << "board text: unknown place \"" << name << "\"";
                    break;
                }
                card = board.DrawCommunity(false, mirrored ? 6 - row : row, id, true);
            }
            if (!card) {
                ADD_FAILURE() << "board text: the deck holds no " << id;
                continue;
            }
            // Frozen is added before Protected whatever order the marks had in the text, and
            // UpdateStatus runs once after both.
            if (freeze) card->statusManager.Add<FrozenStatus>(nullptr);
            if (protect) card->statusManager.Add<ProtectedStatus>(nullptr);
            if (freeze || protect) card->statusManager.UpdateStatus();
        }
    }
}

}  // namespace kyx::test
