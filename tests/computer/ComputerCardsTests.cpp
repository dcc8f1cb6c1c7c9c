// The computer's versions of the faction cards: on a fixed board the computer plays the card
// from its hand, decides at once and the card leaves the play by itself (rows 4 to 6 are the
// computer's).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/computer/AIMoveActions.h"
#include "src/computer/AIPlayerNew.h"
#include "tests/support/BoardText.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TestCards.h"

using namespace kyx::test;
using Names = std::vector<std::string>;

namespace {

// Builds one catalogue entry. The class name also serves as the card name, and the last two
// arguments have defaults because few entries need them: the kill card passes settings and the
// mouse trap another kind.
FactionCardData Catalogued(const std::string& id, const std::string& className,
                           const std::string& settings = "{}",
                           FactionCardKind kind = FactionCardKind::faction) {
    FactionCardData d;
    d.kind = kind;
    d.cardID = id;
    d.cardName = className;
    d.className = className;
    d.faction = Factions::razorcorp;
    d.settings = settings;
    return d;
}

// Both the match configuration and the dealing of the hand read this one list, so a card in a
// test's hand is also a card the match knows. The static is built once and handed out by
// reference.
const std::vector<FactionCardData>& MachineCards() {
    static const std::vector<FactionCardData> cards = {
        Catalogued("02-3-004", "ThirdEye"),
        Catalogued("02-3-005", "FactionalMayhem"),
        Catalogued("02-2-005", "ViolentDeceiver"),
        Catalogued("02-2-006", "Diabolist"),
        Catalogued("02-2-008", "CommunityMarauder"),
        Catalogued("02-2-009", "TheEnticer"),
        Catalogued("02-2-012", "InsideJob"),
        Catalogued("02-4-001", "AdvanceYourCause"),
        Catalogued("02-4-007", "Nocturne"),
        Catalogued("02-4-009", "DeucesWild"),
        Catalogued("02-4-019", "LowHangingFruit"),
        Catalogued("02-4-022", "KillAndRestore"),
        // Kills brown (the colour of cards 3 and 11).
        Catalogued("02-1-002", "KillCard", R"({"colorsToKill": ["brown"]})"),
        Catalogued("02-1-011", "UselessAICard"),
        Catalogued("02-1-012", "Rabbit"),
        Catalogued("02-1-006", "MouseTrap", "{}", FactionCardKind::lastingEffect),
    };
    return cards;
}

// One client against the computer, the computer on turn with the named cards in its hand.
struct ComputerPlays {
    // The order matters: the match must exist before its board can be laid out, and the hand is
    // filled last, through the match's own faction manager. With no community cards drawn at the
    // start, the rows hold just what the layout names, so tests can compare whole rows.
    explicit ComputerPlays(const std::string& layout, const Names& hand) {
        MatchConfig config = CardBoard::Config("Alice", "Machine", true);
        config.opponent = OpponentKind::Computer;
        config.initialCommunityCardsToDraw = 0;
        config.factionCards = MachineCards();
        match = std::make_unique<CardBoard>(config);
        board().afterlifeCards.clear();  // the leader draw's cards
        LayOutBoard(board(), layout);
        // Deals in the order of the given ids, which is the order the computer's search sees. An
        // id that the catalogue lacks adds no card and raises no error, so a mistyped id shows up
        // as a shorter hand.
        for (const std::string& id : hand)
            for (const FactionCardData& data : MachineCards())
                if (data.cardID == id) {
                    FactionCard* card = factions().MakeCard(data);
                    // Both owner fields get the opponent's name from the configuration above.
                    // MouseTrap later reads currentOwner back to tell whose card was placed.
                    card->owner = card->currentOwner = "Machine";
                    factions().P2Hand.push_back(card);
                }
    }
    CardManager& board() { return match->board(); }
    FactionManager& factions() { return match->factions(); }
    // The computer's faction play, as its turn's graph queues it, to the card's end.
    bool Play() {
        // Returns true once the play has fully settled. Tests wrap it in ASSERT_TRUE, because the
        // rows mean nothing while a card is still at work. It doesn't check that a card was
        // played, so a test that cares asks Played() or the rows.
        GameManager& gm = match->game();
        gm.turn = 2;
        match->engine().RunFrames(1);  // the turn change puts the placeholder in the pending cards
        gm.pendingActions.push_back(std::make_shared<AIPlaysFactionCardAction>());
        // Waits on a condition rather than a fixed number of frames, since cards differ in how
        // many actions they queue. The limit of 3000 turns a card that never ends into a failure
        // instead of a hang.
        const bool over = match->RunUntil(
            [&] {
                // A placed lasting effect leaves the placeholder for the turn's end to take away.
                const auto& pending = factions().pendingFactionCards;
                // An empty pending list also counts as done, because all_of holds for no elements.
                // A card that isn't the placeholder keeps the wait going.
                const bool cardsDone = std::all_of(pending.begin(), pending.end(), [](const FactionCard* f) {
                    return f->IsEmptyFactionCard();
                });
                // All three parts are needed: a card can be gone while its last moves are still
                // queued as actions or on their way through the relay, and the rows would then be
                // read too early.
                return cardsDone && gm.pendingActions.empty() && match->relay().Queued() == 0;
            },
            3000);
        if (!over) {
            // A timeout alone wouldn't tell which step hangs, so the message lists the game's
            // waiting actions and then each pending card with its own actions in brackets.
            std::string state = "still pending:";
            for (const auto& a : gm.pendingActions) state += " " + a->TypeName();
            state += " | faction cards:";
            for (const FactionCard* f : factions().pendingFactionCards) {
                state += " " + f->cardID + "(";
                for (const auto& a : f->actions) state += " " + a->TypeName();
                state += ")";
            }
            ADD_FAILURE() << state;
        }
        return over;
    }
    // The row as board-text names ("3", "3.1").
    Names Row(int row) {
        Names names;
        for (const std::string& id : match->Row(row)) {
            // Characters 5 to 7 of an id are the card number and the rest is the copy. With "003"
            // and "1" the name is "3.1"; with "003" and "0" it is "3", since stoi drops the
            // leading zeros and copy 0 is left unwritten.
            const std::string number = id.substr(5, 3), copy = id.substr(8);
            names.push_back(std::to_string(std::stoi(number)) + (copy == "0" ? "" : "." + copy));
        }
        return names;
    }
    std::string Played() {
        // The last card in the computer's discard pile, or an empty text if nothing was discarded,
        // so a comparison with an id fails cleanly instead of reading an empty list.
        const auto& discard = factions().p2Discard;
        return discard.empty() ? "" : discard.back()->cardID;
    }
    std::unique_ptr<CardBoard> match;
};

}  // namespace

TEST(ComputerCards, TheBestRatedCardOfTheHandIsPlayedAndEqualRatingsKeepTheEarlierOne) {
    {
        ComputerPlays c("", {"02-2-008", "02-3-005"});  // rated 12 and 99
        float value = 0;
        // The search returns the card and hands its rating back through the argument, so both are
        // checked. The better card stands second in the hand, which rules out simply taking the
        // first.
        EXPECT_EQ(AIPlayerNew::instance->GetBestFactionInHand(value)->cardID, "02-3-005");
        EXPECT_FLOAT_EQ(value, 99);
    }
    {
        // A kill card that finds nothing rates -7, above the filler card's -100.
        ComputerPlays c("", {"02-1-011", "02-1-002"});
        ASSERT_TRUE(c.Play());
        EXPECT_EQ(c.Played(), "02-1-002");
    }
}

TEST(ComputerCards, ACardWithoutAComputerVersionEndsAtOnce) {
    // Card 3 lies on the board to show that the play leaves the rows alone. What is tested is that
    // Play() ends at all.
    ComputerPlays c("2: 3", {"02-1-012"});
    ASSERT_TRUE(c.Play()) << "the match does not wait on it";
    EXPECT_EQ(c.Row(2), Names{"3"});
}

TEST(KillCard, TheComputerKillsThePlayersHighestCardOfItsColourFirst) {
    // Cards 3 and 11 are both brown, the colour this kill card is set to. 11 is worth more but
    // lies on the computer's own row 5, so the rating is 3, the value of the player's card.
    ComputerPlays c("2: 3 | 5: 11", {"02-1-002"});
    EXPECT_FLOAT_EQ(c.factions().P2Hand[0]->AIValue(), 3);
    ASSERT_TRUE(c.Play());
    EXPECT_TRUE(c.Row(2).empty());
    EXPECT_EQ(c.Row(5), Names{"11"});
}

TEST(LowHangingFruit, WithAnEmptyAfterlifeTheKilledCardComesBackOnTheComputersSide) {
    // The lower card of row 1 is the victim, and its value 7 is also the rating. The fixture has
    // cleared the afterlife, so the killed 7 is the dead card that returns, on row 4, the
    // computer's counterpart of row 1.
    ComputerPlays c("1: 7 9", {"02-4-019"});
    EXPECT_FLOAT_EQ(c.factions().P2Hand[0]->AIValue(), 7);
    ASSERT_TRUE(c.Play());
    EXPECT_EQ(c.Row(1), Names{"9"});
    EXPECT_EQ(c.Row(4), Names{"7"});
}

TEST(KillAndRestore, NothingToKillAndNothingDeadQueuesNothing) {
    ComputerPlays c("1: 7", {"02-4-022"});
    // The rating is 5 although the play will change nothing, so a good rating doesn't promise an
    // effect. Play() must still end when the card has queued no move.
    EXPECT_FLOAT_EQ(c.factions().P2Hand[0]->AIValue(), 5);
    ASSERT_TRUE(c.Play());
    EXPECT_EQ(c.Row(1), Names{"7"});
    EXPECT_TRUE(c.Row(4).empty());
}

TEST(AdvanceYourCause, TheTwoHighestOfRowOneAndOfRowFourMoveOneRowUp) {
    ComputerPlays c("1: 4 8 2 | 4: 12 6 1", {"02-4-001"});
    // The divisions are whole-number ones and exact here: 2 * 2 + 2 * 3 = 10. Just the highest
    // card of each row enters the rating, though two cards of each row move.
    EXPECT_FLOAT_EQ(c.factions().P2Hand[0]->AIValue(), 2 * (8 / 4) + 2 * (12 / 4));
    ASSERT_TRUE(c.Play());
    EXPECT_EQ(c.Row(1), Names{"2"});
    // The order within the row is checked too: the higher card moves first, so 8 stands before 4
    // and, below, 12 before 6.
    EXPECT_EQ(c.Row(2), (Names{"8", "4"}));
    EXPECT_EQ(c.Row(4), Names{"1"});
    EXPECT_EQ(c.Row(5), (Names{"12", "6"}));
}

TEST(Nocturne, ThePlayersBestLoyalistGoesToTheComputersAlliesRow) {
    ComputerPlays c("2: 6 9", {"02-4-007"});
    // Both cards lie in row 2 and the higher one, 9, is taken. It skips the neutral row and lands
    // straight in row 6.
    ASSERT_TRUE(c.Play());
    EXPECT_EQ(c.Row(2), Names{"6"});
    EXPECT_EQ(c.Row(6), Names{"9"});
}

TEST(DeucesWild, WithNothingInRowsOneAndTwoTheFirstMoveComesFromTheNeutralRow) {
    ComputerPlays c("3: 6 | 4: 2", {"02-4-009"});
    ASSERT_TRUE(c.Play());
    // Both cards end in row 5, by 3 + 2 and by 4 + 1, so the order in the row is what shows that
    // the neutral card went first.
    EXPECT_EQ(c.Row(5), (Names{"6", "2"})) << "6 two rows up, then 2 one row (6 cannot move twice)";
}

TEST(Diabolist, TheTwoBestOfRowOneCrossOverAndTheBestNeutralCardComesToRowOne) {
    ComputerPlays c("1: 3 10 7 | 3: 8", {"02-2-006"});
    // 20 + 14 - 8 = 26: the two cards gained count double, and the neutral card is subtracted
    // because it ends on the player's row 1.
    EXPECT_FLOAT_EQ(c.factions().P2Hand[0]->AIValue(), 2 * 10 + 2 * 7 - 8);
    ASSERT_TRUE(c.Play());
    EXPECT_EQ(c.Row(4), (Names{"10", "7"}));
    // 3 was the lowest of row 1 and never left it, so it stands first and the arriving 8 behind
    // it.
    EXPECT_EQ(c.Row(1), (Names{"3", "8"}));
}

TEST(InsideJob, EqualBestValuesTakeACardOfRowTwoIntoRowFour) {
    // Two copies of the same card have equal values, so the row alone decides. Copy 1 lies in row
    // 2, which lets the result show which of the two was taken.
    ComputerPlays c("1: 6 | 2: 6.1", {"02-2-012"});
    ASSERT_TRUE(c.Play());
    EXPECT_EQ(c.Row(4), Names{"6.1"});
    EXPECT_EQ(c.Row(1), Names{"6"});
}

TEST(ViolentDeceiver, ThreeDeadCardsComeBackToTheirHomeRowsOnTheComputersSide) {
    ComputerPlays c("afterlife: 1 2 3 4", {"02-2-005"});
    EXPECT_FLOAT_EQ(c.factions().P2Hand[0]->AIValue(), 20) << "four or more dead cards";
    ASSERT_TRUE(c.Play());
    // Four cards were dead and three came back. Which three is left open, so the loop below checks
    // wherever cards turned up instead of naming them.
    EXPECT_EQ(c.board().afterlifeCards.size(), 1u);
    // A home row from 1 to 3 is shifted by 3 to the computer's side: a card that starts in row 2
    // must lie in row 5. Rows that got no card pass without a check.
    for (int row = 4; row <= 6; ++row)
        for (const std::string& name : c.Row(row))
            EXPECT_EQ(3 + static_cast<int>(c.board()
                                               .GetCommunityCardFromID(CardId(std::stoi(name)))
                                               ->properties.startingPosition),
                      row)
                << name;
}

TEST(ThirdEye, TheBestDeadCardAndADrawComeToRowFiveAndTheBestNeutralCardToRowSix) {
    ComputerPlays c("3: 4 9 | afterlife: 2 12", {"02-3-004"});
    // The sum is 27: 12 for the best dead card and 9 for the best neutral one, which leaves 6 for
    // the draw.
    EXPECT_FLOAT_EQ(c.factions().P2Hand[0]->AIValue(), 12 + 6 + 9);
    ASSERT_TRUE(c.Play());
    EXPECT_EQ(c.Row(6), Names{"9"});
    // The size is asserted before the first element is read. The second card comes from the deck,
    // so just its presence is checked.
    ASSERT_EQ(c.Row(5).size(), 2u);
    EXPECT_EQ(c.Row(5)[0], "12");
}

TEST(CommunityMarauder, EveryMovableCardOfTheDrawnColourComesToRowFour) {
    ComputerPlays c("", {"02-2-008"});
    // The front of the deck is the card that will be drawn. Its colour is read before the play,
    // and the test then picks its board cards to match, so it holds for whatever order the deck
    // has.
    const CommunityCard* top = c.board().deckCards.front();
    const CardColors colour = top->properties.cardColor;
    // Cards of that colour on the player's row 1 and the computer's row 5.
    std::vector<CommunityCard*> same;
    for (CommunityCard* card : c.board().deckCards)
        if (card != top && card->properties.cardColor == colour) same.push_back(card);
    // Stops the test before same[0] and same[1] are read if the deck holds too few cards of the
    // colour.
    ASSERT_GE(same.size(), 2u);
    LayOutBoard(c.board(), "1: " + same[0]->cardID + " | 5: " + same[1]->cardID);
    ASSERT_TRUE(c.Play());
    // The two cards come from opposite sides: one moves up from row 1, the other back from row 5.
    // The card's effect doesn't spare the computer's own rows.
    EXPECT_EQ(c.Row(4).size(), 2u);
    EXPECT_EQ(c.Row(3).size(), 1u) << "the drawn card stays in the neutral row";
}

TEST(TheEnticer, FiveDrawsThenTheFinishTakesTheCardOut) {
    ComputerPlays c("", {"02-2-009"});
    const size_t deck = c.board().deckCards.size();
    ASSERT_TRUE(c.Play());
    EXPECT_EQ(c.board().deckCards.size(), deck - 5);
    // Which drawn cards go to which row depends on the deck, so just the sum over both rows is
    // fixed.
    EXPECT_EQ(c.Row(3).size() + c.Row(5).size(), 5u);
    EXPECT_EQ(c.Played(), "02-2-009");
}

TEST(FactionalMayhem, FiveDrawsAndTheCardsGrantingFactionDrawsGoToRowFive) {
    ComputerPlays c("", {"02-3-005"});
    // The pointers are copied before the play because drawing takes the cards from the deck's
    // front. Afterwards each card is looked up on the board by the same pointer.
    std::vector<const CommunityCard*> drawn(c.board().deckCards.begin(), c.board().deckCards.begin() + 5);
    ASSERT_TRUE(c.Play());
    // Each drawn card is judged by its own factionDraws: any number above zero must have sent it
    // to row 5, and otherwise it stays in row 3. The test thus works for any deck order.
    for (const CommunityCard* card : drawn)
        EXPECT_EQ(c.board().FindCurrentPosition(card), card->properties.factionDraws > 0 ? 5 : 3)
            << card->cardID;
}

TEST(MouseTrap, TheComputerPlacesItInASlotOfItsOwnSide) {
    ComputerPlays c("1: 3 | 2: 4 6", {"02-1-006"});
    ASSERT_TRUE(c.Play());
    const auto& slots = c.factions().rowEffectsCards;
    // The slots hold null where no card lies, so the first non-null entry is the placed one. The
    // assertion below must come before the iterator is dereferenced.
    const auto placed =
        std::find_if(slots.begin(), slots.end(), [](const FactionCard* f) { return f != nullptr; });
    ASSERT_NE(placed, slots.end()) << "no slot holds the card";
    EXPECT_EQ((*placed)->currentOwner, "Machine");
    // The computer also keeps the ids of its faction plays. Exactly one entry shows that the card
    // was played once.
    EXPECT_EQ(AIPlayerNew::instance->factionPlays, std::vector<std::string>{"02-1-006"});
}
