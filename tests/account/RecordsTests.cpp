/*
 * Exercises how the account and community records are read from and written to JSON, and how a
 * deck's cards are counted for validity. Most tests parse a literal or fill a record, pass it
 * through nlohmann's conversions and compare what arrives. Backend answers go through
 * KyxAccount::CreateFromJSON or JsonHelper::getJsonArray, whose result is empty when the answer is
 * refused. The deck tests need MakeHub first, because rarities are looked up in the hub's
 * catalogue.
 */
#include <nlohmann/json.hpp>

#include "src/account/AccountRecords.h"
#include "src/services/CommunityRecords.h"
#include "src/services/JsonHelper.h"
#include "tests/account/AccountTestSupport.h"

namespace kyx::test {
namespace {

using nlohmann::json;

TEST(Records, PlayerRoundTripKeepsEveryFieldAndTheSyndicate) {
    KyxPlayer p;
    p.ID = 12;
    p.playerName = "ada";
    p.playerAvatar = 3;
    p.cards = {"01-1-001", "01-2-002"};
    p.first_deck = {"01-1-003"};
    p.communitySkins = {"", "00-0-001-2"};
    p.unlocked_decks = {"veravudare"};
    p.faction = "dawnlight";
    p.mmr = 2750;
    p.level = 9;
    p.experience = 5100;
    p.common_currency = 40;
    p.premium_currency = 2;
    p.packages = 1;
    p.room = "room-7";
    p.currentSyndicate = SyndicateInfo{.syn_id = 5, .syn_name = "Night Owls", .syn_tag = "OWL"};
    p.redrawCards = "0-4-2";
    p.hasLoaded = p.isReady = p.isAI = p.tutorial_completed = true;
    p.next_tutorial = 3;

    KyxPlayer back = json(p).get<KyxPlayer>();
    // Both sides are compared as JSON. A field added to KyxPlayer has to be set above to something
    // other than its default, or a reader that drops it would still compare equal.
    EXPECT_EQ(json(back), json(p));
    ASSERT_TRUE(back.currentSyndicate);
    EXPECT_EQ(back.currentSyndicate->syn_tag, "OWL");

    // A player without a syndicate has to come back with an empty optional, not with a
    // SyndicateInfo full of defaults.
    KyxPlayer none = json(KyxPlayer{}).get<KyxPlayer>();
    EXPECT_FALSE(none.currentSyndicate);
}

TEST(Records, DeckTravelsWithTheFactionsWireText) {
    KyxDeck deck{4, "Morning", Factions::alphaguard, {"01-1-001", "01-3-006"}};
    json j = deck;
    // The enumerator's name and its wire text differ, so one cannot be derived from the other.
    EXPECT_EQ(j["factions"], "veravudare");
    KyxDeck back = j.get<KyxDeck>();
    EXPECT_EQ(back.factions, Factions::alphaguard);
    EXPECT_EQ(back.factionCardsID, deck.factionCardsID);
    EXPECT_EQ(json::parse(R"({"factions":"dawnlight"})").get<KyxDeck>().factions, Factions::dawnlight);
}

TEST(Records, StatsReadTheBackendKeyForTheMisspeltCounter) {
    auto stats = json::parse(R"({"username":"ada","win_ranked_razorcorp":7,"tie_casual_shadowcell":2})")
                     .get<KyxPlayerStats>();
    EXPECT_EQ(stats.username, "ada");
    EXPECT_EQ(stats.counters.win_ranked_razorcrop, 7);
    EXPECT_EQ(stats.counters.tie_casual_shadowcell, 2);
    json back = stats.counters;
    // All 24 counters are written, although the answer above held just two of them.
    EXPECT_EQ(back.size(), 24u);
    EXPECT_EQ(back["win_ranked_razorcorp"], 7);
    EXPECT_EQ(back.get<Stats>().win_ranked_razorcrop, 7);
}

TEST(Records, AccountAnswersMapByNameAndNeverCarryThePassword) {
    auto account = KyxAccount::CreateFromJSON(
        R"({"id":9,"username":"ada","password":"leaked","mmr":2900,"first_deck":"01-1-001,01-1-002","banned":false})");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->id, 9);
    EXPECT_EQ(account->mmr, 2900);
    EXPECT_EQ(account->syndicate_id, 0) << "an absent field keeps its default";
    EXPECT_TRUE(account->password.empty());

    // Set by hand so that the check below covers writing: even a filled password stays out of the
    // JSON.
    account->password = "typed";
    json out = *account;
    EXPECT_FALSE(out.contains("password"));
    EXPECT_EQ(out.get<KyxAccount>().first_deck, "01-1-001,01-1-002");

    LogCapture log;
    // Two ways to fail: valid JSON with text where a number belongs, and JSON cut off inside a
    // string. nlohmann's parse errors quote the last token read, so logging such a message as it
    // is would reveal the password.
    EXPECT_FALSE(KyxAccount::CreateFromJSON("{\"mmr\": \"high\", \"password\": \"p4ss\"}"));
    EXPECT_FALSE(KyxAccount::CreateFromJSON("{\"password\": \"p4ss"));
    EXPECT_EQ(log.CountContaining("p4ss"), 0u);
    EXPECT_EQ(log.CountContaining("Account answer"), 2u);
}

TEST(Records, BackendListsMapThroughTheArrayHelper) {
    auto decks = JsonHelper::getJsonArray<DatabaseDeck>(
        R"([{"id":3,"username":"ada","deckname":"Dawn","faction":"veravudare","legendaries":"01-3-001,01-3-002"}])");
    ASSERT_TRUE(decks);
    ASSERT_EQ(decks->size(), 1u);
    EXPECT_EQ((*decks)[0].deckname, "Dawn");
    EXPECT_EQ((*decks)[0].epics, "");
    auto packs = JsonHelper::getJsonArray<PendingPack>(R"([{"id":1,"random_cards":"02-1-002,02-1-003"}])");
    ASSERT_TRUE(packs);
    EXPECT_EQ(json((*packs)[0]).get<PendingPack>().random_cards, "02-1-002,02-1-003");
}

// A number its field cannot hold refuses the whole answer (1e308 into an int would be undefined);
// whole numbers in range, also written as 3.0, are read.
TEST(Records, NumbersOutsideTheirFieldsRangeRefuseTheAnswer) {
    // The integer cases sit on both sides of the 32-bit limits: 2147483647 is read, one more is
    // refused. 18446744073709551615 would become -1 in a plain cast to int, and 2147483648.0 takes
    // the same limit through the floating-point form.
    struct Case {
        const char* answer;
        bool read;
    } cases[] = {
        {R"({"mmr": 2147483647})", true},   {R"({"mmr": -2147483648})", true},
        {R"({"mmr": 3.0})", true},          {R"({"mmr": 2147483648})", false},
        {R"({"mmr": -2147483649})", false}, {R"({"mmr": 18446744073709551615})", false},
        {R"({"mmr": 1e308})", false},       {R"({"mmr": -1e308})", false},
        {R"({"mmr": 1.5})", false},         {R"({"level": 2147483648.0})", false},
    };
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(KyxAccount::CreateFromJSON(c.answer).has_value(), c.read) << c.answer;
    EXPECT_FALSE(JsonHelper::getJsonArray<KyxPlayer>(R"([{"ID": 1e308}])"));
    EXPECT_FALSE(JsonHelper::getJsonArray<DatabaseDeck>(R"([{"id": 1.5}])"));
    // 4294967296 is 2 to the power of 32; cut to 32 bits it would pass as a harmless 0.
    EXPECT_FALSE(JsonHelper::getJsonArray<KyxPlayerStats>(R"([{"win_ranked_razorcorp": 4294967296}])"));
    EXPECT_FALSE(JsonHelper::getJsonArray<ProfileBackground>(R"([{"price": 1e308}])"));
}

// Deck validity counts rarities through the catalogue.
class DeckValidity : public HubTest {
  protected:
    // The third argument of each add call is the middle part of the card id, so Deck(2, 5, 5, 8)
    // holds 02-3-001 and 02-3-002, then five 02-2, five 02-4 and eight 02-1 cards.
    KyxDeck Deck(int legendary, int epic, int neutral, int action) {
        KyxDeck deck;
        auto add = [&](int count, int group) {
            for (int i = 1; i <= count; ++i) {
                char id[16];
                std::snprintf(id, sizeof id, "02-%d-%03d", group, i);
                deck.factionCardsID.push_back(id);
            }
        };
        add(legendary, 3), add(epic, 2), add(neutral, 4), add(action, 1);
        return deck;
    }
};

TEST_F(DeckValidity, TwoFiveFiveAndEightOrMoreActions) {
    MakeHub();
    EXPECT_TRUE(Deck(2, 5, 5, 8).CheckIfHasEnoughCards());
    EXPECT_TRUE(Deck(2, 5, 5, 20).CheckIfHasEnoughCards());
    EXPECT_FALSE(Deck(2, 5, 5, 7).CheckIfHasEnoughCards());
    // A sixth epic fails the deck, while surplus actions above do not.
    EXPECT_FALSE(Deck(2, 6, 5, 8).CheckIfHasEnoughCards());
    KyxDeck withStranger = Deck(2, 5, 5, 8);
    withStranger.factionCardsID.push_back("02-1-999");
    EXPECT_TRUE(withStranger.CheckIfHasEnoughCards()) << "unknown ids are not counted";
}

}  // namespace
}  // namespace kyx::test
