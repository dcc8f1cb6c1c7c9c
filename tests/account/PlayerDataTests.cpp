/*
 * Drives the hub's account rules through its public methods and judges them by return values,
 * fields and exact log lines. Static rules such as the rank tiers and the experience curve are
 * called without a hub. Tests of start-up work, such as the automatic login and the catalogue
 * check, prepare their stores or data first and then run one engine frame. Where log lines are
 * counted, a LogCapture is created or cleared just before the calls in question. The
 * developmentBuild flag is static and outlives a test, so the tests that change it put it back.
 */
#include <filesystem>
#include <map>

#include "engine/core/CredentialStore.h"
#include "engine/core/KeyValueStore.h"
#include "src/account/LevelingSystem.h"
#include "src/account/LoginScreenController.h"
#include "src/lessons/TutorialData.h"
#include "src/services/content/AssetBundleManager.h"
#include "tests/account/AccountTestSupport.h"

namespace kyx::test {
namespace {

struct RankCase {
    int rating;
    const char* rank;
    const char* icon;
};

TEST(RankTiers, BoundsPickTheFirstTierReached) {
    // Each tier starts at its lowest rating, that rating included: 3600 is GrandMaster while 3599
    // is still Master. Bronze takes whatever lies below 2600, negative ratings too.
    const RankCase cases[] = {
        {3600, "GrandMaster", "RankIcons/7_grandmaster"},
        {3599, "Master", "RankIcons/6_master"},
        {3400, "Master", "RankIcons/6_master"},
        {3200, "Diamond", "RankIcons/5_diamond"},
        {3000, "Platinum", "RankIcons/4_platinum"},
        {2800, "Gold", "RankIcons/3_gold"},
        {2600, "Silver", "RankIcons/2_silver"},
        {2599, "Bronze", "RankIcons/1_bronze"},
        {-40, "Bronze", "RankIcons/1_bronze"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(PlayerData::GetRankString(c.rating), c.rank) << c.rating;
        EXPECT_EQ(PlayerData::MmrIconName(c.rating), c.icon) << c.rating;
    }
}

TEST(LevelCurve, ReferenceValuesAndBounds) {
    // Pairs of level and experience. Levels 0 and 100 are the ends of the valid range; one step
    // past either end, -1 or 101, gives 0.
    const std::pair<int, int> cases[] = {
        {0, 100},     {1, 300},     {19, 21000},  {20, 23150},    {39, 92500}, {40, 97750}, {59, 245000},
        {60, 255400}, {79, 529000}, {80, 547500}, {100, 1022500}, {-1, 0},     {101, 0}};
    for (auto [level, xp] : cases) EXPECT_EQ(LevelingSystem::GetExperienceToNextLevel(level), xp) << level;
    for (int level = 1; level <= 100; ++level)
        EXPECT_GT(LevelingSystem::GetExperienceToNextLevel(level),
                  LevelingSystem::GetExperienceToNextLevel(level - 1));
}

using FactionCardLookup = HubTest;

TEST_F(FactionCardLookup, CopiesBadPrefixesEmptyAndShortIdentifiers) {
    PlayerData& hub = MakeHub();
    LogCapture log;

    // The fourth group is a copy number: 03-4-007-03 must lead to the catalogue card 03-4-007,
    // whose own ID has no suffix.
    const FactionCardData* copy = hub.GetFactionCardFromID("03-4-007-03");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->cardID, "03-4-007");
    EXPECT_EQ(copy->className, "BlackMirror");
    EXPECT_TRUE(log.lines.empty());

    EXPECT_EQ(hub.GetFactionCardFromID(""), nullptr);
    EXPECT_TRUE(log.lines.empty()) << "an empty id is answered silently";

    // The form is right, but no faction has the number 05, so two lines are logged: an info line
    // for the prefix and the error for the missing card. The size check proves that nothing else
    // is written.
    EXPECT_EQ(hub.GetFactionCardFromID("05-1-001"), nullptr);
    EXPECT_TRUE(log.Has("ERROR: No es alphaguard ni razorcorp", LogLevel::Info));
    EXPECT_TRUE(log.Has("ERROR: Faction card not found! | ID: 05-1-001", LogLevel::Error));
    EXPECT_EQ(log.lines.size(), 2u);

    log.Clear();
    // An ID without dashes has an error of its own; 02-1 below has a dash, passes the format check
    // and fails only as a card not found.
    EXPECT_EQ(hub.GetFactionCardFromID("0211010"), nullptr);
    EXPECT_TRUE(log.Has("ERROR: Bad ID format! | ID: 0211010", LogLevel::Error));

    log.Clear();
    EXPECT_EQ(hub.GetFactionCardFromID("02-1"), nullptr);
    EXPECT_TRUE(log.Has("ERROR: Faction card not found! | ID: 02-1", LogLevel::Error));
}

TEST_F(HubTest, ExperienceRaisesOneLevelAtMostPerCall) {
    PlayerData& hub = MakeHub();
    hub.localPlayer.level = 0;
    hub.localPlayer.experience = 50;
    // 50 + 300 = 350 is enough for both thresholds, yet the level goes from 0 to 1 only.
    // Experience is a running total: the cost of the level is not taken off it.
    hub.UpdatePlayerCurrencyAndXP("experience", 300);  // passes 100 and 300
    EXPECT_EQ(hub.localPlayer.level, 1);
    EXPECT_EQ(hub.localPlayer.experience, 350);

    hub.UpdatePlayerCurrencyAndXP("common_currency", 25);
    hub.UpdatePlayerCurrencyAndXP("premium_currency", 25);
    EXPECT_EQ(hub.localPlayer.common_currency, 25);
    EXPECT_EQ(hub.localPlayer.premium_currency, 0);
}

TEST_F(HubTest, SecondHubDestroysItselfAndLeavesTheFirstAsItWas) {
    PlayerData& first = MakeHub();
    // Recognisable values in the fields, the deck list and the catalogue, so that a reset or
    // reload caused by the second hub would show below.
    first.tutorialNumber = 4;
    first.localPlayer.playerName = "ada";
    first.KyxDecks.push_back(KyxDeck{7, "mine", Factions::dawnlight, {"04-1-001"}});
    first.isHost = true;
    first.communityCards.front().value = 42;

    GameObject* copyObject = GameObject::Create("PlayerData");
    copyObject->AddComponent<PlayerData>();
    // The copy is already marked destroyed when AddComponent returns; the frame after it lets the
    // removal complete before the search by type.
    EXPECT_TRUE(copyObject->destroyed());
    engine.RunFrames(1);

    EXPECT_EQ(PlayerData::instance, &first);
    EXPECT_EQ(engine.FindObjectOfType<PlayerData>(), &first);
    EXPECT_EQ(first.tutorialNumber, 4);
    EXPECT_EQ(first.localPlayer.playerName, "ada");
    ASSERT_EQ(first.KyxDecks.size(), 1u);
    EXPECT_EQ(first.KyxDecks[0].deckName, "mine");
    EXPECT_TRUE(first.isHost);
    EXPECT_EQ(first.communityCards.front().value, 42);
}

// The deck chosen before a match is the selected one at the next start: the store keeps it for
// the next hub; a deck gone since (deleted, another account's) gives the first.
TEST_F(HubTest, TheChosenDeckIsSelectedAgainAtTheNextStartAndAGoneOneGivesTheFirst) {
    const std::vector<KyxDeck> decks = {KyxDeck{7, "first", Factions::dawnlight, {"04-1-001"}},
                                        KyxDeck{9, "second", Factions::dawnlight, {"04-1-002"}}};
    {
        PlayerData& before = MakeHub();
        before.KyxDecks = decks;
        before.selectDeck(1);
        // The first hub must be gone before the next MakeHub, because a second live hub destroys
        // itself. The frame lets the destruction take effect.
        GameObject::Destroy(hubObject);
        engine.RunFrames(1);
    }
    PlayerData& after = MakeHub();
    after.KyxDecks = decks;
    after.SelectRememberedDeck();
    EXPECT_EQ(after.selectedDeck.ID, 9);
    EXPECT_EQ(after.localPlayer.cards, decks[1].factionCardsID);

    // Removes deck 9 while it is still the remembered one, which leaves only the fallback to the
    // first deck, ID 7.
    after.KyxDecks.pop_back();
    after.SelectRememberedDeck();
    EXPECT_EQ(after.selectedDeck.ID, 7);
}

TEST(RecordMatch, FalseWithoutHubTrueOnlyForRecordMatches) {
    EXPECT_FALSE(PlayerData::OnRecordMatch());
    Engine engine;
    PlayerData::dataFolder = ShippedData();
    auto* hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    EXPECT_FALSE(PlayerData::OnRecordMatch());
    hub->currentMatch.type = TypeOfMatch::record;
    EXPECT_TRUE(PlayerData::OnRecordMatch());
}

// ---- automatic login at start-up

class FakeLoginScreen : public LoginScreenController {
  public:
    // Records the text by field name, and the two logins below only count, so the tests see what
    // the hub asked for without a real login taking place.
    void SetInputFieldText(std::string_view field, std::string_view text) override {
        fields[std::string(field)] = text;
    }
    void Login() override { ++logins; }
    void GuestLogin() override { ++guestLogins; }
    std::map<std::string, std::string> fields;
    int logins = 0;
    int guestLogins = 0;
};

class StartupLogin : public HubTest {
  protected:
    void SetUp() override {
        HubTest::SetUp();
        // The test's name is part of the folder, so that tests of this fixture do not share saved
        // credentials.
        folder = std::filesystem::temp_directory_path() /
                 ("kyx-login-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since a stale password would change which
        // login path is taken.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        credentials = std::make_shared<CredentialStore>(folder.string(), false);
        screen = GameObject::Create("LoginScreen")->AddComponent<FakeLoginScreen>();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void StartHub() {
        // The store has to be handed over before the first frame, because the automatic login
        // happens there and reads the password from it.
        MakeHub().SetCredentialStore(credentials);
        engine.RunFrames(1);
    }
    std::filesystem::path folder;
    std::shared_ptr<CredentialStore> credentials;
    FakeLoginScreen* screen = nullptr;
};

TEST_F(StartupLogin, NoSavedUserNameStartsAGuestLogin) {
    StartHub();
    EXPECT_EQ(screen->guestLogins, 1);
    EXPECT_EQ(screen->logins, 0);
    EXPECT_TRUE(screen->fields.empty());
}

TEST_F(StartupLogin, SavedUserNameAndPasswordLogIn) {
    // The user name lives in the engine's key-value store and the password in the credential
    // store; both are needed for a login.
    engine.store().SetString("Username", "ada");
    ASSERT_TRUE(credentials->Store("Password", "s3cret"));
    LogCapture log;
    StartHub();
    EXPECT_EQ(screen->fields["Username"], "ada");
    EXPECT_EQ(screen->fields["Password"], "s3cret");
    EXPECT_EQ(screen->logins, 1);
    EXPECT_EQ(screen->guestLogins, 0);
    EXPECT_EQ(log.CountContaining("s3cret"), 0u) << "the password is never logged";
}

TEST_F(StartupLogin, SavedUserNameAloneOnlyFillsTheField) {
    engine.store().SetString("Username", "ada");
    StartHub();
    EXPECT_EQ(screen->fields["Username"], "ada");
    EXPECT_EQ(screen->fields.count("Password"), 0u);
    // The sum is zero only when neither kind of login ran: a saved name also rules out the guest
    // login.
    EXPECT_EQ(screen->logins + screen->guestLogins, 0);
}

// ---- catalogue self-check at start-up

TEST_F(HubTest, StartupCheckReportsABrokenCatalogue) {
    PlayerData::dataFolder = Fixture("broken_catalogue");
    LogCapture log;
    MakeHub();
    engine.RunFrames(1);
    EXPECT_TRUE(log.Has("Checking a null faction card array.", LogLevel::Error));
    EXPECT_TRUE(log.Has("alphaguard has a code from another faction at position1 card: Stray Courier",
                        LogLevel::Error));
    EXPECT_TRUE(log.Has("alphaguardhas a duplicated code at position2 card: Twin A", LogLevel::Error));
    EXPECT_TRUE(log.Has("alphaguardhas a duplicated code at position3 card: Twin B", LogLevel::Error));
}

TEST(CatalogueCheck, SameObjectTwiceAndNullCards) {
    auto card = std::make_shared<FactionCardData>();
    card->cardID = "04-1-001";
    card->cardName = "Echo";
    card->faction = Factions::dawnlight;
    FactionArrays arrays;
    arrays[3] = std::make_shared<Faction>();
    // The same object at 0 and 1 gives two reports. Position 3 holds it again, but the null at 2
    // stops the check before it gets there.
    arrays[3]->cards = {card, card, nullptr, card};
    LogCapture log;
    PlayerData::CheckFactionCatalogue(arrays);
    EXPECT_TRUE(log.Has("dawnlight has a duplicated card at position0 card: Echo", LogLevel::Error));
    EXPECT_TRUE(log.Has("dawnlight has a duplicated card at position1 card: Echo", LogLevel::Error));
    EXPECT_TRUE(log.Has("Null card on position 2 of array dawnlight card array", LogLevel::Error));
    EXPECT_EQ(log.CountContaining("position3"), 0u) << "a null card ends the check of its array";
    // Only slot 3 of the four was filled, so the other three are reported as null arrays.
    EXPECT_EQ(log.CountContaining("Checking a null faction card array."), 3u);
}

// ---- lesson overrides

TEST_F(HubTest, DeckOverridesOnlyInALessonAndOnlyForPlayersOneAndTwo) {
    PlayerData& hub = MakeHub();
    auto* lessons = GameObject::Create("TutorialData")->AddComponent<TutorialData>();
    ASSERT_TRUE(lessons->LoadFromFile(ShippedData() + "/lessons.json", hub.communityCards));
    LogCapture log;

    hub.tutorialNumber = 0;
    // The same lesson number gives a deck below, so the null results come from the casual match
    // type alone. Player 7 causes no error line, so the match type is judged before the player
    // number.
    hub.currentMatch.type = TypeOfMatch::casual;
    EXPECT_EQ(hub.GetCommunityDeckOverride("Board"), nullptr);
    EXPECT_EQ(hub.GetFactionDeckOverride(7, "Board"), nullptr);
    EXPECT_TRUE(log.lines.empty());

    hub.currentMatch.type = TypeOfMatch::AI;
    const CommunityDeckOverride* deck = hub.GetCommunityDeckOverride("Board");
    ASSERT_NE(deck, nullptr);
    EXPECT_TRUE(log.Has("Board wants to know the community deck override", LogLevel::Info));
    ASSERT_GE(deck->communityDeck.size(), 3u);
    EXPECT_EQ(deck->communityDeck[2].cardID, "99-1-0030");

    // Players are numbered from 1, and 2 has the razorcorp deck in this lesson; 3 is refused with
    // an error instead of being mapped to a deck.
    const FactionDeckOverride* machine = hub.GetFactionDeckOverride(2, "FactionManager");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->faction, Factions::razorcorp);
    EXPECT_EQ(hub.GetFactionDeckOverride(3), nullptr);
    EXPECT_TRUE(log.Has("Player 3 does not exist, should be 1 or 2.", LogLevel::Error));

    // A number past the last lesson gives null rather than reading beyond the list.
    hub.tutorialNumber = 99;
    EXPECT_EQ(hub.GetCommunityDeckOverride(), nullptr);
}

// ---- platform, faction-play log, skins

TEST_F(HubTest, PlatformOverrideOnlyInDevelopmentBuilds) {
    PlayerData& hub = MakeHub();
    hub.forcePlatform = "android";
    // The flag is shared with the other tests, so its value is kept and put back at the end. A
    // failed EXPECT does not leave the function, so the last line is still reached.
    const bool built = PlayerData::developmentBuild;
    PlayerData::developmentBuild = false;
    EXPECT_EQ(PlayerData::Platform(), PlayerData::platformName);
    EXPECT_TRUE(PlayerData::PC());
    PlayerData::developmentBuild = true;
    EXPECT_TRUE(PlayerData::Mobile());
    PlayerData::developmentBuild = built;
}

TEST(DebugAccounts, NamesCompareInLowerCaseAndObjectsNeedADevelopmentBuild) {
    PlayerData::testServerUsers = {"QA_Runner"};
    PlayerData::testObjectsUsers = {"Designer"};
    const bool built = PlayerData::developmentBuild;
    PlayerData::developmentBuild = false;
    EXPECT_TRUE(PlayerData::IsTestServerAccount("qa_runner"));
    EXPECT_FALSE(PlayerData::IsTestServerAccount("designer"));
    EXPECT_FALSE(PlayerData::IsTestObjectAccount("designer"));
    PlayerData::developmentBuild = true;
    EXPECT_TRUE(PlayerData::IsTestObjectAccount("DESIGNER"));
    // A test-server account counts as a test-object account too, but not the other way round:
    // designer was refused as a test-server account above.
    EXPECT_TRUE(PlayerData::IsTestObjectAccount("qa_runner"));
    EXPECT_FALSE(PlayerData::IsTestObjectAccount("player"));
    PlayerData::developmentBuild = built;
    PlayerData::testServerUsers.clear();
    PlayerData::testObjectsUsers.clear();
}

TEST_F(HubTest, FactionPlayLogAppendsTheOpenEntry) {
    PlayerData& hub = MakeHub();
    // No entry has been opened yet, so this score adds nothing to the log.
    hub.SetFactionCardScore(10, 0);
    EXPECT_TRUE(hub.factionPlays.empty());
    hub.SetRoundFactionCard("01-1-012-01", 12, 5);
    hub.SetFactionCardScore(20, 4);
    hub.SetFactionCardScore(20, 4);  // the entry stays open: appended again
    ASSERT_EQ(hub.factionPlays.size(), 2u);
    // The copy suffix is cut off before the play is logged, 01-1-012-01 becoming 01-1-012, and the
    // faction is logged as veravudare, not under the catalogue's name alphaguard.
    EXPECT_EQ(hub.factionPlays[0].id, "01-1-012");
    EXPECT_EQ(hub.factionPlays[0].faction, "veravudare");
    EXPECT_EQ(hub.factionPlays[0].factionScore, 9);
}

TEST_F(HubTest, CommunitySpriteFromTheOwningCardsColourAndTheSkinName) {
    PlayerData& hub = MakeHub();
    GameObject::Create("Bundles")->AddComponent<AssetBundleManager>();
    CommunityCardValues* blue = hub.GetCommunityCardValuesFromID("00-0-001");
    ASSERT_NE(blue, nullptr);
    // The skin code is the card's ID plus a skin number, so 00-0-001-2 belongs to card 00-0-001.
    // The card's blue gives the LawEnforcer part and the skin name loses its spaces:
    // LawEnforcer_NightWatchIlsa.
    blue->skins->push_back({.cardName = "Night Watch Ilsa", .skinCode = "00-0-001-2"});
    EXPECT_EQ(hub.CommunitySpriteName("00-0-001-2"), "LawEnforcer_NightWatchIlsa");
    EXPECT_EQ(hub.GetCommunitySkin("00-0-001-2").cardName, "Night Watch Ilsa");
    // An unknown skin number, here 9, gives an empty name.
    EXPECT_TRUE(hub.CommunitySpriteName("00-0-001-9").empty());
}

}  // namespace
}  // namespace kyx::test
