/*
 * Checks the catalogue from two sides: small JSON texts fed straight to CatalogueLoader and
 * TutorialData, and the shipped data loaded through a real hub. The loader cases pair one good
 * entry with one bad one, so each shows the refusal with its message and also that the good entry
 * survives. The shipped-data tests run one engine frame after MakeHub, so that start-up work is
 * done before anything is asserted.
 */
#include <set>

#include "src/account/CatalogueLoader.h"
#include "src/lessons/TutorialData.h"
#include "tests/account/AccountTestSupport.h"

namespace kyx::test {
namespace {

// Goes in as entry 0 of each faction-card case, which is why the refused one is numbered entry 1.
constexpr const char* kGoodCard =
    R"({"cardID":"01-1-001","className":"Rabbit","cardName":"Quick Cull","faction":"alphaguard",)"
    R"("rarity":"action","kind":"faction","rule":"Kill a card."})";

struct BadEntry {
    const char* entry;
    const char* reason;
};

TEST(CatalogueLoading, BadFactionCardsAreRefusedWithTheirReason) {
    // Each entry breaks one rule and keeps the rest valid, so that exactly one error follows. The
    // first ID, 01-1-02, has two digits in its last group where NNN asks for three; 02-1-002 is
    // well formed but does not carry alphaguard's number, 01.
    const BadEntry cases[] = {
        {R"({"cardID":"01-1-02","className":"Rabbit","cardName":"N","faction":"alphaguard","rarity":"action","kind":"faction","rule":"r"})",
         "entry 1 (01-1-02) refused: \"cardID\" is not of the form FF-G-NNN"},
        {R"({"cardID":"01-1-002","className":"Rabbit","cardName":"N","faction":"alphaguard","rarity":"mythic","kind":"faction","rule":"r"})",
         "entry 1 (01-1-002) refused: unknown rarity \"mythic\""},
        {R"({"cardID":"02-1-002","className":"Rabbit","cardName":"N","faction":"alphaguard","rarity":"action","kind":"faction","rule":"r"})",
         "does not start with the number of faction alphaguard"},
        {R"({"cardID":"01-1-002","className":"Rabbit","faction":"alphaguard","rarity":"action","kind":"faction","rule":"r"})",
         "missing \"cardName\""},
        {R"({"cardID":"01-1-002","className":"Rabbit","cardName":"N","faction":"alphaguard","rarity":"action","kind":"faction","rule":"r","settings":[1]})",
         "\"settings\" is not an object"},
        {R"({"cardID":"01-1-002","className":"Rabbit","cardName":"N","faction":"alphaguard","rarity":"action","kind":"faction","rule":"r","notInPlayerDecks":"yes"})",
         "\"notInPlayerDecks\" is not true or false"},
        {R"({"cardID":"01-1-002","className":"Rabbit","cardName":"N","faction":"alphaguard","rarity":"action","kind":"faction","rule":"r","factionPowers":["kill","sparkle"]})",
         "unknown power \"sparkle\" in \"factionPowers\""},
        {R"({"cardID":"01-1-002","className":"Rabbit","cardName":"N","faction":"alphaguard","rarity":"action","kind":"faction","rule":"r","factionPowers":"kill"})",
         "\"factionPowers\" is not a list"},
    };
    for (auto& c : cases) {
        std::string text = std::string(R"({"factions":[{"faction":"alphaguard","cards":[)") + kGoodCard +
                           "," + c.entry + "]}]}";
        CatalogueLoader loader;
        FactionArrays arrays;
        // A refused entry does not make the read fail: the text parses, so the result is true and
        // the refusal shows only in errors.
        EXPECT_TRUE(loader.ReadFactionCards(text, "cards.json", arrays));
        ASSERT_EQ(loader.errors.size(), 1u) << c.entry;
        EXPECT_NE(loader.errors[0].find("Catalogue cards.json: alphaguard "), std::string::npos)
            << loader.errors[0];
        EXPECT_NE(loader.errors[0].find(c.reason), std::string::npos) << loader.errors[0];
        ASSERT_TRUE(arrays[0]);
        ASSERT_EQ(arrays[0]->cards.size(), 1u) << "the good entry stays";
        EXPECT_EQ(arrays[0]->cards[0]->className, "Rabbit");
    }
}

TEST(CatalogueLoading, BadCommunityCardsAndMalformedFiles) {
    // The third case reuses the good entry's ID 00-0-001; the first asks for 11 copies, one more
    // than the limit of 10.
    const BadEntry cases[] = {
        {R"({"cardID":"00-0-002","cardName":"N","cardColor":"blue","value":1,"startingPosition":"recruits","numberOfCopies":11})",
         "\"numberOfCopies\" is 11, outside 0..10"},
        {R"({"cardID":"00-0-002","cardName":"N","cardColor":"none","value":1,"startingPosition":"recruits"})",
         "unknown cardColor \"none\""},
        {R"({"cardID":"00-0-001","cardName":"N","cardColor":"red","value":1,"startingPosition":"recruits"})",
         "used by an earlier card"},
        {R"({"cardID":"00-0-002","cardName":"N","cardColor":"red","value":1,"startingPosition":"recruits","movements":{"pink":1}})",
         "unknown colour \"pink\""},
        {R"({"cardID":"00-0-002","cardName":"N","cardColor":"red","startingPosition":"recruits"})",
         "missing \"value\""},
    };
    const char* good =
        R"({"cardID":"00-0-001","cardName":"G","cardColor":"gray","value":5,"startingPosition":"allies","movements":{"gray":2,"blue":1}})";
    for (auto& c : cases) {
        CatalogueLoader loader;
        std::vector<CommunityCardValues> cards;
        loader.ReadCommunityCards(std::string(R"({"communityCards":[)") + good + "," + c.entry + "]}",
                                  "comm.json", cards);
        ASSERT_EQ(loader.errors.size(), 1u) << c.entry;
        EXPECT_NE(loader.errors[0].find(c.reason), std::string::npos) << loader.errors[0];
        ASSERT_EQ(cards.size(), 1u);
        // Movements are indexed by the numeric value of CardColors, and the gray count is also
        // held in the field grey; both must give the 2 from the good entry.
        EXPECT_EQ(cards[0].movements[static_cast<int>(CardColors::gray)], 2);
        EXPECT_EQ(cards[0].grey, 2);
        EXPECT_EQ(cards[0].startingValue, 5);
    }

    CatalogueLoader loader;
    FactionArrays arrays;
    LogCapture log;
    // Text that stops in the middle of the list is a failed read, unlike a refused entry. The same
    // message is kept in errors and written to the log.
    EXPECT_FALSE(loader.ReadFactionCards("{\"factions\": [", "cards.json", arrays));
    EXPECT_TRUE(log.Has(loader.errors.at(0), LogLevel::Error));
    std::vector<std::string> deck;
    // An unknown card is left out of the deck and reported, yet the read succeeds. The arrays got
    // no cards from the failed read above, so the ID cannot be found.
    EXPECT_TRUE(loader.ReadMachineDeck(R"({"cards":["01-9-001"]})", "deck.json", arrays, deck));
    EXPECT_TRUE(deck.empty());
    EXPECT_NE(loader.errors.back().find("(01-9-001) refused: not in the faction catalogue"),
              std::string::npos);
}

// The shipped data: complete, clean, and able to make a legal deck in every faction.
class ShippedCatalogue : public HubTest {};

TEST_F(ShippedCatalogue, LoadsCleanlyAndPassesTheStartupCheck) {
    LogCapture log;
    PlayerData& hub = MakeHub();
    engine.RunFrames(1);
    for (auto& line : log.lines) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    std::set<std::string> classes;
    for (int f = 0; f < 4; ++f) {
        ASSERT_TRUE(hub.factions[f]);
        // Indexed by the value of the rarity and zeroed for each faction, so the minimums below
        // hold for every faction on its own and not just for the sum.
        int byRarity[4] = {};
        for (auto& card : hub.factions[f]->cards) {
            ++byRarity[static_cast<int>(card->rarity)];
            classes.insert(card->className);
        }
        EXPECT_GE(byRarity[static_cast<int>(Rarities::legendary)], 2) << f;
        EXPECT_GE(byRarity[static_cast<int>(Rarities::epic)], 5) << f;
        EXPECT_GE(byRarity[static_cast<int>(Rarities::neutral)], 5) << f;
        EXPECT_GE(byRarity[static_cast<int>(Rarities::action)], 8) << f;
    }
    for (const char* name :
         {"BlackMirror", "ThirdEye", "Quattro", "PhantomMoon", "Reversi", "Assembler", "EscapePlan",
          "Pseudocide_WRONG", "GiveAndTake_NEW", "LifeDealer_TUTORIAL", "KillCard", "MoveCards"})
        EXPECT_TRUE(classes.count(name)) << name;
    EXPECT_EQ(hub.GetFactionCardFromID("03-4-007")->className, "BlackMirror");
    EXPECT_EQ(hub.GetFactionCardFromID("02-3-004")->cardName, "Third Eye");
    EXPECT_FALSE(hub.GetAllFactionCards({Rarities::legendary},
                                        {Factions::alphaguard, Factions::shadowcell, Factions::dawnlight})
                     .empty());

    KyxDeck machine{0, "machine", Factions::razorcorp, hub.machineDeck};
    EXPECT_EQ(hub.machineDeck.size(), 20u);
    EXPECT_TRUE(machine.CheckIfHasEnoughCards());

    std::set<CardColors> colors;
    for (auto& card : hub.communityCards) {
        colors.insert(card.cardColor);
        EXPECT_LE(card.numberOfCopies, CatalogueLoader::maxCopiesPerMatch);
    }
    // The set drops repeats, so this asks for eight different colours among the community cards,
    // not eight cards.
    EXPECT_EQ(colors.size(), 8u);
}

TEST(LessonData, FixedDecksAreNumberedAndUnknownCardsRefuseTheLesson) {
    Engine engine;
    auto* data = GameObject::Create("TutorialData")->AddComponent<TutorialData>();
    std::vector<CommunityCardValues> catalogue(1);
    catalogue[0].cardID = "00-0-001";
    catalogue[0].numberOfCopies = 3;
    std::string deck = "[";
    for (int i = 0; i < 100; ++i) deck += std::string(i ? "," : "") + "\"00-0-001\"";
    deck += "]";
    LogCapture log;
    // One bad lesson does not fail the load: the result is true and its slot stays in the list as
    // a null, so the other lessons keep their numbers.
    ASSERT_TRUE(data->LoadFromText(
        R"({"lessons":[{"communityDeck":)" + deck + R"(},{"communityDeck":["00-9-999"]}]})", catalogue,
        "lessons.json"));
    ASSERT_EQ(data->tutorialLevels.size(), 2u);
    auto& cards = data->tutorialLevels[0]->communityDeckOverride.communityDeck;
    // Deck cards are renumbered by position: the place counted from one, times ten, in four
    // digits. Index 2 gives 3 * 10, written 0030, and index 99 gives 100 * 10, or 1000, so equal
    // catalogue cards become distinct.
    EXPECT_EQ(cards[2].cardID, "99-1-0030");
    EXPECT_EQ(cards[99].cardID, "99-1-1000");
    // The catalogue entry allows 3 copies, but each card in a fixed deck stands for itself alone.
    EXPECT_EQ(cards[0].numberOfCopies, 1);
    EXPECT_EQ(catalogue[0].cardID, "00-0-001") << "the catalogue entry itself is untouched";
    EXPECT_FALSE(data->tutorialLevels[1]);
    EXPECT_EQ(log.CountContaining("lesson 1 refused: community card \"00-9-999\" is not in the catalogue"),
              1u);
}

TEST_F(ShippedCatalogue, LessonTestAndComputerCardsAreKeptOutOfPlayerDecks) {
    PlayerData& hub = MakeHub();
    engine.RunFrames(1);
    for (const char* id : {"01-1-021", "01-1-022", "02-3-005"})
        EXPECT_TRUE(hub.GetFactionCardFromID(id)->notInPlayerDecks) << id;
    // The list is searched in order and the ID comes back as it was given, copy suffix included:
    // 02-1-019 is allowed, 02-3-005-01 is a copy of the barred 02-3-005, and 01-1-021 behind it is
    // not reported.
    EXPECT_EQ(hub.FirstCardNotForPlayers({"02-1-019", "02-3-005-01", "01-1-021"}), "02-3-005-01");
    EXPECT_EQ(hub.FirstCardNotForPlayers({"02-1-019", "02-3-004"}), "");
    // The computer's own deck may still hold them.
    EXPECT_FALSE(hub.FirstCardNotForPlayers(hub.machineDeck).empty());
}

}  // namespace
}  // namespace kyx::test
