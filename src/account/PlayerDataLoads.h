#pragma once
// The player-data hub's REST loads: pending packs, owned cards, profile backgrounds, statistics,
// community card skins, decks and the deck deletion. Each starts its own sequence on this
// component (which lives on the hub's object) and reports only through the hub's fields and flags.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/account/AccountRecords.h"

namespace kyx {

class PlayerData;

class PlayerDataLoads : public Component {
  public:
    // The loads of a hub, added to its object on first use.
    static PlayerDataLoads& Of(PlayerData& hub);

    void CheckIfPendingPack();
    void GetPlayerUnlockedCards();
    void GetProfileBackgrounds();
    void GetPlayerStats();
    void GetCommunityCardSkins();
    void GetPlayerDecks();
    // The deck leaves the list at once; DELETE follows, then the decks are loaded again.
    void DeleteDeck(int deckID);
    // A deletion's request or the reload after it is under way.
    bool DeletingDeck() const { return deletions_ > 0; }

    // ---- How answers change the hub (also used by tests)
    static void AppendUnlockedCards(PlayerData& hub, const std::vector<KyxUnlockedCards>& records);
    static void RebuildDecks(PlayerData& hub, const std::vector<DatabaseDeck>& records);
    static void CopyStats(PlayerData& hub, const KyxPlayerStats& record);
    static void MarkOwnedBackgrounds(PlayerData& hub, const std::vector<ProfileBackground>& owned);
    // Every skin of the server's list into its card's list, a default skin owned.
    static void RebuildSkins(PlayerData& hub, const std::vector<CommunityCardSkinDatabase>& records);
    // Owned (or equipped) the skins of the player's list that the catalogue holds.
    static void MarkSkins(PlayerData& hub, const std::vector<CommunityCardSkinDatabase>& records,
                          bool equipped);

  private:
    PlayerData& hub() const { return *hub_; }
    Sequence LoadPendingPacks();
    Sequence LoadUnlockedCards();
    Sequence LoadBackgrounds();
    Sequence LoadStats();
    Sequence LoadSkins();
    Sequence LoadOwnedSkins(bool selected);
    Sequence LoadDecks();
    Sequence Delete(int deckID);

    PlayerData* hub_ = nullptr;
    int deletions_ = 0;
};

}  // namespace kyx
