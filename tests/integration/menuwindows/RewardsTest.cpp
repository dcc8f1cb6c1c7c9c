// Rewards through the real stand-in server: two pending rewards, each dialog closed with a click on
// its button, reach the counters as the server credits them, and the shop sells a pack with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/community/RewardsManager.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/integration/menuwindows/MenuWindow.h"

namespace kyx::test {
namespace {

class MenusInWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("menus-in-windows-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    bool Seed(MenuWindow& c, const std::string& path, const std::string& json) {
        auto r = WebRequest::PostRaw(server.apiBase() + path, json, "application/json");
        r->Send();
        return c.Until([&] { return r->isDone(); }) && r->succeeded();
    }
    DevServer server;
    std::filesystem::path folder;
};

std::string Shown(const char* counter) {
    GameObject* o = GameObject::Find(counter);
    return o ? o->GetComponent<Text>()->text : "no " + std::string(counter);
}

// The shown dialog's confirming button: the one its keys keep the focus on.
GameObject* ConfirmButtonOf(KyxDefaultAlert* dialog) {
    auto* keys = dialog->gameObject().GetComponent<DialogKeys>();
    return keys && keys->firstButton ? &keys->firstButton->gameObject() : nullptr;
}

// The dialog of that title, open, not closing and laid out (a click lands where it is drawn).
KyxDefaultAlert* OpenDialog(const std::string& title) {
    for (KyxDefaultAlert* d : KyxAlertManager::Shown()) {
        if (d->TitleShown() != title || d->closing() || !d->alert || d->alert->step() != 1) continue;
        GameObject* button = ConfirmButtonOf(d);
        if (button && RectTransform::Of(button)->CanvasRect().width > 0) return d;
    }
    return nullptr;
}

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
