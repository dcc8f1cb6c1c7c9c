/*
 * Runs kills and revives in a headless match and pins the tick at which each effect happens. Most
 * tests feed a relayed string, which puts an action on the pending card's list, then step the
 * match while the hooks note effects with their tick. The request test checks the opposite
 * direction, from a queued request to the string sent. Noted ticks count from the start of the
 * fixture, so tests that compare them feed their move before the first tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "src/actions/KillReviveActions.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/actions/board/BoardChangeFixture.h"

using kyx::test::BoardChange;
using Particle = BoardActionHooks::Particle;

namespace {

// Must build the same text as the fixture's CastParticle hook, since TicksOf compares whole
// strings.
std::string P(Particle p) {
    return "particle " + std::to_string(static_cast<int>(p));
}

bool InAfterlife(CardManager& board, CommunityCard* card) {
    return std::find(board.afterlifeCards.begin(), board.afterlifeCards.end(), card) !=
           board.afterlifeCards.end();
}

class KillRevive : public ::testing::Test {
  protected:
    BoardChange c;
};

TEST_F(KillRevive, ANormalKillSlashesDustsLeavesTheListsAndDiesAtItsTicks) {
    CommunityCard* victim = c.Deal(4, CardColors::red);
    c.Feed("Bob/CardKillAction/" + victim->cardID + "/faction/None/0");
    // Stops one tick before the card leaves its row, so the next single ticks can separate the two
    // stages of dying.
    c.Tick(115);
    EXPECT_EQ(c.hooks.TicksOf(P(Particle::Slash)), std::vector<int>{31});
    EXPECT_EQ(c.hooks.TicksOf(P(Particle::KillDust)), std::vector<int>{111});
    EXPECT_EQ(c.board().FindCurrentPosition(victim), 4);
    c.Tick();  // 116
    EXPECT_EQ(c.board().FindCurrentPosition(victim), -1);
    // For exactly this tick the card is in neither a row nor the afterlife. Code that looks for it
    // in both places must cope with that.
    EXPECT_FALSE(InAfterlife(c.board(), victim));
    c.Tick();  // 117
    EXPECT_TRUE(InAfterlife(c.board(), victim));
    // RunOut returns only the ticks still left, here 5, so the 117 already spent are added.
    EXPECT_EQ(116 + 1 + c.RunOut(), 122);
    ASSERT_EQ(c.hooks.records.size(), 1u);
    EXPECT_EQ(c.hooks.records[0].kind, BoardRecord::Kind::CommKill);
}

TEST_F(KillRevive, EachModeLastsItsOwnTimeAndKillsAtItsOwnTick) {
    struct Case {
        int mode, deathTick, lasts;
    } cases[] = {{0, 117, 122}, {1, 117, 122}, {2, 83, 89}, {3, 132, 137}, {4, 271, 277}, {7, 117, 122}};
    for (const auto& k : cases) {
        CommunityCard* victim = c.Deal(2);
        ASSERT_TRUE(victim);
        c.Feed("Alice/CardKillAction/" + victim->cardID + "/faction/None/" + std::to_string(k.mode));
        // The fixture's tick keeps running from case to case, so each kill is timed with its own
        // counter. Mode 2, for example, has its victim in the afterlife at 83 and stays in the
        // list until 89.
        int died = 0, ticks = 0;
        // The limit lies above the longest mode, 277 ticks, so a kill that never finishes fails
        // the test and does not hang it.
        while (!c.F().empty() && ticks < 400) {
            c.Tick();
            ++ticks;
            if (!died && InAfterlife(c.board(), victim)) died = ticks;
        }
        EXPECT_EQ(died, k.deathTick) << "mode " << k.mode;
        EXPECT_EQ(ticks, k.lasts) << "mode " << k.mode;
    }
}

TEST_F(KillRevive, AKillFromARoundEffectListIsAlwaysNormal) {
    struct MomentCard : FactionCard {
        ActionList list;
        // Hands out the same list whatever the mode and turn, so the test can see what was queued
        // on the card.
        ActionList* ActionListFor(RoundEffectMode, int) override { return &list; }
    };
    auto* moment = kyx::GameObject::Create("Moment")->AddComponent<MomentCard>();
    // The card waits under TurnSt2 although the string says TurnSt1, because the opponent's
    // turn-start names are swapped on arrival.
    c.b.roundEffects().PendingList(RoundEffectMode::TurnSt2, c.b.game().round)->push_back(moment);
    // The string asks for mode 4, yet the action must come out Normal with the normal length. The
    // match is not ticked afterwards, so it does not matter that a0 was never dealt.
    c.Feed("Bob/CardKillAction/a0/roundEffect/TurnSt1/4");
    ASSERT_EQ(moment->list.size(), 1u);
    auto* kill = dynamic_cast<CardKillAction*>(moment->list.front().get());
    ASSERT_TRUE(kill);
    EXPECT_EQ(kill->killMode, KillMode::Normal);
    EXPECT_EQ(kill->processTicks, 120);
}

TEST_F(KillRevive, ADarkScarKillDrawsAnImpactEveryTickButShootsThreeTimes) {
    CommunityCard* victim = c.Deal(2);
    c.Feed("Bob/CardKillAction/" + victim->cardID + "/faction/None/2");
    // Keeps shared ownership, so the action stays readable whatever the list does with it.
    auto kill = std::dynamic_pointer_cast<CardKillAction>(c.F().front());
    c.Tick();
    int drawn = 0;
    for (int i = 0; i < 40; ++i) {
        kyx::Vector3 before = kill->lastRandomPos;
        c.Tick();
        if (kill->lastRandomPos.x != before.x || kill->lastRandomPos.y != before.y) ++drawn;
    }
    EXPECT_GE(drawn, 39);
    c.RunOut();
    // The three shots are 8 ticks apart, while the impact point moves on nearly every tick.
    EXPECT_EQ(c.hooks.TicksOf(P(Particle::Blaster)), (std::vector<int>{46, 54, 62}));
}

TEST(ImpactPoint, ATooSmallVictimStillGetsAPointWithinItsBounds) {
    kyx::RandomSource random(5);
    // A point can never lie 1.7 away from the previous one inside +-0.3: the redraws must stop.
    kyx::Vector3 p = CardKillAction::DrawImpactPoint(random, {0.1f, 0.1f, 1}, -2, {});
    EXPECT_LE(std::abs(p.x), 0.3f);
    EXPECT_LE(std::abs(p.y), 0.3f);
    EXPECT_FLOAT_EQ(p.z, -2);
    // A victim of normal size gets a point away from the previous one.
    kyx::Vector3 q = CardKillAction::DrawImpactPoint(random, {2, 2, 1}, 0, p);
    // The distance is required on both axes separately, not just along the line between the
    // points.
    EXPECT_GT(std::abs(q.x - p.x), 1.7f);
    EXPECT_GT(std::abs(q.y - p.y), 1.7f);
}

TEST_F(KillRevive, ARevivedCardGetsTheStatusOfItsRow) {
    struct Case {
        std::string sender;
        int wireRow, row;
        bool protectedAfter, drawIcons;
    } cases[] = {
        {"Alice", 7, 7, false, false}, {"Alice", 0, 0, true, false}, {"Alice", 3, 3, false, true},
        {"Alice", 2, 2, false, false}, {"Bob", 2, 4, false, false},  {"Bob", 7, 7, false, false},
        {"Bob", 9, 7, false, false},  // clamped, then mirrored with 7 kept
        {"Bob", 6, 0, true, false},
    };
    for (const auto& k : cases) {
        CommunityCard* card = c.Dead(CardColors::none);
        ASSERT_TRUE(card);
        // The row is in the sender's numbering: Bob's 2 lands in 6 - 2 = 4 and his 6 in row 0. The
        // landing row then decides the status, with row 0 protecting and row 3 turning on the draw
        // icons.
        c.Feed(k.sender + "/CardReviveAction/" + card->cardID + "/" + std::to_string(k.wireRow) +
               "/faction/None");
        ASSERT_EQ(c.F().size(), 1u) << k.sender << k.wireRow;
        int ticks = c.RunOut();
        EXPECT_EQ(ticks, 148);
        EXPECT_EQ(c.board().FindCurrentPosition(card), k.row) << k.sender << " row " << k.wireRow;
        EXPECT_EQ(card->statusManager.allyProtected, k.protectedAfter) << k.row;
        EXPECT_EQ(card->statusManager.activeDraws, k.drawIcons) << k.row;
    }
}

TEST_F(KillRevive, RequestsSendTheirStringsAndTheComputersReviveGoesOutUnderItsName) {
    CommunityCard* victim = c.Deal(4);
    // With the relay paused the requests do not get their own strings back, so each is cleared by
    // hand and the dead card stays dead for the later revives.
    c.b.relay().paused = true;
    c.Queue<CardKillRequest>(victim->cardID, KillMode::Chained);
    c.Tick();
    EXPECT_EQ(c.b.SentStrings().back(), "Alice/CardKillAction/" + victim->cardID + "/faction/None/4");
    c.F().clear();

    CommunityCard* dead = c.Dead();
    // Row 9 is clamped to 7 before sending, so the string already holds a valid row.
    c.Queue<CardReviveRequest>(dead, 9);
    c.Tick();
    EXPECT_EQ(c.b.SentStrings().back(), "Alice/CardReviveAction/" + dead->cardID + "/7/faction/None");
    c.F().clear();

    // The sender's name changes only with an AI opponent on its own turn, so both turn fields are
    // set to 2.
    c.b.hub().opponentIsAI = true;
    c.b.hub().opponentName = "Machine";
    c.b.game().turn = 2;
    c.b.game().prevTurn = 2;
    c.Queue<CardReviveRequest>(dead, 1);
    c.Tick();
    EXPECT_EQ(c.b.SentStrings().back(), "Machine/CardReviveAction/" + dead->cardID + "/1/faction/None");
}

}  // namespace
