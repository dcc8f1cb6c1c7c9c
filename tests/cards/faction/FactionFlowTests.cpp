// Faction cards through a match on one client: the play from the hand to its removal, refused
// drops, the faction-play step, the moves that reach into the other player's cards, spawned copies
// and faction draws.
#include <gtest/gtest.h>

#include "src/actions/FactionFlowActions.h"
#include "src/actions/MoveEncoders.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingHooks.h"
#include "tests/cards/faction/FactionWorld.h"

using kyx::test::FactionWorld;
using kyx::test::LogCapture;

namespace {

// Installs itself as the faction hooks for its own lifetime and keeps the key of each message
// shown to the local player, so a test can count refusals. The destructor sets the hooks to null
// instead of putting an earlier set back, so two of these must not overlap.
struct MessageHooks : FactionHooks {
    MessageHooks() { FactionHooks::Set(this); }
    ~MessageHooks() override { FactionHooks::Set(nullptr); }
    std::vector<std::string> messages;
    void ShowLocalMessage(const std::string& key) override { messages.push_back(key); }
};

bool Contains(const std::vector<FactionCard*>& cards, const FactionCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Queues the step and runs one tick. With a playable card in the local hand the step stays in the
// queue and waits, which is the state a drop needs. With none it is already gone when this
// returns, so give the hand its card first.
std::shared_ptr<FactPlayAction> StartFactionPlay(FactionWorld& world) {
    auto play = std::make_shared<FactPlayAction>();
    world.game->pendingActions.push_back(play);
    world.Tick();
    return play;
}

TEST(FactionPlay, ACardGoesFromTheHandThroughItsScriptToItsRemoval) {
    FactionWorld world;
    kyx::test::RecordingTurnHooks turns;
    TurnActionHooks::Set(&turns);
    // The achievement counted at the end carries the local deck's faction, so the faction has to
    // be set before the play.
    world.hub.localFaction = Factions::razorcorp;

    FactionCard* card = world.GiveHand("02-1-019", "Alice");  // a card with no effect of its own
    world.GiveHand("02-1-011", "Alice");
    auto play = StartFactionPlay(world);
    ASSERT_TRUE(FactionCard::CurrentActionIsFactPlay());
    card->PlayFactionCard();
    // The faction-play step ends, the play request goes out, its echo takes the card from the hand.
    ASSERT_TRUE(world.RunUntil([&] { return !Contains(world.factions->P1Hand, card); }, 5));
    // The fields are sender, type, card and the player whose hand the card leaves, here Alice
    // twice.
    EXPECT_EQ(world.hub.sent.front(), "Alice/InsertFactionCardAction/02-1-019/Alice");
    EXPECT_FALSE(Contains(world.factions->P1Hand, card));
    // The card lies in the discard as soon as it leaves the hand, before its script has run. Being
    // in the discard is therefore no sign that a play is finished; the pending list is.
    EXPECT_TRUE(Contains(world.factions->p1Discard, card));
    EXPECT_EQ(card->currentOwner, "Alice");
    EXPECT_TRUE(world.factions->pendingFactionCards.empty()) << "pending only once the play is over";
    // This wait must be asserted on its own: the list is still empty here, so the next wait, for
    // an empty list, would succeed at once without the script having started.
    ASSERT_TRUE(world.RunUntil([&] { return !world.factions->pendingFactionCards.empty(); }, 200));
    // Its script has nothing to do: it finishes at its first step and leaves on the removal echo.
    EXPECT_TRUE(world.RunUntil([&] { return world.factions->pendingFactionCards.empty(); }, 10));
    EXPECT_EQ(world.hub.sent.back(), "Alice/RemoveFactionCard/02-1-019/Alice");
    EXPECT_EQ(world.hub.sent.size(), 2u) << "no lasting effect reacts, so no move check is sent";
    world.RunTicks(3);
    EXPECT_TRUE(world.game->pendingActions.empty());
    // The play in the local turn counts once for the local deck's faction.
    EXPECT_EQ(std::count(turns.achievements.begin(), turns.achievements.end(), "Played Razorcorp Card:1"), 1);
    TurnActionHooks::Set(nullptr);
}

TEST(FactionPlay, DropsOutsideTheFactionPlayOrOfCardsThatCannotBePlayedAreRefused) {
    FactionWorld world;
    MessageHooks hooks;

    FactionCard* playable = world.GiveHand("02-1-019", "Alice");
    FactionCard* unscripted = world.GiveHand("02-1-050", "Alice");
    // Moves the card first and then releases it. The three drops below share this path, so only
    // the state of the match and the card itself can make their results differ.
    auto drop = [](FactionCard* card) {
        card->transform().SetPosition({0, 0, -10});  // over the board
        card->OnReleaseDrag();
    };
    drop(playable);  // no faction-play step is being resolved
    // The playable card is still in the hand and keeps this step open, so the next drop is refused
    // because of its card and not for want of a step.
    StartFactionPlay(world);
    drop(unscripted);
    // Both reasons for a refusal give the same key: first no step was running, then the card had
    // no script. The cards stay in the hand and nothing reaches the hub.
    EXPECT_EQ(hooks.messages,
              (std::vector<std::string>{"loc_txt_match_message_cantplay", "loc_txt_match_message_cantplay"}));
    EXPECT_TRUE(Contains(world.factions->P1Hand, playable));
    EXPECT_TRUE(Contains(world.factions->P1Hand, unscripted));
    EXPECT_TRUE(world.hub.sent.empty());
    drop(playable);
    // An accepted drop only queues a request at the end of the match queue. The message count
    // staying at two shows that this third drop was not refused.
    EXPECT_EQ(world.game->pendingActions.back()->TypeName(), "InsertFactionCardRequest");
    EXPECT_EQ(hooks.messages.size(), 2u);
}

TEST(FactionPlay, TheStepPassesWithNoPlayableCardAndCanBeSkipped) {
    FactionWorld world;

    world.GiveHand("02-1-050", "Alice");  // nothing here can be played
    StartFactionPlay(world);
    // The single tick inside StartFactionPlay was enough for the step to find no playable card and
    // remove itself.
    EXPECT_TRUE(world.game->pendingActions.empty());
    world.GiveHand("02-1-019", "Alice");
    auto play = StartFactionPlay(world);
    world.RunTicks(5);
    EXPECT_EQ(world.game->pendingActions.size(), 1u) << "it holds the match queue";
    EXPECT_TRUE(play->Skippable());
}

// Each case feeds one string from Bob and expects either one new action or one logged drop. What
// touches only Bob's own cards passes without a card in play, while what reaches into Alice's
// cards needs one.
TEST(FactionMoves, MovesIntoTheOtherPlayersCardsNeedACardOfTheSenderInPlay) {
    FactionWorld world;
    world.game->round = 1;
    // Turn 2 belongs to the opponent, who sends the moves below.
    world.game->turn = world.game->prevTurn = 2;
    world.GiveHand("02-1-019", "Alice");
    world.GiveHand("02-1-011", "Bob");
    world.factions->P1FactionDeck.push_back(world.factions->MakeCard(world.hub.factionCards[1]));
    // One empty card in the pending list stands for the card in play. It stays in the list for the
    // whole test and the loop switches only its active flag, so an inactive placeholder must count
    // as no card in play.
    FactionCard* placeholder = world.game->emptyCardPF();
    world.factions->pendingFactionCards.push_back(placeholder);
    using namespace MoveWire;
    const auto F = ActionOrigins::faction;
    const auto none = RoundEffectMode::None;
    struct Case {
        std::string wire;
        bool cardInPlay;
        bool accepted;
    };
    // A draw names the deck's player, then the receiving player; Carol is no player here, so a
    // draw for her fails even with a card in play. Removing 02-1-016 from Alice fails because her
    // hand holds only 02-1-019, yet the same removal from Bob's own hand passes although he does
    // not hold it either. The spawn of 02-9-999 fails even for Bob himself.
    const Case cases[] = {
        {FactDraw("Bob", F, "Alice", "Bob"), false, false},
        {FactDraw("Bob", F, "Alice", "Bob"), true, true},
        {FactDraw("Bob", F, "Bob", "Bob"), false, true},
        {FactDraw("Bob", F, "Bob", "Carol"), true, false},
        {RemoveCardFromHand("Bob", "02-1-019", "Alice", F, none), false, false},
        {RemoveCardFromHand("Bob", "02-1-019", "Alice", F, none), true, true},
        {RemoveCardFromHand("Bob", "02-1-016", "Alice", F, none), true, false},
        {RemoveCardFromHand("Bob", "02-1-016", "Bob", F, none), false, true},
        {InsertFactionCard("Bob", "02-1-019", "Alice"), false, false},
        {SpawnFactionCard("Bob", "02-1-016", "Alice", F), false, false},
        {SpawnFactionCard("Bob", "02-9-999", "Bob", F), true, false},
        {SpawnFactionCard("Bob", "02-1-016", "Bob", F), false, true},
    };
    for (const Case& c : cases) {
        placeholder->SetPlaceholderActive(c.cardInPlay);
        // An accepted action can land on the placeholder or in the match queue. Both are emptied
        // so that each case counts from zero.
        placeholder->actions.clear();
        world.game->pendingActions.clear();
        LogCapture logs;
        world.FeedOpponent(c.wire);
        // The string is dispatched after the fixed step of this tick, so an accepted action is
        // still waiting in its list, not yet run and removed, when it is counted.
        world.Tick();
        const size_t built = placeholder->actions.size() + world.game->pendingActions.size();
        EXPECT_EQ(built, c.accepted ? 1u : 0u) << c.wire << " with a card in play: " << c.cardInPlay;
        EXPECT_EQ(logs.CountContaining("Bad move dropped"), c.accepted ? 0u : 1u) << c.wire;
    }
}

TEST(FactionCopies, SpawnedCopiesAreNumberedPerCardAcrossBothPlayersAndDrawn) {
    FactionWorld world;

    // A request drops the copy number, so copying a copy starts again from the catalogue card:
    // 02-1-016-04 becomes 02-1-016.
    EXPECT_EQ(SpawnFactionCardRequest("02-1-016-04", "Alice").cardID, "02-1-016");
    auto& queue = world.game->pendingActions;
    queue.push_back(std::make_shared<SpawnFactionCardAction>("02-1-016", "Alice"));
    queue.push_back(std::make_shared<SpawnFactionCardAction>("02-1-016", "Bob"));
    world.RunUntil([&] { return queue.empty(); }, 60);
    // The result of the wait is not checked, so these sizes are what protects the front() calls
    // below from an empty hand.
    ASSERT_EQ(world.factions->P1Hand.size(), 1u);
    ASSERT_EQ(world.factions->P2Hand.size(), 1u);
    FactionCard* mine = world.factions->P1Hand.front();
    EXPECT_EQ(mine->cardID, "02-1-016-00");
    // The counter belongs to the card and not to the player: Alice's copy took 00, so Bob's gets
    // 01 although it is the first in his hand. Identifiers of copies thus stay unique in the
    // match.
    EXPECT_EQ(world.factions->P2Hand.front()->cardID, "02-1-016-01");
    EXPECT_TRUE(mine->isCopy);
    EXPECT_EQ(mine->owner, "Alice");
    // Discarding a copy is a valid call that simply leaves the pile as it was.
    world.factions->AddToDiscard(mine, "Alice");
    EXPECT_TRUE(world.factions->p1Discard.empty());
}

TEST(FactionDraws, ADrawRequestWaitsBehindTheMatchQueueAndAnEmptyDeckDrawsNothing) {
    FactionWorld world;

    auto& queue = world.game->pendingActions;
    auto draw = std::make_shared<FactDrawRequest>("Alice", "Alice");
    auto other = std::make_shared<FactPlayAction>();
    queue = {draw, other};
    world.Tick();
    // One tick turned {draw, other} into {other, draw}: the request gave up its place instead of
    // running, and sent nothing.
    EXPECT_EQ(queue.back(), draw);
    EXPECT_TRUE(world.hub.sent.empty());
    queue.erase(queue.begin());  // the other step is done
    LogCapture logs;
    world.RunUntil([&] { return queue.empty(); }, 80);
    // The fields after the type are the origin, the deck's player and the receiving player. The
    // move is sent even though the deck is empty; the empty deck is reported once and the hand
    // stays as it was.
    EXPECT_EQ(world.hub.sent, (std::vector<std::string>{"Alice/FactDrawAction/gameManager/Alice/Alice"}));
    EXPECT_TRUE(world.factions->P1Hand.empty());
    EXPECT_EQ(logs.CountContaining("faction deck of Alice is empty"), 1u);
}

// Two draws waiting on the match queue: the first goes, then the second, in their order; neither
// steps behind the other for ever.
TEST(FactionDraws, TwoDrawsQueuedTogetherRunInTheirOrder) {
    FactionWorld world;
    auto& queue = world.game->pendingActions;
    auto first = std::make_shared<FactDrawRequest>("Alice", "Alice");
    auto second = std::make_shared<FactDrawRequest>("Bob", "Bob");
    auto other = std::make_shared<FactPlayAction>();
    // The first draw must step behind the other step but stay ahead of the second draw. Going to
    // the very end would give {other, second, first} and swap the two draws.
    queue = {first, other, second};
    world.Tick();
    EXPECT_EQ(queue, (ActionList{other, first, second})) << "the first waits behind the other step only";
    queue.erase(queue.begin());  // the other step is done
    // Once only draws are left, the first no longer steps back and runs, and the second follows
    // it.
    world.RunUntil([&] { return world.hub.sent.size() == 2; }, 400);
    EXPECT_EQ(world.hub.sent, (std::vector<std::string>{"Alice/FactDrawAction/gameManager/Alice/Alice",
                                                        "Alice/FactDrawAction/gameManager/Bob/Bob"}));
}

}  // namespace
