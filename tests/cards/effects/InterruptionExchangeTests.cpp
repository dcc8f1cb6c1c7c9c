// The interruption exchange between two clients: the menu offered at a moment to the player who
// may interrupt, the other client held until the answer, a chosen card booked into its moment's
// list on both clients, and a moment let pass by the skip or the countdown.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/cards/effects/InterruptionRFX.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/matchcontext/MatchContext.h"
#include "tests/cards/effects/InterruptionScenario.h"
#include "tests/support/TwoClientMatch.h"

using namespace kyx::test;

namespace {

// The list is the one for the client's current round, and a missing list counts as not pending.
// Cards are compared by address, so the card must come from the same client.
bool Pending(MatchClient& client, RoundEffectMode list, const InterruptionRFX* card) {
    auto* cards = client.roundEffects().PendingList(list, client.game().round);
    return cards && std::find(cards->begin(), cards->end(), card) != cards->end();
}

bool Waiting(MatchClient& client) {
    return client.installedHub->IsWaitingForPlayer();
}

// The text may stand anywhere in a message, so callers can leave out whatever precedes the
// action's name.
size_t Sent(MatchClient& client, const std::string& text) {
    return static_cast<size_t>(
        std::count_if(client.hub.sent.begin(), client.hub.sent.end(),
                      [&](const std::string& s) { return s.find(text) != std::string::npos; }));
}

// The clients swap turns, as at the end of a turn: the guest is on turn and runs the graph.
void GuestOnTurn(InterruptionScenario& s) {
    // Each client counts its own turn as 1 and the other's as 2. Both must be set together, or the
    // two would disagree about who is on turn.
    s.host().game().turn = 2;
    s.guest().game().turn = 1;
}

// The card stands in the host's list and in its mirror on the guest, activated in that turn.
void ExpectBooked(InterruptionScenario& s, RoundEffectMode onHostList, RoundEffectMode onGuestList,
                  InterruptionTurn turn) {
    InterruptionRFX* onHost = s.Card(s.host());
    InterruptionRFX* onGuest = s.Card(s.guest());
    // A fatal assertion leaves only this helper, not the calling test; it keeps the lines below
    // from dereferencing a null card.
    ASSERT_TRUE(onHost && onGuest);
    EXPECT_TRUE(Pending(s.host(), onHostList, onHost));
    EXPECT_TRUE(Pending(s.guest(), onGuestList, onGuest));
    EXPECT_EQ(onHost->ActiveTurn(), turn);
    EXPECT_EQ(onGuest->ActiveTurn(), turn);
}

}  // namespace

TEST(InterruptionExchange, ACardChosenInItsOwnersTurnIsBookedOnBothSidesAndLedByItsOwner) {
    InterruptionScenario s("Assembler", "1: 5", InterruptionSettings("MovePhaseEnd", "Self"));
    s.Lay();
    EXPECT_EQ(s.Offer(s.host(), InterruptionMoment::MovePhaseEnd), (Names{"Assembler"}));
    EXPECT_TRUE(Waiting(s.guest())) << "the other client waits for the answer";
    s.PressFirst(s.host());
    EXPECT_FALSE(Waiting(s.guest()));
    EXPECT_FALSE(s.host().context->interruptionMenu->state == InterruptionMenu::State::open);
    // The same moment has a different list on each side: the one ending in 1 is for the client's
    // own turn, the one ending in 2 for the other player's. In the host's turn that gives 1 on the
    // host and 2 on the guest.
    ExpectBooked(s, RoundEffectMode::MovePhEnd1, RoundEffectMode::MovePhEnd2, InterruptionTurn::Self);
    // The count must be exactly one: the choice is announced by a single message that carries the
    // card, its player and the turn.
    EXPECT_EQ(
        Sent(s.host(), "/ActivatedIRFXAction/" + std::string(kyx::test::kScriptedCardID) + "/Alice/Self/"),
        1u);
}

TEST(InterruptionExchange, ACardChosenInTheOpponentsTurnIsActivatedForThatTurn) {
    InterruptionScenario s("Assembler", "1: 5", InterruptionSettings("MovePhaseEnd", "Opponent"));
    s.Lay();
    // The swap comes after the card is laid, so the host still plays it in its own turn.
    GuestOnTurn(s);
    EXPECT_EQ(s.Offer(s.host(), InterruptionMoment::MovePhaseEnd), (Names{"Assembler"}));
    s.PressFirst(s.host());
    ExpectBooked(s, RoundEffectMode::MovePhEnd2, RoundEffectMode::MovePhEnd1, InterruptionTurn::Opponent);
}

TEST(InterruptionExchange, TheSkipAndTheCountdownLetTheMomentPass) {
    // Both ways of declining must leave the same state, so they share the checks below; each pass
    // starts from a fresh match.
    for (const bool timeOut : {false, true}) {
        SCOPED_TRACE(timeOut ? "the countdown runs out" : "the skip is pressed");
        InterruptionScenario s("Assembler", "1: 5");
        s.Lay();
        // The card's default moment is the turn start. Without an offer there would be no open
        // menu to skip or time out.
        ASSERT_FALSE(s.Offer(s.host(), InterruptionMoment::TurnStart).empty());
        InterruptionMenu& menu = *s.host().context->interruptionMenu;
        if (timeOut) {
            const double opened = kyx::Time::time();
            s.s().match.RunUntil([&] { return kyx::Time::time() - opened >= 4; });
            // Four seconds in, the text reads 6: it shows the time left, not the time gone.
            EXPECT_EQ(menu.timerText, "6");
            EXPECT_TRUE(Waiting(s.guest()));
            s.s().match.RunUntil([&] { return menu.state == InterruptionMenu::State::closed; }, 1000);
            EXPECT_EQ(menu.timerText, "0");
            // Closing is not enough; the menu must also have stayed open for the full countdown.
            EXPECT_GE(kyx::Time::time() - opened, InterruptionMenu::kCountdownSeconds);
        } else {
            s.s().match.With(s.host(), [&] { menu.Skip(); });
        }
        s.s().Agree("after the moment passed");
        // A passed moment is announced like a choice, but with null in place of the card and the
        // player.
        EXPECT_EQ(Sent(s.host(), "/ActivatedIRFXAction/null/null/Self/gameManager/None/TurnStart"), 1u);
        EXPECT_FALSE(Waiting(s.guest()));
        EXPECT_TRUE(s.host().game().turnControl->skippedInterrupt[0]) << "the own skip is noted locally";
        EXPECT_FALSE(s.guest().game().turnControl->opponentSkippedInterrupt[0]);
        EXPECT_TRUE(s.Card(s.host()) && s.Card(s.host())->PlayedFaceDown()) << "the card stays on the table";
    }
}

TEST(InterruptionMenu, OffersTheCardsWhoseMomentAndTurnFit) {
    InterruptionScenario s("Assembler", "1: 5");
    s.Lay();
    // One card serves all the cases, so each case sets its moment, turn and game-end flag anew
    // before asking.
    InterruptionRFX& card = *s.Card(s.host());
    using M = InterruptionMoment;
    using T = InterruptionTurn;
    struct Case {
        M cardMoment;
        T cardTurn;
        bool endOfGame;
        M asked;
        int turn;
        bool offered;
    };
    const Case cases[] = {
        {M::TurnStart, T::Self, false, M::TurnStart, 1, true},
        {M::TurnStart, T::Self, false, M::TurnStart, 2, false},
        {M::TurnStart, T::Opponent, false, M::TurnStart, 2, true},
        {M::TurnStart, T::Opponent, false, M::TurnStart, 1, false},
        {M::TurnStart, T::Both, false, M::TurnStart, 2, true},
        {M::TurnStart, T::Both, false, M::TurnEnd, 1, false},
        {M::TurnEnd, T::Self, true, M::GameEnd, 2, true},  // also offered at the game end
        {M::TurnEnd, T::Self, false, M::GameEnd, 1, false},
        {M::GameEnd, T::Opponent, false, M::GameEnd, 1, true},  // its turn does not matter there
    };
    s.s().match.With(s.host(), [&] {
        for (const Case& c : cases) {
            card.moment = c.cardMoment;
            card.turn = c.cardTurn;
            card.EndOfGame = c.endOfGame;
            const auto list = InterruptionMenu::GetList(s.host().name(), c.turn, c.asked);
            EXPECT_EQ(list.size(), c.offered ? 1u : 0u)
                << InterruptionMomentName(c.cardMoment) << "/" << InterruptionTurnName(c.cardTurn)
                << " asked at " << InterruptionMomentName(c.asked) << " in turn " << c.turn;
        }
        // The last case left the card set for the game end, where the host was just offered it.
        // The empty list therefore comes from the guest not owning the card.
        EXPECT_TRUE(InterruptionMenu::GetList(s.guest().name(), 1, M::GameEnd).empty())
            << "the guest has none";
    });
}

TEST(InterruptionRFX, TheBookedListFollowsTheTurnAndTheGameEnd) {
    InterruptionScenario s("Assembler", "1: 5", InterruptionSettings("StartingCard", "Both"));
    s.Lay();
    InterruptionRFX& card = *s.Card(s.host());
    GameManager& gm = s.host().game();
    s.s().match.With(s.host(), [&] {
        EXPECT_EQ(card.GetListToAddCard(), RoundEffectMode::StartCard1);
        gm.turn = 2;
        EXPECT_EQ(card.GetListToAddCard(), RoundEffectMode::StartCard2);
        // A round past the limit stands for the game end. From there the card's own moment no
        // longer picks the list; its EndOfGame flag does.
        gm.round = gm.RoundLimit() + 1;
        EXPECT_EQ(card.GetListToAddCard(), RoundEffectMode::None) << "no game-end list for this card";
        card.EndOfGame = true;
        EXPECT_EQ(card.GetListToAddCard(), RoundEffectMode::GameEnd2);
        // The turn is still 2 here, yet CorrectList1 names the list ending in 1, unlike
        // GetListToAddCard just above.
        EXPECT_EQ(card.CorrectList1(), RoundEffectMode::GameEnd1);
        // Turn and round go back to the fixture's starting values before the scenario is torn
        // down.
        gm.turn = 1;
        gm.round = 1;
    });
}

TEST(InterruptionMatch, ScriptedPlayersPlayTheirInterruptionsOrLetTheMenuTimeOut) {
    const kyx::test::MatchConfig config = kyx::test::InterruptionMatchConfig();
    kyx::test::TwoClientMatch match(config);
    match.guest().interruptionAnswer = kyx::test::InterruptionAnswer::TimeOut;
    match.StartMatch();
    // The counts below mean something only for a finished match, so a stalled one stops the test
    // here.
    ASSERT_TRUE(match.PlayUntilFinished());
    // The flag selects what is counted: with true the activations without a card, with false those
    // that name one.
    auto activations = [](MatchClient& client, bool skips) {
        return std::count_if(client.hub.sent.begin(), client.hub.sent.end(), [skips](const std::string& s) {
            return s.find("/ActivatedIRFXAction/") != std::string::npos &&
                   (s.find("/ActivatedIRFXAction/null/") != std::string::npos) == skips;
        });
    };
    EXPECT_GT(activations(match.host(), false), 0) << "the host played interruption cards";
    EXPECT_GT(activations(match.guest(), true), 0) << "the guest's menu timed out";
    EXPECT_EQ(activations(match.guest(), false), 0);
}
