// Rewards through the real stand-in server: two pending rewards, each dialog closed with a click on
// its button, reach the counters as the server credits them, and the shop sells a pack with them.
#include "src/community/RewardsManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

TEST_F(MenusInWindows, TwoRewardsClosedWithTheMouseReachTheCountersAndTheShopSellsAPackWithThem) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(Seed(ann, "test/seed/currency/Ann", R"({"credits": 80, "dna": 0, "packages": 0})"));
    ASSERT_TRUE(Seed(ann, "test/seed/rewards/Ann",
                     R"([{"title": "Credits", "description": "d", "type": "CREDIT", "code": "1000"},
                         {"title": "Dna", "description": "d", "type": "DNA", "code": "100"}])"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    ASSERT_TRUE(ann.Until([&] { return Shown("EnergyCount") == "80"; })) << Shown("EnergyCount");

    for (const char* title : {"Credits", "Dna"}) {
        KyxDefaultAlert* dialog = nullptr;
        ASSERT_TRUE(ann.Until([&] { return (dialog = OpenDialog(title)) != nullptr; })) << title;
        ASSERT_TRUE(ann.ClickWhenReachable(ConfirmButtonOf(dialog))) << title;
    }
    ASSERT_TRUE(ann.Until([&] { return Shown("EnergyCount") == "1080" && Shown("ADNCount") == "100"; }))
        << Shown("EnergyCount") << " credits, " << Shown("ADNCount") << " DNA";
    EXPECT_EQ(ann.hub->localPlayer.common_currency, 1080);

    // The pack of 100 credits: bought at once, no refusal for want of credits.
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("ShopButton")));
    ASSERT_TRUE(ann.Until([&] { return GameObject::Find("PacksTab") != nullptr; }));
    ASSERT_TRUE(ann.Click("PacksTab"));
    GameObject* buy = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        GameObject* row = GameObject::Find("PacksPivot");
        buy = row && !row->children().empty() ? row->children().front()->FindChild("BuyButton") : nullptr;
        return buy && buy->activeInHierarchy();
    }));
    ASSERT_TRUE(ann.ClickWhenReachable(buy));
    KyxDefaultAlert* confirm = nullptr;
    ASSERT_TRUE(
        ann.Until([&] { return (confirm = OpenDialog(Localized("loc_tit_store_alerttitle"))) != nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(ConfirmButtonOf(confirm)));
    ASSERT_TRUE(ann.Until([&] { return Shown("PacksCount") == "1"; })) << Shown("PacksCount");
    EXPECT_EQ(Shown("EnergyCount"), "980");
}

}  // namespace
}  // namespace kyx::test
