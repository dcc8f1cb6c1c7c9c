/*
 * Checks how a card's status manager turns its list of statuses into value, colour, flags and skin
 * owner. A small wrapper owns one card; tests add statuses to it, run a derivation and read the
 * results back from the card and its manager. Two shared cards serve as the origin of statuses,
 * because the origin decides whether a status counts as a lasting effect and is applied last. The
 * closing test compares the incremental refresh with a full derivation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/cards/effects/LastingEffectCard.h"
#include "src/match/CommunityCard.h"

namespace {

// card must stay declared before s: members are initialised in declaration order, and s binds to
// the manager inside card.
struct Card4 {
    explicit Card4(int value = 4, CardColors color = CardColors::blue) {
        CommunityCardValues v;
        v.value = value;
        v.cardColor = color;
        card.SetProperties(v);
    }
    CommunityCard card;
    CommCardStatusManager& s = card.statusManager;
    // Runs the two derivation steps in this order and returns the card's value, so one expression
    // can derive and check.
    int Derive() {
        s.ModifyCardValue();
        s.UpdateStatus();
        return card.properties.value;
    }
};

LastingEffectCard lasting;  // father of lasting-effect statuses
FactionCard actionCard;     // an ordinary faction card

enum class Op { Set, Add, Mul };
struct Step {
    Op op;
    float number;
    bool fromLasting;
};

// A lasting step gets the shared lasting card as father, any other a null father, which counts as
// ordinary. The caller owns the result and moves it into the manager.
std::unique_ptr<CommCardStatus> Make(const Step& step) {
    FactionCard* father = step.fromLasting ? static_cast<FactionCard*>(&lasting) : nullptr;
    switch (step.op) {
        case Op::Set:
            return std::make_unique<ChangeValueStatus>(father, step.number);
        case Op::Add:
            return std::make_unique<AddToValueStatus>(father, step.number);
        case Op::Mul:
            return std::make_unique<MultiplyValueStatus>(father, step.number);
    }
    return nullptr;
}

}  // namespace

// Fractions go upwards: (4 + 3) * 1.5 = 10.5 gives 11, and -4.5 gives -4. With a lasting multiply
// by 3 added before an ordinary add of 1, a card of 2 becomes (2 + 1) * 3 = 9; plain arrival order
// would give 7.
TEST(CommCardStatusManager, ValueFollowsStatusesInListOrderWithLastingEffectsLastAndCeiling) {
    struct Case {
        const char* name;
        int start;
        std::vector<Step> steps;
        int expected;
    };
    const Case cases[] = {
        {"add then multiply", 4, {{Op::Add, 3, false}, {Op::Mul, 1.5f, false}}, 11},
        {"multiply then add", 4, {{Op::Mul, 1.5f, false}, {Op::Add, 3, false}}, 9},
        {"lasting add arrives before a set", 4, {{Op::Add, 2, true}, {Op::Set, 10, false}}, 12},
        {"set discards earlier add", 4, {{Op::Add, 5, false}, {Op::Set, 1, false}}, 1},
        {"positive half rounds up", 0, {{Op::Set, 5, false}, {Op::Add, -0.5f, false}}, 5},
        {"negative half rounds towards zero", 0, {{Op::Add, -4.5f, false}}, -4},
        {"lasting multiply after ordinary add", 2, {{Op::Mul, 3, true}, {Op::Add, 1, false}}, 9},
        {"no statuses", 7, {}, 7},
    };
    for (const Case& c : cases) {
        Card4 card(c.start);
        for (const Step& step : c.steps) card.s.Add(Make(step));
        EXPECT_EQ(card.Derive(), c.expected) << c.name;
    }
}

TEST(CommCardStatusManager, ColourIsTheLastColourChangeElseStarting) {
    Card4 card(4, CardColors::blue);
    // Kept so that this very status can be removed by address further down; it has to stay valid
    // while another status is added and removed.
    auto& red = card.s.Add<ColorChangeStatus>(&actionCard, CardColors::red);
    card.s.Add<ColorChangeStatus>(&actionCard, CardColors::green);
    card.Derive();
    EXPECT_EQ(card.card.properties.cardColor, CardColors::green);

    // The kind is tested before the cast, since only a ColorChangeStatus has the colour read here.
    // With green gone, the earlier red is the last change left.
    card.s.RemoveIf([](const CommCardStatus& st) {
        return st.Kind() == StatusKind::ColorChange &&
               static_cast<const ColorChangeStatus&>(st).newCardColor == CardColors::green;
    });
    card.Derive();
    EXPECT_EQ(card.card.properties.cardColor, CardColors::red);

    // Comparing addresses picks out this one status whatever its colour. The reference must not be
    // used afterwards.
    card.s.RemoveIf([&](const CommCardStatus& st) { return &st == &red; });
    card.Derive();
    EXPECT_EQ(card.card.properties.cardColor, CardColors::blue);

    // A lasting-effect recolouring stays last whatever arrives after it.
    card.s.Add<ColorChangeStatus>(&lasting, CardColors::purple);
    card.s.Add<ColorChangeStatus>(&actionCard, CardColors::orange);
    card.Derive();
    EXPECT_EQ(card.card.properties.cardColor, CardColors::purple);
    // The query answers with the last ordinary recolouring; the line after it checks that asking
    // did not overwrite the purple on the card.
    EXPECT_EQ(card.s.GetNoLECColor(), CardColors::orange);
    EXPECT_EQ(card.card.properties.cardColor, CardColors::purple);
}

TEST(CommCardStatusManager, NoLastingEffectValue) {
    struct Case {
        const char* name;
        Step last;
        int expected;
    };
    // Card worth 12 before its last status.
    const Case cases[] = {
        {"lasting multiply by 3", {Op::Mul, 3, true}, 12},
        {"lasting multiply by 0.5 truncates to 0", {Op::Mul, 0.5f, true}, 0},
        {"lasting multiply by -1", {Op::Mul, -1, true}, 12},
        {"lasting add 2", {Op::Add, 2, true}, 12},
        {"lasting set 3", {Op::Set, 3, true}, 12},
        {"ordinary multiply is kept", {Op::Mul, 2, false}, 24},
    };
    // The last status is already part of the derived value when the query is made: a lasting add
    // of 2 makes the card 14, yet the answer must be 12.
    for (const Case& c : cases) {
        Card4 card(12);
        card.s.Add(Make(c.last));
        card.Derive();
        EXPECT_EQ(card.s.GetNoLECValue(), c.expected) << c.name;
    }
    // The derivation itself is unchanged after the look-ahead.
    Card4 card(12);
    card.s.Add(Make({Op::Set, 3, true}));
    card.Derive();
    card.s.GetNoLECValue();
    EXPECT_EQ(card.card.properties.value, 3);
}

TEST(CommCardStatusManager, FlagsSkinAndDeath) {
    Card4 card;
    card.s.Add<ProtectedStatus>(nullptr);
    card.s.Add<ProtectedStatus>(nullptr);
    card.s.Add<FrozenStatus>(&actionCard);
    card.s.Add<ActiveDrawIconsStatus>();
    card.s.Add<AddToValueStatus>(&lasting, 3.0f);
    card.s.Add<AddToValueStatus>(&actionCard, 1.0f);
    card.s.UpdateCommunityCardSkin("Alice");
    EXPECT_EQ(card.Derive(), 8);
    EXPECT_TRUE(card.s.allyProtected);
    EXPECT_TRUE(card.s.frozen);
    EXPECT_TRUE(card.s.activeDraws);
    EXPECT_EQ(card.s.activeSkinOwner, "Alice");

    // No derivation is called after this, so Kill itself has to bring value and flags up to date:
    // the lasting 3 goes and 4 + 1 = 5 remains.
    card.s.Kill();
    EXPECT_TRUE(card.s.allyProtected);
    EXPECT_FALSE(card.s.frozen);
    EXPECT_FALSE(card.s.activeDraws);
    EXPECT_EQ(card.card.properties.value, 5);  // the ordinary add survives death
    EXPECT_EQ(card.s.activeSkinOwner, "Alice");
    EXPECT_EQ(card.s.CountOf(StatusKind::Protected), 2u);

    // The text "null" means no skin: it empties the owner and removes the skin status instead of
    // naming an owner.
    card.s.UpdateCommunityCardSkin("null");
    EXPECT_EQ(card.s.activeSkinOwner, "");
    EXPECT_EQ(card.s.CountOf(StatusKind::ActiveSkin), 0u);
}

TEST(CommCardStatusManager, RemovalByFatherCard) {
    Card4 card;
    FactionCard roundEffect;
    card.s.Add<ChangeValueStatus>(&roundEffect, 20.0f);
    card.s.Add<FrozenStatus>(&roundEffect);
    card.s.Add<ProtectedStatus>(&actionCard);
    EXPECT_EQ(card.Derive(), 20);
    // Takes the value and the freeze, which share this father, and leaves the protection from
    // actionCard. The value is back at 4 without a call to Derive, so the removal updates the
    // derived state too.
    card.s.RemoveRECStatus(&roundEffect);
    EXPECT_EQ(card.card.properties.value, 4);
    EXPECT_FALSE(card.s.frozen);
    EXPECT_TRUE(card.s.allyProtected);
}

// The card's frame refreshes the derived state only when something it comes from changed: after
// every kind of change, a full derivation must find nothing left to change.
TEST(CommCardStatusManager, TheFramesRefreshIsNeverStale) {
    struct Change {
        const char* name;
        std::function<void(Card4&)> apply;
    };
    // These run in order on one card, each starting from what the earlier ones left. The value
    // goes from 4 to 6, then 21, and to 7 once the lasting multiply is removed; the new starting
    // value of 9 makes it 12. Reordering the entries shifts these numbers.
    const Change changes[] = {
        {"a value status added by an action", [](Card4& c) { c.s.Add<AddToValueStatus>(&actionCard, 2.0f); }},
        {"a lasting multiply, then an ordinary add after it",
         [](Card4& c) {
             c.s.Add<MultiplyValueStatus>(&lasting, 3.0f);
             // Refreshing here applies the multiply before the ordinary add arrives. Adding 1 to
             // the 18 already derived would give 19; the right result is (4 + 2 + 1) * 3 = 21.
             c.s.Refresh();
             c.s.Add<AddToValueStatus>(&actionCard, 1.0f);
         }},
        {"a skin", [](Card4& c) { c.s.UpdateCommunityCardSkin("Bob"); }},
        {"the skin taken off again", [](Card4& c) { c.s.UpdateCommunityCardSkin("null"); }},
        {"a freeze and a recolouring",
         [](Card4& c) {
             c.s.Add<FrozenStatus>(&actionCard);
             c.s.Add<ColorChangeStatus>(&actionCard, CardColors::red);
         }},
        {"the lasting effect's value statuses removed", [](Card4& c) { c.s.RemoveValueChangeLECStatus(); }},
        {"the freeze removed without a derivation",
         [](Card4& c) {
             c.s.RemoveIf([](const CommCardStatus& st) { return st.Kind() == StatusKind::Frozen; });
         }},
        {"the value written over", [](Card4& c) { c.card.properties.value = 99; }},
        {"the colour written over", [](Card4& c) { c.card.properties.cardColor = CardColors::purple; }},
        {"a flag written over", [](Card4& c) { c.s.frozen = true; }},
        {"the starting value and colour changed",
         [](Card4& c) {
             c.card.properties.startingValue = 9;
             c.card.properties.startingCardColor = CardColors::gray;
         }},
        {"the look-ahead without the lasting effect",
         [](Card4& c) {
             c.s.Add<ChangeValueStatus>(&lasting, 3.0f);
             c.s.Refresh();
             c.s.GetNoLECValue();
             c.s.GetNoLECColor();
         }},
        {"every value status removed", [](Card4& c) { c.s.RestartCardValue(); }},
    };
    // One string covers the derived fields in a single comparison. A derived field left out of it
    // could go stale unnoticed.
    auto derived = [](Card4& c) {
        return std::to_string(c.card.properties.value) + " " +
               std::string(CardColorName(c.card.properties.cardColor)) + " " +
               std::to_string(c.s.modifiedValueF) + (c.s.frozen ? " frozen" : "") +
               (c.s.allyProtected ? " protected" : "") + (c.s.activeDraws ? " draws" : "") +
               " skin:" + c.s.activeSkinOwner;
    };
    Card4 card(4);
    card.s.Refresh();
    for (const Change& change : changes) {
        change.apply(card);
        card.s.Refresh();
        // Captured before Derive runs, because Derive would repair whatever the refresh had
        // missed.
        const std::string refreshed = derived(card);
        card.Derive();
        EXPECT_EQ(refreshed, derived(card)) << change.name;
        card.s.Refresh();
        EXPECT_EQ(refreshed, derived(card)) << change.name << ", refreshed again";
    }
    EXPECT_EQ(card.card.properties.value, 9);
}
