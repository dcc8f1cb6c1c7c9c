// What the shop and the collection say, as a player reads them in the window: each price names its
// currency, a pack's cards tell what they are before three are kept, a duplicate's banner leaves
// the card's texts in sight, and the collection's window covers the area's title.
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/StoreController.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > 0.5f;
}

// The texts written under root, outside `skip`, shown or not: a text the reveal hides (a kept
// duplicate's rule) still has its place on the face.
void WrittenTexts(GameObject* root, const GameObject* skip, std::vector<Text*>& out) {
    if (root == skip) return;
    if (Text* t = root->GetComponent<Text>(); t && !t->text.empty()) out.push_back(t);
    for (const auto& child : root->children()) WrittenTexts(child.get(), skip, out);
}

// Each tile's price says its currency in words beside the number, and the purchase's question says
// what the pack costs.
TEST_F(MenusInWindows, EachShopPriceNamesItsCurrencyAndThePurchaseAsksWithItsPrice) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(Seed(ann, "test/seed/currency/Ann", R"({"credits": 5000, "dna": 5000, "packages": 0})"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("ShopButton")));
    ASSERT_TRUE(ann.Until([&] { return GameObject::Find("PacksTab") != nullptr; }));
    ASSERT_TRUE(ann.Click("PacksTab"));
    GameObject* row = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        row = GameObject::Find("PacksPivot");
        return row && !row->children().empty() && row->children().front()->activeInHierarchy();
    }));
    for (const auto& tile : row->children()) {
        auto* offer = tile->GetComponent<ShopNormalPanel>();
        ASSERT_NE(offer, nullptr);
        const bool dna = offer->cost_dna > 0;
        EXPECT_EQ(offer->price1->text, std::to_string(dna ? offer->cost_dna : offer->cost_credits));
        EXPECT_EQ(offer->currencyName->text, dna ? "DNA" : "Credits") << offer->title->text;
        const Rect price = MenuWindow::ScreenRect(&offer->price1->gameObject());
        const Rect name = MenuWindow::ScreenRect(&offer->currencyName->gameObject());
        EXPECT_LE(price.x + price.width, name.x + 0.5f) << "the name follows the number";
    }
    // The first tile: one pack for credits.
    ShopNormalPanel* first = row->children().front()->GetComponent<ShopNormalPanel>();
    ASSERT_TRUE(ann.ClickWhenReachable(first->gameObject().FindChild("BuyButton")));
    KyxDefaultAlert* confirm = nullptr;
    ASSERT_TRUE(
        ann.Until([&] { return (confirm = OpenDialog(Localized("loc_tit_store_alerttitle"))) != nullptr; }));
    EXPECT_EQ(confirm->DescriptionShown(), "Buy " + std::to_string(first->quantity) + " Packs?\nPrice: " +
                                               std::to_string(first->cost_credits) + " Credits");
}

TEST_F(MenusInWindows, APacksCardsTellWhatTheyAreAndADuplicatesBannerLeavesTheirTextsInSight) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(Seed(ann, "test/seed/currency/Ann", R"({"credits": 0, "dna": 0, "packages": 1})"));
    const std::vector<std::string> ids = {"02-1-019", "01-2-003", "01-3-002", "02-2-001", "03-3-001"};
    ASSERT_TRUE(Seed(ann, "test/seed/next-pack/Ann", nlohmann::json(ids).dump()));
    ASSERT_TRUE(ann.LogIn("Ann"));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("OpenPackButton")));
    GameObject* openThis = nullptr;
    ASSERT_TRUE(ann.Until([&] { return (openThis = GameObject::Find("OpenThisPackButton")) != nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(openThis));
    auto* packs = ann.engine.FindObjectOfType<OpenPackManager>();
    ASSERT_TRUE(ann.Until([&] {
        return packs->helpTexts->activeInHierarchy() &&
               std::all_of(packs->allCards.begin(), packs->allCards.end(), [](PackCard* c) { return c; });
    }));

    // While their backs show, each card names itself, its rarity and its faction under it.
    const struct {
        const char* name;
        const char* rarity;
        const char* faction;
    } expected[] = {
        {"Blank Contract", "Action", "loc_txt_faction_razorcorp"},
        {"Neighbourhood Watch", "Epic", "loc_txt_faction_veravudare"},
        {"Anthem of the Brave", "Legendary", "loc_txt_faction_veravudare"},
        {"Fire Sale", "Epic", "loc_txt_faction_razorcorp"},
        {"Shade Protocol", "Legendary", "loc_txt_faction_shadowcell"},
    };
    for (size_t i = 0; i < 5; ++i) {
        PackCard* card = packs->allCards[i];
        ASSERT_NE(card->caption, nullptr);
        EXPECT_TRUE(card->cardBack->enabled()) << "the back shows until the reveal";
        EXPECT_TRUE(card->caption->gameObject().activeInHierarchy());
        EXPECT_EQ(card->caption->text, std::string(expected[i].name) + "\n" + expected[i].rarity + " · " +
                                           Localized(expected[i].faction));
        // Under the card, clear of the controls below the row.
        const Rect caption = MenuWindow::ScreenRect(&card->caption->gameObject());
        EXPECT_GE(caption.y, MenuWindow::ScreenRect(&card->gameObject()).y + 100) << expected[i].name;
        EXPECT_FALSE(Overlap(caption, MenuWindow::ScreenRect(packs->confirmButton))) << expected[i].name;
    }

    // The first card kept is one the player owns already: it turns to DNA under its banner.
    ann.hub->unlockedCards.push_back(ids[0]);
    for (size_t i : {0u, 1u, 2u}) ASSERT_TRUE(ann.ClickWhenReachable(&packs->allCards[i]->gameObject()));
    ASSERT_TRUE(ann.ClickWhenReachable(packs->confirmButton));
    PackCard* duplicate = packs->allCards[0];
    ASSERT_TRUE(ann.Until([&] { return packs->continueButton->activeInHierarchy(); }));
    ASSERT_TRUE(duplicate->duplicatedAnim->activeInHierarchy());
    const Rect banner = MenuWindow::ScreenRect(duplicate->duplicatedAnim);
    std::vector<Text*> texts;
    WrittenTexts(&duplicate->gameObject(), duplicate->duplicatedAnim, texts);
    ASSERT_GE(texts.size(), 3u) << "at least the face's name and rule and the caption";
    for (Text* text : texts) {
        EXPECT_FALSE(Overlap(banner, MenuWindow::ScreenRect(&text->gameObject())))
            << "the banner covers " << text->gameObject().name << " \"" << text->text << "\"";
    }
}

// The collection's window covers the area's title while it is open (no title peeking out behind its
// tabs), and a raised card's craft or extract button shows its currency.
TEST_F(MenusInWindows, TheCollectionWindowHidesTheAreaTitleAndItsOfferShowsItsCurrency) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("CollectionButton")));
    GameObject* open = nullptr;
    ASSERT_TRUE(ann.Until([&] { return (open = GameObject::Find("OpenCollectionButton")) != nullptr; }));
    GameObject* window = GameObject::Find("MainMenuCanvas")->FindChild("CollectionWindow");
    ASSERT_NE(window, nullptr);
    GameObject* title = window->parent()->FindChild("Card")->FindChild("Title");
    ASSERT_TRUE(title->activeInHierarchy()) << "the area's title shows over the deck list";
    ASSERT_TRUE(ann.ClickWhenReachable(open));
    ASSERT_TRUE(ann.Until([&] { return window->activeInHierarchy(); }));
    EXPECT_FALSE(title->activeInHierarchy());
    EXPECT_EQ(window->GetComponent<Image>()->color.a, 1.f) << "nothing shows through the window";

    GameObject* tile = nullptr;
    ASSERT_TRUE(ann.Until([&] { return (tile = GameObject::Find("CollectionTile")) != nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(tile));
    GameObject* offer = GameObject::Find("CraftOrExtract");
    ASSERT_TRUE(ann.Until([&] { return offer && offer->activeInHierarchy(); }));
    GameObject* currency = offer->FindChild("OfferCurrency");
    ASSERT_NE(currency, nullptr);
    EXPECT_TRUE(currency->activeInHierarchy());
    EXPECT_NE(currency->GetComponent<Image>()->sprite, nullptr);
    // The icon right of the centred label's words (the window is at its reference size: one pixel a unit).
    Text* label = offer->GetComponentInChildren<Text>();
    const Rect labelRect = MenuWindow::ScreenRect(&label->gameObject());
    EXPECT_LE(labelRect.x + labelRect.width / 2 + label->Layout(1).width / 2,
              MenuWindow::ScreenRect(currency).x)
        << label->text;

    ann.Key(Keys::Escape);  // the raised card goes down
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("CloseCollection")));
    ASSERT_TRUE(ann.Until([&] { return !window->activeInHierarchy(); }));
    EXPECT_TRUE(title->activeInHierarchy()) << "the title is back with the window closed";
}

}  // namespace
}  // namespace kyx::test
