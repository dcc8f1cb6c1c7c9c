/*
 * Converts account, player, deck and counter records to and from JSON, and checks whether a deck
 * has the required mix of rarities. Records that map field by field get both directions from
 * KYX_JSON_RECORD, while the counters, the deck and the player have hand-written pairs. The JSON
 * library finds these functions through the record's namespace, so they have to stay in `kyx`.
 * Account text takes one more path: it is parsed, checked to be an object and then converted, and
 * a failure at any of these steps is logged and gives no account. A new field travels only once it
 * is added to its macro list, or to both functions of a hand-written pair.
 */
#include "src/account/AccountRecords.h"

#include <array>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "src/account/FactionCatalogue.h"
#include "src/account/PlayerData.h"

#include "src/services/JsonRecord.h"

namespace kyx {

using nlohmann::json;

// `password` is left out on purpose: an answer never sets it and a dump never shows it.
KYX_JSON_RECORD(KyxAccount, id, username, mail, name, start_date, mmr, level, experience, common_currency,
                premium_currency, packages, selected_avatar, basic_tutorial_completed,
                advanced_tutorial_completed, syndicate_id, first_deck, unlocked_decks, banned, banned_reason,
                tutorial_completed, next_tutorial, defined_username)
KYX_JSON_RECORD(factionPlay, id, cardName, faction, rarity, factionScore)
KYX_JSON_RECORD(KyxUnlockedCards, username, faction, last_update, legendaries, actions, epics, neutrals)
KYX_JSON_RECORD(PendingPack, id, random_cards)
KYX_JSON_RECORD(CommunityCardSkinDatabase, skin_code, card_code, skin_default, name, lore, type, active_skin,
                unlock_skin)
KYX_JSON_RECORD(DatabaseDeck, id, username, deckname, date, faction, legendaries, actions, neutrals, epics)

std::optional<KyxAccount> KyxAccount::CreateFromJSON(std::string_view text) {
    // The reason names only a size, a depth or a byte position: the text may hold account data.
    std::string refused;
    // Malformed text comes back as a discarded value with the reason in `refused`, so it has to be
    // tested before `j` is used as JSON.
    auto j = ParseOutsideJson(text, refused);
    if (j.is_discarded()) {
        Debug::LogError("Account answer could not be read: " + refused);
        return std::nullopt;
    }
    // Text such as `[]` or `3` is valid JSON and gets past the parse, so it is turned away here
    // with a message of its own.
    if (!j.is_object()) {
        Debug::LogError("Account answer is not a JSON object");
        return std::nullopt;
    }
    // The conversion builds a new account, so an exception on the way drops it whole and the
    // caller never receives a half-filled one.
    try {
        return j.get<KyxAccount>();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Account answer could not be read: ") + e.what());
        return std::nullopt;
    }
}

// ---- Stats: the counters in their declared order, under the backend's keys.

namespace {
using Counter = int Stats::*;
// Reading and writing both walk this table, so a counter's key is the same in both directions. The
// key text is what goes on the wire, not the member's name: "win_ranked_razorcorp" fills
// `win_ranked_razorcrop`. The size is fixed at 24: an extra row fails to compile, but a missing
// one leaves a null key and a null member pointer that both loops would use.
constexpr std::array<std::pair<const char*, Counter>, 24> kStatsKeys{{
    {"win_ranked_veravudare", &Stats::win_ranked_veravudare},
    {"lose_ranked_veravudare", &Stats::lose_ranked_veravudare},
    {"tie_ranked_veravudare", &Stats::tie_ranked_veravudare},
    {"win_ranked_razorcorp", &Stats::win_ranked_razorcrop},
    {"lose_ranked_razorcorp", &Stats::lose_ranked_razorcorp},
    {"tie_ranked_razorcorp", &Stats::tie_ranked_razorcorp},
    {"win_ranked_dawnlight", &Stats::win_ranked_dawnlight},
    {"lose_ranked_dawnlight", &Stats::lose_ranked_dawnlight},
    {"tie_ranked_dawnlight", &Stats::tie_ranked_dawnlight},
    {"win_ranked_shadowcell", &Stats::win_ranked_shadowcell},
    {"lose_ranked_shadowcell", &Stats::lose_ranked_shadowcell},
    {"tie_ranked_shadowcell", &Stats::tie_ranked_shadowcell},
    {"win_casual_veravudare", &Stats::win_casual_veravudare},
    {"lose_casual_veravudare", &Stats::lose_casual_veravudare},
    {"tie_casual_veravudare", &Stats::tie_casual_veravudare},
    {"win_casual_razorcorp", &Stats::win_casual_razorcorp},
    {"lose_casual_razorcorp", &Stats::lose_casual_razorcorp},
    {"tie_casual_razorcorp", &Stats::tie_casual_razorcorp},
    {"win_casual_dawnlight", &Stats::win_casual_dawnlight},
    {"lose_casual_dawnlight", &Stats::lose_casual_dawnlight},
    {"tie_casual_dawnlight", &Stats::tie_casual_dawnlight},
    {"win_casual_shadowcell", &Stats::win_casual_shadowcell},
    {"lose_casual_shadowcell", &Stats::lose_casual_shadowcell},
    {"tie_casual_shadowcell", &Stats::tie_casual_shadowcell},
}};

void ReadCounters(const json& j, Stats& stats) {
    // Every counter is assigned, with 0 as the fallback, so a reused `stats` keeps nothing from an
    // earlier answer.
    for (auto& [key, member] : kStatsKeys) stats.*member = CheckedValue(j, key, 0);
}
void WriteCounters(json& j, const Stats& stats) {
    // Adds to the object it is given and leaves other keys alone, which lets the caller put
    // "username" in first.
    for (auto& [key, member] : kStatsKeys) j[key] = stats.*member;
}
}  // namespace

void to_json(json& j, const Stats& record) {
    j = json::object();
    WriteCounters(j, record);
}
void from_json(const json& j, Stats& record) {
    ReadCounters(j, record);
}

void to_json(json& j, const KyxPlayerStats& record) {
    // The counters sit beside "username" in one flat object of 25 keys, not under a "counters"
    // key.
    j = json::object();
    j["username"] = record.username;
    WriteCounters(j, record.counters);
}
void from_json(const json& j, KyxPlayerStats& record) {
    record.username = CheckedValue(j, "username", std::string());
    ReadCounters(j, record.counters);
}

// ---- KyxDeck: the faction travels as its wire text.

void to_json(json& j, const KyxDeck& record) {
    j = json{{"ID", record.ID},
             {"deckName", record.deckName},
             {"factions", FactionWireText(record.factions)},
             {"factionCardsID", record.factionCardsID}};
}
void from_json(const json& j, KyxDeck& record) {
    record.ID = CheckedValue(j, "ID", 0);
    record.deckName = CheckedValue(j, "deckName", std::string());
    // Without the key, an empty text still goes through FactionFromWireText, so that function
    // decides the faction and not the field's initializer.
    record.factions = FactionFromWireText(CheckedValue(j, "factions", std::string()));
    record.factionCardsID = CheckedValue(j, "factionCardsID", std::vector<std::string>());
}

// ---- KyxPlayer: the syndicate is null when the player has none.

void to_json(json& j, const KyxPlayer& p) {
    // Both outcomes for the syndicate are wrapped in `json` because the two arms of the
    // conditional need a common type.
    j = json{{"ID", p.ID},
             {"playerName", p.playerName},
             {"playerAvatar", p.playerAvatar},
             {"cards", p.cards},
             {"first_deck", p.first_deck},
             {"communitySkins", p.communitySkins},
             {"unlocked_decks", p.unlocked_decks},
             {"faction", p.faction},
             {"mmr", p.mmr},
             {"level", p.level},
             {"experience", p.experience},
             {"common_currency", p.common_currency},
             {"premium_currency", p.premium_currency},
             {"packages", p.packages},
             {"room", p.room},
             {"currentSyndicate", p.currentSyndicate ? json(*p.currentSyndicate) : json(nullptr)},
             {"redrawCards", p.redrawCards},
             {"hasLoaded", p.hasLoaded},
             {"isReady", p.isReady},
             {"isAI", p.isAI},
             {"tutorial_completed", p.tutorial_completed},
             {"next_tutorial", p.next_tutorial}};
}

void from_json(const json& j, KyxPlayer& p) {
    // A default player supplies the fallbacks, so the initializers in the struct remain the one
    // place where scalar defaults are set.
    const KyxPlayer d{};
    using Texts = std::vector<std::string>;
    p.ID = CheckedValue(j, "ID", d.ID);
    p.playerName = CheckedValue(j, "playerName", d.playerName);
    p.playerAvatar = CheckedValue(j, "playerAvatar", d.playerAvatar);
    p.cards = CheckedValue(j, "cards", Texts());
    p.first_deck = CheckedValue(j, "first_deck", Texts());
    p.communitySkins = CheckedValue(j, "communitySkins", Texts());
    p.unlocked_decks = CheckedValue(j, "unlocked_decks", Texts());
    p.faction = CheckedValue(j, "faction", d.faction);
    p.mmr = CheckedValue(j, "mmr", d.mmr);
    p.level = CheckedValue(j, "level", d.level);
    p.experience = CheckedValue(j, "experience", d.experience);
    p.common_currency = CheckedValue(j, "common_currency", d.common_currency);
    p.premium_currency = CheckedValue(j, "premium_currency", d.premium_currency);
    p.packages = CheckedValue(j, "packages", d.packages);
    p.room = CheckedValue(j, "room", d.room);
    // Clearing first makes an absent key and an explicit null end the same way, with no syndicate,
    // even when `p` held one before.
    p.currentSyndicate.reset();
    if (auto it = j.find("currentSyndicate"); it != j.end() && !it->is_null())
        p.currentSyndicate = it->get<SyndicateInfo>();
    p.redrawCards = CheckedValue(j, "redrawCards", d.redrawCards);
    p.hasLoaded = CheckedValue(j, "hasLoaded", d.hasLoaded);
    p.isReady = CheckedValue(j, "isReady", d.isReady);
    p.isAI = CheckedValue(j, "isAI", d.isAI);
    p.tutorial_completed = CheckedValue(j, "tutorial_completed", d.tutorial_completed);
    p.next_tutorial = CheckedValue(j, "next_tutorial", d.next_tutorial);
}

// ---- Rules

factionPlay::factionPlay(const FactionCardData& card)
    : id(card.cardID.substr(0, 8)),
      cardName(card.cardName),
      faction(FactionWireText(card.faction)),
      rarity(RarityName(card.rarity)) {}

bool KyxDeck::CheckIfHasEnoughCards() const {
    // One slot per rarity, indexed by the enum's value, so the rarities have to stay within 0 to
    // 3.
    std::array<int, 4> byRarity{};
    for (auto& id : factionCardsID) {
        // While there is no PlayerData, every lookup gives null, all counts stay 0 and the deck is
        // reported as incomplete.
        const FactionCardData* card =
            PlayerData::instance ? PlayerData::instance->GetFactionCardFromID(id) : nullptr;
        // Counts list entries, not distinct cards: an id listed twice adds two.
        if (card) ++byRarity[static_cast<int>(card->rarity)];
    }
    // Only the action count is open-ended. 2 legendary, 5 epic, 5 neutral and 8 action cards pass
    // with 20 counted; a ninth action card still passes, but a third legendary fails.
    return byRarity[static_cast<int>(Rarities::legendary)] == 2 &&
           byRarity[static_cast<int>(Rarities::epic)] == 5 &&
           byRarity[static_cast<int>(Rarities::neutral)] == 5 &&
           byRarity[static_cast<int>(Rarities::action)] > 7;
}

}  // namespace kyx
