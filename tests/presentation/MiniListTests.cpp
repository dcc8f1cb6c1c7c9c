/*
 * Exercises the card lists and the played-card screen by calling their handlers directly and then
 * running frames until the fades settle. In the list, hovering a mini or pressing it to pin it
 * selects a card, and the shared preview fades from one face to the next, with a pin taking
 * precedence over a hover. The interruption panel reuses that behaviour on cards taken from a menu
 * whose state the test sets by hand. The remaining tests check how names of art and screens follow
 * from a card's faction and rarity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/match/FactionCard.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/cards/effects/InterruptionRFX.h"
#include "src/presentation/faces/FactionMiniList.h"
#include "src/presentation/match/InterruptionPanel.h"
#include "src/presentation/hud/PlayAnnouncement.h"

using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

// Stands in for a real list: card i goes to slot i, and a slot beyond the last card is hidden and
// handed null.
struct TestList : FactionMiniList {
    std::vector<FactionCard*> cards;
    bool IsOpen() const override { return false; }
    void UpdateList() override {
        for (size_t i = 0; i < miniDesigners.size(); ++i) {
            miniDesigners[i]->gameObject().SetActive(i < cards.size());
            miniDesigners[i]->UpdateDesign(i < cards.size() ? cards[i] : nullptr, true);
        }
    }
};

// A list of two minis beside its preview face, shown as a subclass would show it.
class MiniList : public ::testing::Test {
  protected:
    MiniList() {
        GameObject* root = &ui::CreateCanvas("List", {1280, 720})->gameObject();
        // Kept inactive while it is built, so that the list does not wake before its parent,
        // preview group and preview face are assigned. Activating it at the end starts everything
        // with those fields in place.
        root->SetActive(false);
        GameObject* minis = &ui::CreateRect(root, "Minis", {{0, 1}, {0, 0}, {300, 100}})->gameObject();
        for (int i = 0; i < 2; ++i)
            FF_MiniDesigner::Create(minis, "Mini" + std::to_string(i),
                                    {{0, 1}, {0, -50.f * i}, {300, 46}, {0, 1}});
        GameObject* preview = &ui::CreateRect(root, "Preview", {{1, 1}, {0, 0}, {220, 300}})->gameObject();
        list = root->AddComponent<TestList>();
        list->miniDesignersParent = minis;
        list->bigCardGroup = preview->AddComponent<kyx::CanvasGroup>();
        list->bigCardDesigner =
            FactionCardDesignerCanvas::Create(preview, "Face", {{0.5f, 0.5f}, {0, 0}, {220, 300}});
        list->disableOnStart = false;
        for (const char* name : {"Alpha Strike", "Beta Shield"}) {
            auto* card = GameObject::Create(name)->AddComponent<FactionCard>();
            card->cardName = name;
            card->faction = Factions::razorcorp;
            list->cards.push_back(card);
        }
        root->SetActive(true);
        engine.RunFrames(1);
        // Has to follow the first frame: the list gathers its minis from their parent by itself,
        // and until then there are no slots to fill.
        list->UpdateList();
        a = list->cards[0];
        b = list->cards[1];
    }
    FF_MiniDesigner& Mini(int i) { return *list->miniDesigners.at(static_cast<size_t>(i)); }
    std::string PreviewName() { return list->bigCardDesigner->nameLbl->text; }
    bool PreviewShown() { return list->bigCardGroup->gameObject().activeSelf(); }
    // Calls the handler with a blank event, so no pointer position or hit test is involved.
    // Entering one mini does not send an exit to another; a test that wants one calls it.
    void Enter(int i) {
        kyx::PointerEventData e;
        Mini(i).OnPointerEnter(e);
    }
    void Exit(int i) {
        kyx::PointerEventData e;
        Mini(i).OnPointerExit(e);
    }
    // Both conditions are needed, because the card can already be the one showing while its face
    // is still fading in. Gives up with false after 5 seconds.
    bool SettlesOn(FactionCard* card) {
        return engine.RunUntil([&] { return list->cardShowing == card && list->bigCardGroup->alpha == 1; },
                               5);
    }

    kyx::Engine engine;
    TestList* list = nullptr;
    FactionCard *a = nullptr, *b = nullptr;
};

TEST_F(MiniList, HoveringAnotherCardFadesTheOldFaceOutBeforeTheNewOneIsBuilt) {
    ASSERT_EQ(list->miniDesigners.size(), 2u);
    EXPECT_EQ(Mini(0).miniList, list);
    Enter(0);
    ASSERT_TRUE(SettlesOn(a));
    EXPECT_EQ(PreviewName(), "Alpha Strike");
    EXPECT_TRUE(PreviewShown());

    Enter(1);
    bool reachedZero = false;
    // Watches every frame of the swap from the first card to the second, for at most 300 frames.
    for (int frame = 0; frame < 300 && !(list->cardShowing == b && list->bigCardGroup->alpha == 1); ++frame) {
        engine.RunFrames(1);
        if (PreviewName() == "Beta Shield") {
            // Latches once alpha 0 is seen. The first frame with the new name must itself be at 0,
            // and the later frames may then fade in. Together with the check in the other branch,
            // this ties the swap to the very frame in which the old face vanishes.
            reachedZero = reachedZero || list->bigCardGroup->alpha == 0;
            EXPECT_TRUE(reachedZero) << "the new face was built while the old one was visible";
        } else {
            EXPECT_GT(list->bigCardGroup->alpha, 0) << "the old face stayed at alpha 0";
        }
    }
    EXPECT_EQ(list->cardShowing, b);

    // Leaving a card that is not the hovered one keeps the hover; leaving the hovered one
    // fades the preview out and hides it.
    Exit(0);
    EXPECT_EQ(list->HoveredCard(), b);
    Exit(1);
    EXPECT_EQ(list->HoveredCard(), nullptr);
    ASSERT_TRUE(engine.RunUntil([&] { return !PreviewShown(); }, 5));
    EXPECT_EQ(list->cardShowing, nullptr);
    EXPECT_EQ(list->bigCardGroup->alpha, 0);
}

TEST_F(MiniList, APinnedCardHoldsThePreviewUntilPressedAgain) {
    // Pressing a mini toggles its pin. The first card is now pinned, and the hover on the second
    // that follows must not take the preview from it.
    Mini(0).ButtonFunction();
    EXPECT_EQ(list->HighlightedCard(), a);
    Enter(1);
    ASSERT_TRUE(SettlesOn(a));
    // Another second of frames, in case the hovered card would take over late.
    engine.RunFrames(30);
    EXPECT_EQ(list->cardShowing, a);
    // The pinned mini lights its outline, the hovered one its indicator.
    EXPECT_GT(Mini(0).outline->color.a, 0.9f);
    EXPECT_NEAR(Mini(1).hoverIndicator->color.a, 0.2f, 0.02f);
    EXPECT_FALSE(Mini(1).outline->enabled());

    Mini(0).ButtonFunction();  // unpins: the hovered card is previewed
    EXPECT_EQ(list->HighlightedCard(), nullptr);
    ASSERT_TRUE(SettlesOn(b));

    // With this off, a second press no longer unpins. The presses run from no pin to the first
    // card, stay on the first card, then move to the second.
    list->allowDisableBigCard = false;
    Mini(0).ButtonFunction();
    Mini(0).ButtonFunction();
    EXPECT_EQ(list->HighlightedCard(), a);
    Mini(1).ButtonFunction();  // another press pins the other card
    EXPECT_EQ(list->HighlightedCard(), b);
}

TEST_F(MiniList, HiddenAndShownAgainItListensOnlyOnce) {
    list->gameObject().SetActive(false);
    Mini(0).ButtonFunction();
    EXPECT_EQ(list->HighlightedCard(), nullptr);  // hidden: not listening
    // Two more activations follow the first. Handlers added on each without being removed would
    // pile up, and an even number of them would pin and unpin the card in one press.
    list->gameObject().SetActive(true);
    list->gameObject().SetActive(false);
    list->gameObject().SetActive(true);
    Mini(0).ButtonFunction();
    EXPECT_EQ(list->HighlightedCard(), a);  // once: a second handler would unpin it again
}

// A seen card's name is built from its faction's art word, or neutral for a neutral rarity, and
// then the card name in lower case without spaces. An unseen card gives away its faction alone,
// even when its rarity is neutral.
TEST(MiniFaces, TheArtNameFollowsFactionRarityAndWhetherTheCardIsSeen) {
    kyx::Engine engine;
    auto* card = GameObject::Create("Card")->AddComponent<FactionCard>();
    struct Case {
        Factions faction;
        Rarities rarity;
        bool visible;
        const char* art;
    } cases[] = {
        {Factions::alphaguard, Rarities::epic, true, "mini_veravudare_orbitalstrike"},
        {Factions::shadowcell, Rarities::neutral, true, "mini_neutral_orbitalstrike"},
        {Factions::dawnlight, Rarities::legendary, false, "mini_dawnlight"},
        {Factions::razorcorp, Rarities::neutral, false, "mini_razorcorp"},
    };
    // The doubled space checks that every space is dropped, not just one between words.
    card->cardName = "Orbital  Strike";
    for (const Case& c : cases) {
        card->faction = c.faction;
        card->rarity = c.rarity;
        EXPECT_EQ(FF_MiniDesigner::ArtName(*card, c.visible), c.art);
    }
}

}  // namespace

namespace {

// Its action is empty, so the panel can list and pin it without anything being played.
struct OfferedCard : InterruptionRFX {
    void DoActionsAndLeadRequests() override {}
};

TEST(InterruptionPanelTest, ItListsTheOfferedCardsAndHoldsThePointerWhileOneIsPinned) {
    kyx::Engine engine;
    auto* menu = GameObject::Create("InterruptionMenu")->AddComponent<InterruptionMenu>();
    InterruptionPanel* panel = InterruptionPanel::Create();
    engine.RunFrames(1);
    ASSERT_EQ(panel->miniDesigners.size(), InterruptionPanel::kSlots);
    EXPECT_FALSE(panel->Shown());
    for (const char* name : {"Last Stand", "Ambush"}) {
        auto* card = GameObject::Create(name)->AddComponent<OfferedCard>();
        card->cardName = name;
        menu->shown.push_back(card);
    }
    // The test writes the list and the state straight into the menu. The panel gets no call and
    // has to notice both in its own update, then widen until the box reaches full scale.
    menu->state = InterruptionMenu::State::open;
    ASSERT_TRUE(engine.RunUntil([&] { return panel->box->transform().localScale.x == 1; }, 2));
    for (size_t i = 0; i < InterruptionPanel::kSlots; ++i)
        EXPECT_EQ(panel->miniDesigners[i]->gameObject().activeSelf(), i < 2) << i;
    EXPECT_EQ(panel->miniDesigners[1]->currentCard, menu->shown[1]);
    // Listing the cards does not count as open; that comes with a pin, as the checks after the
    // press show.
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(panel->bigCardBtn->gameObject().activeSelf());

    panel->miniDesigners[1]->ButtonFunction();  // pins the card: the preview offers its play button
    engine.RunFrames(1);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(menu->highlighted, menu->shown[1]);
    EXPECT_TRUE(panel->bigCardBtn->gameObject().activeSelf());
    ASSERT_TRUE(engine.RunUntil([&] { return panel->cardShowing == menu->shown[1]; }, 2));
    EXPECT_EQ(panel->bigCardDesigner->nameLbl->text, "Ambush");

    // Closing has to clear the pin on both sides, in the panel and in the menu's highlighted card,
    // so that the next offer starts with nothing chosen.
    menu->state = InterruptionMenu::State::closed;  // narrows shut and forgets the pin
    ASSERT_TRUE(engine.RunUntil([&] { return !panel->Shown(); }, 2));
    EXPECT_EQ(panel->HighlightedCard(), nullptr);
    EXPECT_EQ(menu->highlighted, nullptr);
    EXPECT_FALSE(panel->IsOpen());
}

}  // namespace

namespace {

TEST(PlayAnnouncementTest, APlayedCardShowsOnTheScreenOfItsRarityUntilHidden) {
    kyx::Engine engine;
    PlayAnnouncement* announcement = PlayAnnouncement::Create();
    auto* card = GameObject::Create("Card")->AddComponent<FactionCard>();
    card->cardName = "Orbital Strike";
    card->faction = Factions::dawnlight;
    // Four rarities share three screens, since action and neutral both use the common one.
    const std::pair<Rarities, const char*> screens[] = {
        {Rarities::action, "PlayedEpicScreen/PlayedCommonScreen_Razor_PFC"},
        {Rarities::neutral, "PlayedEpicScreen/PlayedCommonScreen_Razor_PFC"},
        {Rarities::epic, "PlayedEpicScreen/PlayedEpicScreen_Razor_PFC"},
        {Rarities::legendary, "PlayedEpicScreen/PlayedLegendaryScreen_Razor_PFC"},
    };
    for (const auto& [rarity, screen] : screens) {
        card->rarity = rarity;
        // Shown again each time without hiding first, so every call has to replace the screen of
        // the one before.
        announcement->Show(*card);
        EXPECT_EQ(announcement->shownScreen, screen);
    }
    engine.RunFrames(1);
    EXPECT_TRUE(announcement->Shown());
    EXPECT_EQ(announcement->designer->cardName->text, "Orbital Strike");
    EXPECT_EQ(announcement->designer->nameLbl->text, "Orbital Strike");
    announcement->Hide();
    EXPECT_FALSE(announcement->Shown());
}

}  // namespace
