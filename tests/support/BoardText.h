#pragma once
// The community board as compact text, to set boards up and to print them.
//
//   "0: 16 | 1: 3.1 5!f | 3: 7 | staging: 9 | afterlife: 2"
//
// Places are the rows 0 to 6, "staging" (the plateau) and "afterlife", separated by '|' or new
// lines. A card is the number of a default catalogue card ("3", copy 0) or "3.1" (copy 1), or
// any deck id; "!f" freezes it, "!p" protects it. The printed form also gives each card's value,
// colour and statuses in order, the deck's count and the scores:
//
//   "0: 16=16 blue | 1: 3.1=3 brown 5=5 red [Frozen] | ... | deck: 20 | afterlife: | score: 16-0"
#include <string>

class CardManager;
class FactionManager;

namespace kyx::test {

// From the view of the board's own client; mirrored prints row r as row 6 - r and the scores
// swapped, so the other client's board prints as this one's.
std::string PrintBoard(const CardManager& board, bool mirrored = false);
// Deals the cards named from the deck into their places (rows in the board's own numbering, or
// mirrored). A card the deck does not hold fails the test.
void LayOutBoard(CardManager& board, const std::string& text, bool mirrored = false);
// The faction side both players know: each hand's cards in order, each faction deck's count and
// each discard, the board's own player first (the other player's first when mirrored):
//   "hands: 02-1-015 02-1-019 / 02-1-011 | faction decks: 17 / 17 | discards: 02-1-016 / "
std::string PrintFactions(const FactionManager& factions, bool mirrored = false);

}  // namespace kyx::test
