// Scenarios of the draw cards on the game's own catalogue. The tests put the cards they want
// drawn on top of the community deck. Default card n is worth n; its colour runs blue, black,
// brown, green, red, orange, gray, purple from card 1 (and again from 9); its starting position
// runs recruits, loyalists, allies from card 1; cards 1, 6 and 11 give faction draws. The
// neutral row starts with cards 2, 3 and 4.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/actions/FactionFlowActions.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "tests/cards/faction/CardScenario.h"

namespace {

using namespace kyx::test;
using Scenario = kyx::test::GameCardScenario;

// Answers every drag with its first card and first row until the play is over.
void DragFirstUntilOver(Scenario& s) {
    // The offer is read again after each drop, because a drop can change both the cards and the
    // rows. The emptiness test also guards the call to front().
    for (Cards offered = s.Offered(); !offered.empty(); offered = s.Offered())
        s.Drop(offered.front(), s.TargetRows().front());
}

TEST(DrawCards, WithAnEmptyDeckTheyDrawNothingAndFinish) {
    for (const char* card : {"01-2-003", "02-2-008", "02-2-009", "02-2-003", "04-1-001", "04-1-003",
                             "04-4-001", "04-4-002", "04-2-004", "04-4-003", "04-3-003"}) {
        SCOPED_TRACE(card);
        Scenario s(card);
        s.KeepInDeck(0);
        s.Play();
        ASSERT_TRUE(s.Ends());
        // The exact list shows that these cards send no draw message at all when there is nothing
        // to draw, just their arrival and their removal.
        EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "RemoveFactionCard"}));
    }
}

TEST(CommunityGuardian, TheDrawnColoursDecideWhichNeutralCardsFollowIntoRowTwo) {
    {
        // Two draws of one colour leave nothing to choose, so the matching neutral cards are
        // offered at once. 13.1 is red as well but protected, and stays out.
        Scenario same("01-2-003");
        same.SetBoard("3: 5.1 13.1!p");
        same.DrawNext({"5", "13"});  // red, red
        same.Play();
        EXPECT_EQ(same.Offered(), (Cards{"5.1"})) << "every movable red neutral card, no pick";
        same.Drop("5.1", 2);
        ASSERT_TRUE(same.Ends());
        EXPECT_EQ(same.At(2), (Cards{"5", "13", "5.1"}));
    }
    {
        // Two colours call for a pick when a neutral card has one of them. That test counts a
        // protected card, while the move after it does not, so the player may pick blue and see
        // nothing move.
        Scenario differ("01-2-003");
        differ.SetBoard("3: 9.1!p");
        differ.DrawNext({"5", "9"});  // red, blue
        differ.Play();
        EXPECT_EQ(differ.Offered(), (Cards{"5", "9"}))
            << "a protected blue neutral card still offers the pick";
        differ.Pick("9");
        ASSERT_TRUE(differ.Ends());
        EXPECT_EQ(Count(differ.HostSentTypes(), "CommDragConsequence"), 0u) << "nothing blue can move";
    }
    {
        // The neutral row holds 2, 3 and 4, which are black, brown and green. Neither red nor blue
        // is among them, so the pick is left out and the play ends after its two draws.
        Scenario neither("01-2-003");
        neither.DrawNext({"5", "9"});
        neither.Play();
        ASSERT_TRUE(neither.Ends());
        EXPECT_EQ(Count(neither.HostSentTypes(), "CommDrawAction"), 2u);
    }
}

TEST(CommunityGuardian, ALookAheadPastTheEndOfTheDeckIsNoCard) {
    Scenario s("01-2-003");
    s.SetBoard("3: 5.1");
    s.DrawNext({"5"});
    // Leaves the 5 as the whole deck. The missing second card must not count as a colour, nor as a
    // match that would skip the pick.
    s.KeepInDeck(1);
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"5"})) << "the one card drawn is the only colour to pick";
    s.Pick("5");
    s.Drop("5.1", 2);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawAction"), 1u);
}

TEST(CommunityMarauder, EveryMovableCardOfTheDrawnColourOutsideRowTwoIntoRowTwo) {
    Scenario s("02-2-008");
    s.SetBoard("1: 13 | 2: 13.1 | 4: 14 | 5: 5.1");
    s.DrawNext({"5"});  // red
    s.Play();
    // Red cards qualify from both sides of the board: 13 from row 1 and 5.1 from row 5. 14 is
    // orange, 13.1 is already in row 2, and the drawn 5 stays in the neutral row to the end.
    EXPECT_EQ(s.Offered(), (Cards{"13", "5.1"})) << "neither the drawn card nor a card of row 2";
    s.Drop("13", 2);
    EXPECT_EQ(s.Offered(), (Cards{"5.1"}));
    s.Drop("5.1", 2);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(3), (Cards{"2", "3", "4", "5"}));
}

TEST(TheEnticer, CardsGivingFactionDrawsGoToRowOneTheOthersToTheNeutralRow) {
    Scenario s("02-2-009");
    // 6 and 11 give faction draws and are mixed in among the others, so each card has to be sorted
    // by itself. Both rows keep the order of the draws, and no answer from the player is needed.
    s.DrawNext({"6", "7", "11", "8", "9"});
    s.Play();
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(1), (Cards{"6", "11"}));
    EXPECT_EQ(s.At(3), (Cards{"2", "3", "4", "7", "8", "9"}));
}

TEST(Trenchcoat, RecoloursTheOpponentsCardsAndTakesThoseOfTheDrawnColour) {
    Scenario s("03-1-005");
    s.SetBoard("4: 5 6!p | 5: 7");
    s.DrawNext({"9"});  // blue
    s.Play();
    // The new colours are not known beforehand, so neither is the number of drags. The helper
    // answers whatever comes, and the checks below work from the colours the cards ended up with.
    DragFirstUntilOver(s);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(1), (Cards{"9"}));
    EXPECT_EQ(Count(s.HostSentTypes(), "ChangeColorAction"), 2u) << "the protected card keeps its colour";
    // 5 starts red, 7 gray and 6 orange. The first two must have left their colour, while the
    // protected 6 must still have it.
    EXPECT_NE(s.Card("5")->properties.cardColor, CardColors::red) << "never its old colour";
    EXPECT_NE(s.Card("7")->properties.cardColor, CardColors::gray);
    EXPECT_EQ(s.Card("6")->properties.cardColor, CardColors::orange);
    // A recoloured card belongs in row 2 exactly when it turned blue, the colour of the drawn 9.
    // Testing both directions holds for whatever colours came up.
    const Cards taken = s.At(2);
    for (const char* card : {"5", "7"})
        EXPECT_EQ(Has(taken, card), s.Card(card)->properties.cardColor == CardColors::blue) << card;
    // With no blue card to take, the play falls back on the neutral row, whose highest card is 4.
    if (taken.empty()) {
        EXPECT_EQ(s.At(0), (Cards{"4"})) << "the highest neutral card instead";
    }
}

TEST(MaxShelling, EachDrawIntoTheOwnRowOfItsStartingPosition) {
    Scenario s("02-2-003");
    // One card of each starting position: 3.1 goes to row 0, 2.1 to row 1 and 4.1 to row 2. The
    // one in row 0 must also come out protected.
    s.DrawNext({"3.1", "2.1", "4.1"});  // allies, loyalists, recruits
    s.Play();
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(0), (Cards{"3.1"}));
    EXPECT_TRUE(s.Protected("3.1"));
    EXPECT_EQ(s.At(1), (Cards{"2.1"}));
    EXPECT_EQ(s.At(2), (Cards{"4.1"}));
}

TEST(MysticImager, RowTwoCardsOfTheFourDrawnColoursAsTheyWereAtThePlayGoToRowZero) {
    Scenario s("04-1-001");
    s.SetBoard("2: 5 10 7!f");
    s.DrawNext({"13", "9", "12", "6"});  // red, blue, green, orange
    s.Play();
    // The four draws are in row 1 before the first drag is offered, so the set of colours is
    // complete by then. 5 matches the red 13, and no draw is black like the 10.
    EXPECT_EQ(s.At(1), (Cards{"13", "9", "12", "6"}));
    EXPECT_EQ(s.Offered(), (Cards{"5"})) << "not the black card, not the frozen one";
    s.Drop("5", 0);
    ASSERT_TRUE(s.Ends());
}

TEST(Vapor, TheShuffleDecidesWhichFiveNeutralCardsMayReachRowTwo) {
    Scenario s("04-1-002");
    s.DrawNext({"5", "6", "7", "8", "9"});
    s.Play();
    // Three starting cards and five draws make eight neutral cards. Which five are chosen is left
    // to the shuffle, so the test reads them from the offer instead of naming them.
    Cards offered = s.Offered();
    ASSERT_EQ(offered.size(), 5u) << "five of the eight neutral cards";
    // A copy of the first offer, because the loop overwrites that list; it is compared with row 2
    // at the end.
    const Cards five = offered;
    while (!offered.empty()) {
        s.Drop(offered.front(), 2);
        Cards next = s.Offered();
        // Dropping the first card must remove that one and keep the others in order, so the choice
        // is made once and not shuffled again between drags.
        Cards expected(offered.begin() + 1, offered.end());
        EXPECT_EQ(next, expected);
        offered = next;
    }
    ASSERT_TRUE(s.Ends());
    Cards row2 = s.At(2);
    EXPECT_EQ(row2, five);
    EXPECT_EQ(s.At(3).size(), 3u);
}

TEST(EchoStrike, ItsOwnStartingCardPickRunsInItsPlaceOnBothClientsAndTheCardFinishes) {
    Scenario s("04-1-003");
    s.SetBoard("4: 13");
    // The first three are the cards to pick from. 10 waits on the deck for the community draw that
    // the picked 5 brings.
    s.DrawNext({"5", "7", "9", "10"});
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"5", "7", "9"}));
    EXPECT_EQ(s.At(3), (Cards{"2", "3", "4", "5", "7", "9"}));
    // A loyalist to its home row: the guest makes the pick before the card's next moves.
    s.Drop("5", 1);
    EXPECT_EQ(s.Offered(), (Cards{"13"})) << "the picked card's red movement";
    s.Drop("13", 3);
    ASSERT_TRUE(s.Ends()) << "the removal releases the guest's placeholder";
    EXPECT_EQ(s.At(1), (Cards{"5"}));
    // The order shows the sequence of steps: 13 was dragged here first, and 10 was drawn after it.
    EXPECT_EQ(s.At(3), (Cards{"2", "3", "4", "7", "9", "13", "10"})) << "and its community draw";
    const Cards sent = s.HostSentTypes();
    // The count is one although two cards were dropped, and the single removal shows that the
    // nested pick does not close the play a second time.
    EXPECT_EQ(Count(sent, "CommDrag"), 1u);
    EXPECT_EQ(Count(sent, "RemoveFactionCard"), 1u);
}

TEST(EchoStrike, TakesTheTurnsPendingFactionPlayStepsOff) {
    struct Case {
        const char* before;  // F a faction-play step, X and Y other steps
        // An F in first or second place goes, and in FXYF the later F goes with it. In XYF the one
        // F stands third and stays. The other steps keep their order.
        const char* after;
    } cases[] = {{"FX", "X"}, {"XF", "X"}, {"FXYF", "XY"}, {"XYF", "XYF"}};
    // Reports its letter as its type name, so what is left in the list can be spelled out and
    // compared as a string.
    struct Step : KyXAction {
        explicit Step(std::string n) : name(std::move(n)) {}
        std::string name;
        std::string TypeName() const override { return name; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Scenario s("04-1-003");
        s.DrawNext({"5", "7", "9"});
        s.Play();
        s.Offered();
        // A reference, not a copy: the checks below must see what the play removes from the host's
        // live list.
        ActionList& list = s.host().game().pendingActions;
        for (const char* k = c.before; *k; ++k)
            list.push_back(*k == 'F' ? ActionPtr(std::make_shared<FactPlayAction>())
                                     : ActionPtr(std::make_shared<Step>(std::string(1, *k))));
        s.match.Drop(s.host(), "7", 2);  // the steps queued here hold the match list: no settling
        // The finish puts the move-triggered check behind what the card left.
        ASSERT_TRUE(s.match.RunUntil(
            [&] { return !list.empty() && list.back()->TypeName() == "CheckForMoveTriggeredLECRequest"; },
            2000));
        std::string left;
        // Leaves out the last entry, which is the move-triggered check and not one of the queued
        // letters. The wait above has made sure that the list is not empty.
        for (size_t i = 0; i + 1 < list.size(); ++i)
            left += list[i]->IsFactPlayAction() ? "F" : list[i]->TypeName();
        EXPECT_EQ(left, c.after);
        // Drops the steps the test put in, since they would go on holding the list, and keeps the
        // final check so that the play can finish.
        list.erase(list.begin(), list.end() - 1);
        ASSERT_TRUE(s.Ends());
    }
}

TEST(ElementalLife, TheLaterDrawsSharingTheFirstOnesColourOrValueFollowIntoRowTwo) {
    Scenario s("04-4-001");
    // The first draw becomes a red 6. 11 shares its value, 12 its colour and 13 neither. 14 keeps
    // its own values, orange and 14, and matches in neither way.
    s.Reshape("10", 6, CardColors::red);
    s.Reshape("11", 6, CardColors::blue);
    s.Reshape("12", 2, CardColors::red);
    s.Reshape("13", 2, CardColors::blue);
    s.DrawNext({"10", "11", "12", "13", "14"});
    s.Play();
    EXPECT_EQ(s.At(2), (Cards{"10"}));
    EXPECT_EQ(s.Offered(), (Cards{"11", "12"})) << "a blue 6 and a red 2, not a blue 2";
    s.Drop("12", 2);
    // 11 is still offered after 12 has moved, so one match does not use up the other.
    EXPECT_EQ(s.Offered(), (Cards{"11"}));
    s.Drop("11", 2);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(3), (Cards{"2", "3", "4", "13", "14"}));
}

TEST(Deliverance, ANegativeCardGoesToRowFiveAndABrownOneTakesACardOfRowFive) {
    {
        Scenario negative("04-4-002");
        // The value alone decides here: at -3 the card goes straight to row 5 with no question to
        // the player.
        negative.Reshape("9", -3, CardColors::blue);
        negative.DrawNext({"9"});
        negative.Play();
        ASSERT_TRUE(negative.Ends());
        EXPECT_EQ(negative.At(5), (Cards{"9"}));
    }
    {
        Scenario brown("04-4-002");
        // 11 is brown and goes to row 1, which opens the drag out of row 5. The frozen 8 cannot be
        // taken, so 6 is the whole offer.
        brown.SetBoard("5: 6 8!f");
        brown.DrawNext({"11"});
        brown.Play();
        EXPECT_EQ(brown.At(1), (Cards{"11"}));
        EXPECT_EQ(brown.Offered(), (Cards{"6"}));
        brown.Drop("6", 0);
        ASSERT_TRUE(brown.Ends());
        EXPECT_EQ(brown.At(0), (Cards{"6"}));
    }
}

TEST(GreatAwakening, CardsOfTheDrawnColourGoToTheNeutralRowWhileTheirValuesStayWithinEighteen) {
    struct Case {
        int values[3];  // of cards 13, 12 and 14, all black like the drawn 10
        Cards moves;
        // Empty when no remaining card fits and the play must end by itself. Otherwise these cards
        // still fit, and a skip is needed to end the moves.
        Cards offeredAfter;
    } cases[] = {
        {{9, 8, 5}, {"13", "12"}, {}},       // 17: the 5 would make 22
        {{9, 8, 5}, {"14", "13"}, {}},       // 14: the 8 would make 22
        {{10, 8, 5}, {"13"}, {"12", "14"}},  // exactly 18 is still offered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves.front());
        Scenario s("04-2-004");
        s.SetBoard("1: 13 | 2: 12 | 4: 14");
        int i = 0;
        // The order of the cards here has to match the order of the values in the table, as i
        // walks through both together.
        for (const char* card : {"13", "12", "14"}) s.Reshape(card, c.values[i++], CardColors::black);
        s.DrawNext({"10"});
        s.Play();
        // Each card is within eighteen by itself, so all three are offered at first. The drawn 10
        // is not part of the sum: with it, the first case would reach 27 and not 17.
        EXPECT_EQ(s.Offered(), (Cards{"13", "12", "14"}));
        for (const std::string& card : c.moves) s.Drop(card, 3);
        EXPECT_EQ(s.Offered(), c.offeredAfter);
        if (!c.offeredAfter.empty()) {
            EXPECT_TRUE(s.Skip()) << "a skip ends the moves";
        }
        ASSERT_TRUE(s.Ends());
        EXPECT_TRUE(Has(s.At(2), "10"));
    }
}

TEST(Dreadmaster, BlackAndGreenDrawsGoOutFirstThenOrangeGrayAndPurpleOnes) {
    Scenario s("04-4-003");
    s.DrawNext({"9", "14", "10", "13", "15", "12"});
    s.Play();
    // The draws come in mixed order, but black and green are handled first, and the second group
    // is not offered until both have left. Each group has its own pair of target rows.
    EXPECT_EQ(s.Offered(), (Cards{"10", "12"}));
    EXPECT_EQ(s.TargetRows(), (std::vector<int>{0, 6}));
    s.Drop("12", 6);
    EXPECT_EQ(s.Offered(), (Cards{"10"}));
    s.Drop("10", 0);
    EXPECT_EQ(s.Offered(), (Cards{"14", "15"}));
    EXPECT_EQ(s.TargetRows(), (std::vector<int>{1, 5}));
    s.Drop("15", 5);
    s.Drop("14", 1);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(3), (Cards{"2", "3", "4", "9", "13"})) << "blue and red stay";
}

TEST(HolyAvalanche, HighCardsToTheOwnSideFivesToTheNeutralRowLowOnesToTheOpponent) {
    Scenario s("04-3-003");
    // Gives the fourth card a value of its own, so a draw too many would change the board as well
    // as the deck.
    s.Reshape("9", -2, CardColors::blue);
    s.DrawNext({"5", "6", "4.1", "9"});
    s.Play();
    ASSERT_TRUE(s.Ends());
    // Five is the dividing value: 5 itself stays in the neutral row, 6 goes to row 1 and 4.1 to
    // row 4. The player is not asked.
    EXPECT_EQ(s.At(3), (Cards{"2", "3", "4", "5"}));
    EXPECT_EQ(s.At(1), (Cards{"6"}));
    EXPECT_EQ(s.At(4), (Cards{"4.1"}));
    EXPECT_EQ(s.DeckTop(0), "9") << "three draws only";
}

}  // namespace

namespace {

// Decks of the revive cards (host) and the draw cards (guest), each card once in turn.
kyx::test::MatchConfig ReviveAndDrawDecks() {
    kyx::test::MatchConfig config = kyx::test::FactionMatchConfig();
    const char* revive[] = {"TheProvocateur", "ThirdEye",        "LastRites",      "NetworkPenetration",
                            "MindControl",    "ViolentDeceiver", "AscendedMaster", "SafeHouse",
                            "Doppleganger",   "Pilgrimage"};
    const char* draw[] = {"CommunityGuardian", "CommunityMarauder", "TheEnticer",     "Trenchcoat",
                          "MaxShelling",       "MysticImager",      "Vapor",          "EchoStrike",
                          "ElementalLife",     "Deliverance",       "GreatAwakening", "Dreadmaster",
                          "HolyAvalanche"};
    // Empties the shared card list, so that the match knows just the cards added below.
    config.factionCards.clear();
    config.localFaction = Factions::dawnlight;
    config.opponentFaction = Factions::razorcorp;
    auto add = [&](const char* className, Factions faction, const std::string& id) {
        FactionCardData card;
        card.cardID = id;
        card.className = card.cardName = className;
        card.faction = faction;
        card.settings = "{}";
        config.factionCards.push_back(card);
    };
    // Counting from 10 keeps the last part of each id at the same length: the ten revive cards run
    // from 04-9-010 to 04-9-019, the thirteen draw cards from 02-9-010 to 02-9-022.
    for (size_t i = 0; i < std::size(revive); ++i)
        add(revive[i], Factions::dawnlight, "04-9-0" + std::to_string(10 + i));
    for (size_t i = 0; i < std::size(draw); ++i)
        add(draw[i], Factions::razorcorp, "02-9-0" + std::to_string(10 + i));
    config.localFactionDeck.clear();
    config.opponentFactionDeck.clear();
    // The ids must be built exactly as above. In twenty places the ten revive cards come round
    // twice; the thirteen draw cards come once and the first seven of them again.
    for (size_t i = 0; i < 20; ++i) {
        config.localFactionDeck.push_back("04-9-0" + std::to_string(10 + i % std::size(revive)));
        config.opponentFactionDeck.push_back("02-9-0" + std::to_string(10 + i % std::size(draw)));
    }
    return config;
}

TEST(ReviveAndDrawDecks, AWholeMatchOfThemEndsAndBothClientsAgreeBeforeEveryMove) {
    kyx::test::TwoClientMatch match(ReviveAndDrawDecks());
    ASSERT_TRUE(match.PlayUntilFinished());
    // Both clients must have received the same messages in the same order, a stricter test than
    // equal boards at the end.
    EXPECT_EQ(match.host().delivered, match.guest().delivered);
    Cards types;  // the type of every relayed string, the field after the sender
    for (const std::string& wire : match.host().delivered) {
        // In "a/CommDrawAction/b" the first slash is at 1, so the type starts at 2 and runs 14
        // characters to the next slash. Without a second slash the rest of the string is taken.
        const size_t from = wire.find('/') + 1;
        types.push_back(wire.substr(from, wire.find('/', from) - from));
    }
    auto count = [&types](const char* type) { return Count(types, type); };
    EXPECT_EQ(count("InsertFactionCardAction"), count("RemoveFactionCard"))
        << "every play ends with its removal";
    // These lower limits keep the match from passing emptily: plays, revives and draws must really
    // have happened for the agreement to mean something.
    EXPECT_GE(count("InsertFactionCardAction"), 12u) << "nearly a play every turn";
    EXPECT_GT(count("CardReviveAction"), 0u);
    EXPECT_GT(count("CommDrawAction"), 0u);
    ASSERT_TRUE(match.Agree());
}

}  // namespace
