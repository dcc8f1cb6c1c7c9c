/*
 * Fetches the player's records from the REST backend and writes them into the PlayerData hub. A
 * public load starts a sequence that sends its request, waits for the answer, parses it and
 * changes the hub, mostly through one of the static appliers. A failed or unreadable answer ends
 * the sequence before anything is applied; for statistics and decks the login is told as well. The
 * skin loads form a chain, since owned and equipped marks need the skin lists that the first
 * answer builds. A deck deletion ends in a reload of the decks.
 */
#include "src/account/PlayerDataLoads.h"

#include <algorithm>

#include "engine/core/Strings.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "src/account/BackendRequests.h"
#include "src/account/MainMenuLoader.h"
#include "src/account/PlayerData.h"
#include "src/services/JsonHelper.h"
#include "src/services/LoadingUI.h"

namespace kyx {

namespace {

// The comparison is exact, and whatever is not one of the three names falls to alphaguard:
// "razorcorp" gives razorcorp, while "Razorcorp" or an empty text gives alphaguard.
Factions DeckFaction(const std::string& text) {
    if (text == "razorcorp") return Factions::razorcorp;
    if (text == "dawnlight") return Factions::dawnlight;
    if (text == "shadowcell") return Factions::shadowcell;
    return Factions::alphaguard;
}

// Does nothing when there is no loading overlay, so LoadDecks can call it whoever started the
// load.
void CloseOverlay() {
    if (LoadingUI::instance) LoadingUI::instance->CloseLoadingUI();
}

}  // namespace

// hub_ is set on every call because the loads dereference it without a null check; a component
// added without this function has no hub yet.
PlayerDataLoads& PlayerDataLoads::Of(PlayerData& hub) {
    auto* loads = hub.gameObject().GetComponent<PlayerDataLoads>();
    if (!loads) loads = hub.gameObject().AddComponent<PlayerDataLoads>();
    loads->hub_ = &hub;
    return *loads;
}

// ---- Appliers

void PlayerDataLoads::AppendUnlockedCards(PlayerData& hub, const std::vector<KyxUnlockedCards>& records) {
    // Appends without clearing, so GetPlayerUnlockedCards empties the list beforehand. Pieces are
    // trimmed and blank ones dropped: "a1, b2,," adds "a1" and "b2".
    for (const KyxUnlockedCards& r : records)
        for (const std::string* list : {&r.actions, &r.neutrals, &r.epics, &r.legendaries})
            for (const std::string& piece : SplitText(*list, ','))
                if (std::string id(TrimText(piece)); !id.empty()) hub.unlockedCards.push_back(std::move(id));
}

// Replaces the whole list in the order of the records. Deck indexes held elsewhere, such as the
// one given to selectDeck, refer to this order and may point to another deck after a rebuild.
void PlayerDataLoads::RebuildDecks(PlayerData& hub, const std::vector<DatabaseDeck>& records) {
    hub.KyxDecks.clear();
    for (const DatabaseDeck& r : records) {
        KyxDeck deck;
        deck.ID = r.id;
        deck.factions = DeckFaction(r.faction);
        deck.deckName = r.deckname;
        // The four texts become one card list, legendaries first and neutrals last, so this order
        // decides which card stands first in the deck.
        for (const std::string* list : {&r.legendaries, &r.epics, &r.actions, &r.neutrals})
            for (std::string& piece : SplitText(*list, ',')) deck.factionCardsID.push_back(std::move(piece));
        hub.KyxDecks.push_back(std::move(deck));
    }
}

// The flag goes up after the counters are in place, so whoever sees it set finds the loaded
// statistics.
void PlayerDataLoads::CopyStats(PlayerData& hub, const KyxPlayerStats& record) {
    hub.stats = record.counters;
    hub.hasLoadedStats = true;
}

// Only raises the mark: a background that is already unlocked, such as a free one, stays so, and a
// number that the hub's list does not hold is ignored.
void PlayerDataLoads::MarkOwnedBackgrounds(PlayerData& hub, const std::vector<ProfileBackground>& owned) {
    for (const ProfileBackground& record : owned) {
        auto it = std::find_if(hub.profileBackgrounds.begin(), hub.profileBackgrounds.end(),
                               [&](const ProfileBackground& bg) { return bg.bg_number == record.bg_number; });
        if (it != hub.profileBackgrounds.end()) it->unlocked = true;
    }
}

void PlayerDataLoads::RebuildSkins(PlayerData& hub, const std::vector<CommunityCardSkinDatabase>& records) {
    // Every card gets an empty list, also one for which the server has no skin. The push below
    // dereferences card.skins and relies on this. Marks of an earlier load vanish here, so
    // MarkSkins has to run afterwards.
    for (CommunityCardValues& card : hub.communityCards) card.skins = std::vector<CommunityCardSkin>{};
    // A skin whose card_code matches no card is left out.
    for (const CommunityCardSkinDatabase& r : records)
        for (CommunityCardValues& card : hub.communityCards)
            if (card.cardID == r.card_code)
                card.skins->push_back({.cardName = r.name,
                                       .skinCode = r.skin_code,
                                       .cardLore = r.lore,
                                       .unlocked = r.skin_default == 1,
                                       .type = r.type});
}

void PlayerDataLoads::MarkSkins(PlayerData& hub, const std::vector<CommunityCardSkinDatabase>& records,
                                bool equipped) {
    // With equipped true, active_skin "x" sets selected on the skin "x"; with false, unlock_skin
    // "x" sets unlocked on it. Marks are only raised here, and cards whose skin list was never
    // built are passed over.
    for (const CommunityCardSkinDatabase& r : records) {
        const std::string& code = equipped ? r.active_skin : r.unlock_skin;
        for (CommunityCardValues& card : hub.communityCards)
            if (card.skins)
                for (CommunityCardSkin& skin : *card.skins)
                    if (skin.skinCode == code) (equipped ? skin.selected : skin.unlocked) = true;
    }
}

// ---- Loads

void PlayerDataLoads::CheckIfPendingPack() {
    StartSequence(LoadPendingPacks());
}

Sequence PlayerDataLoads::LoadPendingPacks() {
    auto request =
        WebRequest::Get(BackendRequests::Url("store/get_opened_carbon_packs/", hub().localPlayer.playerName));
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Pending packs")) co_return;
    auto packs = JsonHelper::getJsonArray<PendingPack>(request->text());
    if (!packs) co_return;
    // The packs are replaced as a whole, so after a failed or unreadable answer the hub still
    // holds the earlier ones.
    hub().pendingPacks = std::move(*packs);
    for (const PendingPack& pack : hub().pendingPacks) Debug::Log(pack.random_cards);
}

void PlayerDataLoads::GetPlayerUnlockedCards() {
    // Cleared before the request because the applier appends. The list is therefore empty while
    // the answer is awaited, and stays empty if it fails.
    hub().unlockedCards.clear();
    StartSequence(LoadUnlockedCards());
}

Sequence PlayerDataLoads::LoadUnlockedCards() {
    auto request = WebRequest::Get(BackendRequests::Url("unlocked_cards/", hub().localPlayer.playerName));
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Owned cards")) co_return;
    if (auto records = JsonHelper::getJsonArray<KyxUnlockedCards>(request->text()))
        AppendUnlockedCards(hub(), *records);
}

void PlayerDataLoads::GetProfileBackgrounds() {
    StartSequence(LoadBackgrounds());
}

// The two requests run one after the other, since the second answer only marks entries of the list
// that the first one puts into the hub.
Sequence PlayerDataLoads::LoadBackgrounds() {
    auto all = WebRequest::Get(BackendRequests::Url("bg/available_backgrounds"));
    co_await all->Send();
    if (BackendRequests::Failed(*all, "Profile backgrounds")) co_return;
    auto backgrounds = JsonHelper::getJsonArray<ProfileBackground>(all->text());
    if (!backgrounds) co_return;
    // Free backgrounds need no purchase record. They are unlocked before the list reaches the hub,
    // so they remain usable even if the second request fails.
    for (ProfileBackground& bg : *backgrounds)
        if (bg.price == 0) bg.unlocked = true;
    hub().profileBackgrounds = std::move(*backgrounds);

    auto owned =
        WebRequest::Get(BackendRequests::Url("bg/unlocked_backgrounds/", hub().localPlayer.playerName));
    co_await owned->Send();
    if (BackendRequests::Failed(*owned, "Owned backgrounds")) co_return;
    if (auto records = JsonHelper::getJsonArray<ProfileBackground>(owned->text()))
        MarkOwnedBackgrounds(hub(), *records);
}

void PlayerDataLoads::GetPlayerStats() {
    StartSequence(LoadStats());
}

Sequence PlayerDataLoads::LoadStats() {
    auto request = WebRequest::Get(BackendRequests::Url("match_stats/", hub().localPlayer.playerName));
    co_await request->Send();
    // A failed request and an unreadable answer both end as an empty record, so the one branch
    // below handles both.
    auto record = BackendRequests::Failed(*request, "Statistics")
                      ? std::nullopt
                      : JsonHelper::getSingleRecord<KyxPlayerStats>(request->text());
    if (!record) {
        MainMenuLoader::EndLoginOnFailure("loc_txt_serverconnection_statserror",
                                          BackendRequests::FaultOf(*request));
        co_return;
    }
    CopyStats(hub(), *record);
}

void PlayerDataLoads::GetCommunityCardSkins() {
    StartSequence(LoadSkins());
}

Sequence PlayerDataLoads::LoadSkins() {
    auto request = WebRequest::Get(BackendRequests::Url("skins"));
    co_await request->Send();
    if (BackendRequests::Failed(*request, "Community card skins", true)) co_return;
    auto records = JsonHelper::getJsonArray<CommunityCardSkinDatabase>(request->text());
    if (!records) co_return;
    RebuildSkins(hub(), *records);
    // Started only now that the lists exist; a rebuild after them would wipe their marks. The two
    // may finish in either order, because one sets unlocked and the other selected.
    StartSequence(LoadOwnedSkins(false));
    StartSequence(LoadOwnedSkins(true));
}

Sequence PlayerDataLoads::LoadOwnedSkins(bool selected) {
    const char* endpoint = selected ? "active_user_skins/" : "unlocked_user_skins/";
    auto request = WebRequest::Get(BackendRequests::Url(endpoint, hub().localPlayer.playerName));
    co_await request->Send();
    if (BackendRequests::Failed(*request, selected ? "Selected skins" : "Owned skins", true)) co_return;
    auto records = JsonHelper::getJsonArray<CommunityCardSkinDatabase>(request->text());
    if (!records) co_return;
    MarkSkins(hub(), *records, selected);
}

void PlayerDataLoads::GetPlayerDecks() {
    // The flag is raised and the old list emptied before the request, so no stale deck can be
    // picked meanwhile. LoadDecks lowers the flag again.
    hub().isGettingDecks = true;
    hub().KyxDecks.clear();
    StartSequence(LoadDecks());
}

Sequence PlayerDataLoads::LoadDecks() {
    auto request = WebRequest::Get(BackendRequests::Url("gamedecks/", hub().localPlayer.playerName));
    co_await request->Send();
    // The overlay and the flag are cleared before the answer is judged, so the failure path leaves
    // neither behind.
    CloseOverlay();
    hub().isGettingDecks = false;
    auto records = BackendRequests::Failed(*request, "Decks")
                       ? std::nullopt
                       : JsonHelper::getJsonArray<DatabaseDeck>(request->text());
    // KyxDecks is not touched on failure: after GetPlayerDecks it is still empty, after a deletion
    // it still holds the remaining decks.
    if (!records) {
        MainMenuLoader::EndLoginOnFailure("loc_txt_serverconnection_deckserror",
                                          BackendRequests::FaultOf(*request));
        co_return;
    }
    RebuildDecks(hub(), *records);
    hub().hasLoadedDecks = true;
}

void PlayerDataLoads::DeleteDeck(int deckID) {
    auto it = std::find_if(hub().KyxDecks.begin(), hub().KyxDecks.end(),
                           [&](const KyxDeck& d) { return d.ID == deckID; });
    // An id that is not in the list removes nothing here, but the request is sent all the same.
    if (it != hub().KyxDecks.end()) hub().KyxDecks.erase(it);
    StartSequence(Delete(deckID));
}

Sequence PlayerDataLoads::Delete(int deckID) {
    // Counted until the list has been read back, however the sequence ends.
    struct Under {
        // A reference, so the count changed is the component's own deletions_. With two deletions
        // under way it is 2, and DeletingDeck stays true until the later one has ended.
        int& count;
        explicit Under(int& c) : count(c) { ++count; }
        ~Under() { --count; }
    } under(deletions_);
    auto request = WebRequest::Delete(BackendRequests::Url("gamedeck/delete/", std::to_string(deckID)));
    co_await request->Send();
    // Deleted or not, the list is read back: after a refused deletion it shows the deck again.
    if (!BackendRequests::Failed(*request, "Deck deletion")) Debug::Log("DECK BORRADO");
    // LoadDecks lowers this flag but does not raise it. GetPlayerDecks is not used here because it
    // would empty the list during the reload.
    hub().isGettingDecks = true;
    // Awaited rather than started on its own, so that the counter above lives until the reload is
    // done.
    co_await LoadDecks();
}

}  // namespace kyx
