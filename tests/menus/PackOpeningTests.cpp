// The pack window: the server's answer cut from its wrapper, the choice of three by identifier,
// what the kept cards pay or unlock, the reveal's timing, and a pending pack reopened once.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/menus/OpenPackManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

// A face that remembers what it was told.
struct RecordedFace : CardFace {
    std::string shown;
    bool description = false, obscure = false;
    Color obscuring{};
    float shine = 0, alpha = 1;
    bool gray = false;
    void Show(const FactionCardData& card) override { shown = card.cardID; }
    void ShowDescription(bool show) override { description = show; }
    bool Obscured() const override { return obscure; }
    void SetObscure(bool o) override { obscure = o; }
    void SetObscuringColor(Color c) override { obscuring = c; }
    void SetShine(float amount) override { shine = amount; }
    void SetGrayScale(bool g) override { gray = g; }
    void SetAlpha(float a) override { alpha = a; }
};

class Packs : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        GameObject* w = GameObject::Create("PackOpener", canvas);
        packs = w->AddComponent<OpenPackManager>();
        for (GameObject** control :
             {&packs->openButton, &packs->secondaryOpenButton, &packs->confirmButton, &packs->continueButton,
              &packs->openAnotherPackButton, &packs->backButton, &packs->helpTexts, &packs->communitySkinObj,
              &packs->ui}) {
            *control = GameObject::Create("Control", w);
        }
        packs->communitySkinObj->SetActive(false);  // closed by its own control
        packs->cardsPivot = UIFactory::CreateRect(w, "Cards", {});
        packs->cardObj = [](GameObject* parent) {
            GameObject* o = GameObject::Create("PackCard", parent);
            auto* card = o->AddComponent<PackCard>();
            card->face = std::make_unique<RecordedFace>();
            card->highlight = GameObject::Create("Highlight", o);
            card->duplicatedAnim = GameObject::Create("Duplicate", o);
            card->duplicatedAnim->SetActive(false);
            card->dnaText = UIFactory::CreateText(o, "Dna", "", 12, {});
            return card;
        };
        packs->packPF = [](GameObject* parent) {
            return GameObject::Create("Pack", parent)->AddComponent<CarbonPackAnimationEvents>();
        };
    }
    // A pack of these entries, as if reopened from the server's pending list.
    void Reopen(const std::string& entries) {
        hub->pendingPacks = {PendingPack{7, entries}};
        packs->RestorePackWindow();
        engine.RunFor(4);  // the model's opening and the card row
    }
    PackCard* Slot(int i) { return packs->allCards.at(i); }
    bool Shown(GameObject* o) { return o->activeSelf(); }

    PlayerData* hub = nullptr;
    GameObject* canvas = nullptr;
    OpenPackManager* packs = nullptr;
};

TEST(PackAnswer, TheRecordIsCutFromItsWrapperAndAnythingElseIsRefused) {
    auto good =
        OpenPackManager::CutAnswer(R"({"response":{"code":"12","cards":"01-1-001,01-3-001","package":"2"}})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->cards, "01-1-001,01-3-001");
    EXPECT_EQ(good->code, "12");
    for (const char* bad : {"", "{\"response\":", "{\"response\":{\"cards\":\"01-1-001\"", "<html>502</html>",
                            "{\"response\":[1,2,3]}"}) {
        EXPECT_FALSE(OpenPackManager::CutAnswer(bad)) << bad;
    }
    auto noCards = OpenPackManager::CutAnswer(R"({"response":{"code":"12","cards":7}})");
    ASSERT_TRUE(noCards);
    EXPECT_TRUE(noCards->cards.empty());
}

TEST_F(Packs, ThreeCardsByIdentifierOneCopyAtATimeAndConfirmOnlyAtThree) {
    Reopen("01-1-001,01-1-001,01-3-001,04-2-001,02-4-001");
    for (int i = 0; i < 5; ++i) ASSERT_NE(Slot(i), nullptr) << i;
    EXPECT_TRUE(Shown(packs->helpTexts));
    packs->SelectOrDeselectCard(Slot(0));
    packs->SelectOrDeselectCard(Slot(1));  // the other copy of a selected card: nothing
    EXPECT_FALSE(Slot(1)->selected);
    packs->SelectOrDeselectCard(Slot(2));
    EXPECT_FALSE(Shown(packs->confirmButton));
    packs->SelectOrDeselectCard(Slot(3));
    EXPECT_TRUE(Shown(packs->confirmButton));
    packs->SelectOrDeselectCard(Slot(4));  // a fourth: refused
    EXPECT_FALSE(Slot(4)->selected);
    EXPECT_EQ(packs->selectedCardsCount, 3);
    packs->SelectOrDeselectCard(Slot(2));  // a second tap deselects
    EXPECT_FALSE(Slot(2)->selected);
    EXPECT_FALSE(Shown(packs->confirmButton));
    packs->SelectOrDeselectCard(Slot(1));  // now the other copy may be chosen
    EXPECT_FALSE(Slot(1)->selected);       // ...no: one copy of that identifier is still selected
    packs->SelectOrDeselectCard(Slot(4));
    EXPECT_TRUE(Shown(packs->confirmButton));
}

TEST_F(Packs, OwnedKeptCardsPayTheirDnaNewOnesAreUnlockedAndTheRevealEndsWithTheClosingControls) {
    hub->unlockedCards = {"01-3-001", "01-1-001"};
    hub->localPlayer.premium_currency = 10;
    hub->localPlayer.packages = 0;
    Reopen("01-1-001,01-3-001,04-2-001,02-4-001,03-1-002");
    for (int slot : {0, 1, 2}) packs->SelectOrDeselectCard(Slot(slot));
    packs->RotateAllCards();
    EXPECT_EQ(hub->localPlayer.premium_currency, 10 + 5 + 100);
    EXPECT_EQ(Slot(1)->dnaText->text, Localized("loc_txt_packs_duplicated") + " +100 DNA");
    EXPECT_EQ(Slot(0)->dnaText->text, Localized("loc_txt_packs_duplicated") + " +5 DNA");
    EXPECT_TRUE(Shown(Slot(1)->duplicatedAnim));
    EXPECT_FALSE(Shown(Slot(2)->duplicatedAnim));
    EXPECT_EQ(hub->unlockedCards, (std::vector<std::string>{"01-3-001", "01-1-001", "04-2-001"}));

    // The last flip begins 1.2 s in; the closing controls come 0.6 s after it.
    engine.RunFor(1.7);
    EXPECT_FALSE(Shown(packs->continueButton));
    engine.RunFor(0.2);
    EXPECT_TRUE(Shown(packs->continueButton));
    EXPECT_FALSE(Shown(packs->openAnotherPackButton));  // no pack left
    EXPECT_FALSE(Shown(packs->communitySkinObj));
    auto* unkept = static_cast<RecordedFace*>(Slot(4)->face.get());
    EXPECT_TRUE(unkept->obscure);
    EXPECT_NEAR(unkept->obscuring.a, 0.8f, 1e-4);
    EXPECT_FALSE(unkept->description);
    EXPECT_FALSE(static_cast<RecordedFace*>(Slot(1)->face.get())->description);  // its DNA text instead
    EXPECT_TRUE(static_cast<RecordedFace*>(Slot(2)->face.get())->description);
}

TEST_F(Packs, ASkinComesAfterTheFlipsAndAPendingPackIsReopenedOnlyOnce) {
    std::string skin;
    packs->loadCardSkin = [&](const std::string& code) { skin = code; };
    hub->localPlayer.packages = 2;
    Reopen("01-1-001,01-3-001,04-2-001,02-4-001,03-1-002,00-0-001-1");
    EXPECT_TRUE(hub->pendingPacks.empty());
    EXPECT_EQ(hub->localPlayer.packages, 2);  // a reopening spends no pack
    for (int slot : {0, 1, 2}) packs->SelectOrDeselectCard(Slot(slot));
    packs->RotateAllCards();
    engine.RunFor(2.4);
    EXPECT_FALSE(Shown(packs->communitySkinObj));
    engine.RunFor(0.2);  // 1.3 s after the last flip began
    EXPECT_TRUE(Shown(packs->communitySkinObj));
    EXPECT_EQ(skin, "00-0-001-1");
    EXPECT_TRUE(Shown(packs->openAnotherPackButton));

    // The menu starting again in this run finds nothing left to reopen.
    GameObject::Create("Restore")->AddComponent<RestorePack>()->packManager = packs;
    engine.RunFrames(1);
    EXPECT_EQ(Slot(0)->ID, "01-1-001");
}

TEST_F(Packs, AnIdentifierTheCatalogueLacksLeavesItsSlotEmpty) {
    Reopen("01-1-001,99-9-999,04-2-001,02-4-001,03-1-002");
    EXPECT_EQ(Slot(1), nullptr);
    EXPECT_EQ(Slot(2)->ID, "04-2-001");
}

}  // namespace
}  // namespace kyx::test
