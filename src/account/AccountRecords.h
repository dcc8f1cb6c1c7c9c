#pragma once
// The plain records that carry an account and a player: the login answer, the player of a match,
// a saved deck, the win/lose/tie counters, the faction-play log entry and the backend's answers to
// the player-data loads. JSON keys are the field names; absent keys keep the defaults.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "src/match/FactionCardData.h"
#include "src/services/CommunityRecords.h"
#include "src/match/MatchTypes.h"

namespace kyx {

// The account of the login answers and the carrier of the login and registration form values.
// The password is a form value only: it is neither read from nor written to JSON.
struct KyxAccount {
    int id = 0;
    std::string username;
    std::string mail;
    std::string password;
    std::string name;
    std::string start_date;
    int mmr = 0;
    int level = 0;
    int experience = 0;
    int common_currency = 0;
    int premium_currency = 0;
    int packages = 0;
    int selected_avatar = 0;
    int basic_tutorial_completed = 0;
    int advanced_tutorial_completed = 0;
    int syndicate_id = 0;
    std::string first_deck;      // ids separated by ","
    std::string unlocked_decks;  // separated by ","; may be empty
    bool banned = false;
    std::string banned_reason;
    int tutorial_completed = 0;
    int next_tutorial = 0;
    int defined_username = 0;

    // The record of a JSON object text; none (logged) for malformed text.
    static std::optional<KyxAccount> CreateFromJSON(std::string_view text);
};

// One player: the logged-in one or the opponent.
struct KyxPlayer {
    int ID = 0;
    std::string playerName;
    int playerAvatar = 0;
    std::vector<std::string> cards;
    std::vector<std::string> first_deck;
    std::vector<std::string> communitySkins;  // per catalogue community card; "" = none selected
    std::vector<std::string> unlocked_decks;
    std::string faction;
    int mmr = 0;
    int level = 0;
    int experience = 0;
    int common_currency = 0;
    int premium_currency = 0;
    int packages = 0;
    std::string room;
    std::optional<SyndicateInfo> currentSyndicate;
    std::string redrawCards;
    bool hasLoaded = false;
    bool isReady = false;
    bool isAI = false;
    bool tutorial_completed = false;
    int next_tutorial = 0;
};

// A saved faction deck.
struct KyxDeck {
    int ID = 0;
    std::string deckName;
    Factions factions = Factions::alphaguard;
    std::vector<std::string> factionCardsID;

    // Exactly 2 legendary, 5 epic and 5 neutral cards and at least 8 action cards; ids that the
    // catalogue does not know are not counted.
    bool CheckIfHasEnoughCards() const;
};

// The local player's 24 win/lose/tie counters: result, match kind and faction joined by "_".
struct Stats {
    int win_ranked_veravudare = 0, lose_ranked_veravudare = 0, tie_ranked_veravudare = 0;
    int win_ranked_razorcrop = 0, lose_ranked_razorcorp = 0, tie_ranked_razorcorp = 0;
    int win_ranked_dawnlight = 0, lose_ranked_dawnlight = 0, tie_ranked_dawnlight = 0;
    int win_ranked_shadowcell = 0, lose_ranked_shadowcell = 0, tie_ranked_shadowcell = 0;
    int win_casual_veravudare = 0, lose_casual_veravudare = 0, tie_casual_veravudare = 0;
    int win_casual_razorcorp = 0, lose_casual_razorcorp = 0, tie_casual_razorcorp = 0;
    int win_casual_dawnlight = 0, lose_casual_dawnlight = 0, tie_casual_dawnlight = 0;
    int win_casual_shadowcell = 0, lose_casual_shadowcell = 0, tie_casual_shadowcell = 0;
};

// One entry of the faction-play log.
struct factionPlay {
    std::string id;  // the first eight characters of the card's identifier
    std::string cardName;
    std::string faction;   // wire text ("veravudare", ...)
    std::string rarity;    // "action", "neutral", "epic", "legendary"
    int factionScore = 0;  // change of the score difference the card caused

    factionPlay() = default;
    explicit factionPlay(const FactionCardData& card);
};

// Backend answers of the player-data loads.
struct KyxUnlockedCards {
    std::string username, faction, last_update, legendaries, actions, epics, neutrals;
};

struct PendingPack {
    int id = 0;
    std::string random_cards;
};

// Same 24 counters as Stats, under the backend's keys (win_ranked_razorcorp).
struct KyxPlayerStats {
    std::string username;
    Stats counters;
};

struct CommunityCardSkinDatabase {
    std::string skin_code;
    std::string card_code;
    int skin_default = 0;
    std::string name, lore, type, active_skin, unlock_skin;
};

struct DatabaseDeck {
    int id = 0;
    std::string username, deckname, date, faction, legendaries, actions, neutrals, epics;
};

void to_json(nlohmann::json& j, const KyxAccount& record);
void from_json(const nlohmann::json& j, KyxAccount& record);
void to_json(nlohmann::json& j, const KyxPlayer& record);
void from_json(const nlohmann::json& j, KyxPlayer& record);
void to_json(nlohmann::json& j, const KyxDeck& record);
void from_json(const nlohmann::json& j, KyxDeck& record);
void to_json(nlohmann::json& j, const Stats& record);
void from_json(const nlohmann::json& j, Stats& record);
void to_json(nlohmann::json& j, const factionPlay& record);
void from_json(const nlohmann::json& j, factionPlay& record);
void to_json(nlohmann::json& j, const KyxUnlockedCards& record);
void from_json(const nlohmann::json& j, KyxUnlockedCards& record);
void to_json(nlohmann::json& j, const PendingPack& record);
void from_json(const nlohmann::json& j, PendingPack& record);
void to_json(nlohmann::json& j, const KyxPlayerStats& record);
void from_json(const nlohmann::json& j, KyxPlayerStats& record);
void to_json(nlohmann::json& j, const CommunityCardSkinDatabase& record);
void from_json(const nlohmann::json& j, CommunityCardSkinDatabase& record);
void to_json(nlohmann::json& j, const DatabaseDeck& record);
void from_json(const nlohmann::json& j, DatabaseDeck& record);

}  // namespace kyx
