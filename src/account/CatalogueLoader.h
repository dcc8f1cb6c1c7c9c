#pragma once
// Reads the game catalogue from the JSON files of assets/data/ (formats in docs/data-formats.md).
// A malformed file is refused whole; a bad entry is refused alone. Every refusal is logged with the
// file, the entry and the reason, and kept in `errors`.
#include <string>
#include <string_view>
#include <vector>

#include "src/account/FactionCatalogue.h"
#include "src/match/CommunityCardValues.h"

namespace kyx {

struct GameCatalogue {
    FactionArrays factions;
    std::vector<CommunityCardValues> communityCards;
    std::vector<std::string> machineDeck;  // the computer's faction deck outside the lessons
};

class CatalogueLoader {
  public:
    static constexpr const char* factionCardsFile = "faction_cards.json";
    static constexpr const char* communityCardsFile = "community_cards.json";
    static constexpr const char* machineDeckFile = "machine_deck.json";
    static constexpr const char* lessonsFile = "lessons.json";
    static constexpr int maxCopiesPerMatch = 10;  // a match copy number is one decimal digit

    std::vector<std::string> errors;

    // Loads all three catalogue files of a folder.
    GameCatalogue LoadFolder(const std::string& folder);

    bool ReadFactionCards(std::string_view text, const std::string& source, FactionArrays& out);
    bool ReadCommunityCards(std::string_view text, const std::string& source,
                            std::vector<CommunityCardValues>& out);
    // Ids the faction catalogue does not know are refused.
    bool ReadMachineDeck(std::string_view text, const std::string& source, const FactionArrays& factions,
                         std::vector<std::string>& out);

  private:
    void Refuse(const std::string& source, const std::string& what);
};

}  // namespace kyx
