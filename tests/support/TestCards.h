#pragma once
// The community cards of the match tests: a sixteen-card catalogue, its ids, and the decks the
// tests deal from.
#include <cstdint>
#include <string>
#include <vector>

#include "src/match/CommunityCardValues.h"
#include "src/match/FactionCardData.h"

namespace kyx::test {

// Sixteen cards "05-1-001" to "05-1-016", values 1 to 16, colours in turn, two copies each; each
// moves one card of its own colour, every fourth grants a community draw, every fifth a faction
// draw.
std::vector<CommunityCardValues> DefaultCatalogue();
// The catalogue's cards worth 5 but cards 1 and 16, none moving others or granting draws: each
// turn puts one card on the side on turn, so eight rounds end level.
std::vector<CommunityCardValues> LevelCatalogue();
// The deck id of default card n (value n), copy c: "05-1-0160" is card 16, copy 0.
std::string CardId(int n, int copy = 0);
// The faction cards of the tests: each card class of the basic family (the no-effect cards and
// the data-driven movement cards) and one class without a script ("02-1-050").
std::vector<FactionCardData> TestFactionCards();
// Every catalogue card once per copy (copy digit appended), shuffled by seed.
std::vector<std::string> BuildCommunityDeck(const std::vector<CommunityCardValues>& catalogue, uint64_t seed);
// The host's leader card (16) and the guest's (1) on top, then every other card in order.
std::vector<std::string> HostLeadsDeck();
// The deck ids of top, then default cards 2 to 15 (copy 0) that top does not hold.
std::vector<std::string> DeckStartingWith(std::vector<std::string> top);

}  // namespace kyx::test
