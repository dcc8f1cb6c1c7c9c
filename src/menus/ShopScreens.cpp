/*
 * Builds the widget trees of the shop and the pack window in code and hands their pieces to the
 * components that run them. BuildShop makes three tab pages and gives StoreController a tile
 * factory, which the controller calls for the offers it shows. BuildPackWindow does the same for
 * OpenPackManager with factories for the pack and its cards, then wires the buttons to the
 * manager. Widgets are joined by raw pointers and by lambdas that capture them, so a component's
 * fields are set here before its logic uses them.
 */
#include "src/menus/ShopScreens.h"

#include "src/presentation/faces/CardFaces.h"
#include "src/menus/KyXButton.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/menus/CommunityCardsSection.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/StoreController.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// The alpha of 0.5 equals the low end that ShopNormalPanel::FixedUpdate eases the background to,
// so a resting tile keeps this shade; change both together.
const Color kTile{0.2f, 0.22f, 0.3f, 0.5f};
const Color kBonus{0.55f, 0.9f, 0.5f, 1};

// Makes an empty tile: the title, bonus, price and art stay blank until UpdatePanel fills them for
// one offer. Its position in the placement matters little, because the row's layout group arranges
// the tiles.
ShopNormalPanel* MakeTile(GameObject* parent) {
    Image* back = UIFactory::CreateImage(parent, "ShopTile", kTile, {{0.5f, 0.5f}, {}, {200, 290}});
    GameObject* o = &back->gameObject();
    auto* tile = o->AddComponent<ShopNormalPanel>();
    tile->backgroundImage = back;
    tile->title =
        UIFactory::CreatePlainText(o, "Title", 18, UIFactory::TopCentre(10, 190, 44), Color::White());
    // The height of 24 is also the rest height that ShopNormalPanel::FixedUpdate writes back to
    // the art, so moving the art means changing it in both places.
    Image* art = UIFactory::CreateImage(o, "Art", Color::White(), {{0.5f, 0.5f}, {0, 24}, {120, 120}});
    tile->artSprite = art;
    tile->artSpriteTransform = art->rectTransform();
    tile->bonusTXT =
        UIFactory::CreatePlainText(o, "Bonus", 14, {{0.5f, 0}, {0, 92}, {190, 22}, {0.5f, 0}}, kBonus);
    // The price row: the currency's icon, the amount and the currency's name.
    tile->currencyIcon = UIFactory::CreateImage(o, "CurrencyIcon", Color::White(),
                                                {{0.5f, 0}, {-84, 70}, {24, 24}, {0, 0.5f}});
    // Right-aligned with its right edge at -2, while the currency name starts at 4: the two meet
    // near the middle, and a longer amount grows left toward the icon.
    tile->price1 = UIFactory::CreatePlainText(o, "Price", 20, {{0.5f, 0}, {-2, 70}, {80, 28}, {1, 0.5f}},
                                              Color::White(), TextAnchor::MiddleRight);
    tile->currencyName =
        UIFactory::CreatePlainText(o, "CurrencyName", 16, {{0.5f, 0}, {4, 70}, {90, 28}, {0, 0.5f}},
                                   UIFactory::kMutedText, TextAnchor::MiddleLeft);
    // A longer translated currency name shrinks from size 16 down to 11 to stay within its 90
    // units.
    tile->currencyName->enableAutoSizing = true;
    tile->currencyName->fontSizeMin = 11;
    tile->currencyName->fontSizeMax = 16;
    // Both icons are loaded now because the currency is known only later, when FixUI picks one of
    // them.
    tile->spr_dna = Resources::Load<Sprite>("RewardIcons/dna");
    tile->spr_credits = Resources::Load<Sprite>("RewardIcons/credits");
    KeyButton(o, "BuyButton", "loc_but_store_buy", {{0.5f, 0}, {0, 12}, {160, 38}, {0.5f, 0}})
        ->onClick.AddListener([tile] { tile->BuyItem(); });
    return tile;
}

// A centred row that leaves its children's sizes alone, so the tiles stay 200 by 290. Four tiles
// and three gaps of 16 take 848 of the 860 units.
GameObject* TilesRow(GameObject* page, const std::string& name) {
    RectTransform* row = UIFactory::CreateRect(page, name, {{0.5f, 0.5f}, {0, -30}, {860, 300}});
    auto* layout = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 16;
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    return &row->gameObject();
}

// ---- The pack window

const Vector2 kPackCardSize{170, 250};

// Builds one card in two layers. The root is an invisible image of the card's size, and the art
// under it holds the glow, the highlight, the face, the back and the duplicate banner. The caption
// hangs on the root instead, so moving or turning artPivot leaves it in place.
PackCard* MakePackCard(GameObject* parent) {
    Image* hit = UIFactory::CreateImage(parent, "PackCard", {0, 0, 0, 0}, {{0.5f, 0.5f}, {}, kPackCardSize});
    GameObject* o = &hit->gameObject();
    auto* card = o->AddComponent<PackCard>();
    RectTransform* art = UIFactory::CreateRect(o, "Art", {{0.5f, 0.5f}, {}, kPackCardSize});
    card->artPivot = art;
    // The glow is 24 units larger than the card and the highlight 12, which leaves rims of 12 and
    // 6 on each side. Both are made before the face, so that it covers their middles.
    Image* glow = UIFactory::CreateImage(&art->gameObject(), "RarityGlow", {1, 0.85f, 0.4f, 0.35f},
                                         {{0.5f, 0.5f}, {}, {kPackCardSize.x + 24, kPackCardSize.y + 24}});
    card->particles = &glow->gameObject();
    Image* mark = UIFactory::CreateImage(&art->gameObject(), "Highlight", {1, 0.8f, 0.2f, 1},
                                         {{0.5f, 0.5f}, {}, {kPackCardSize.x + 12, kPackCardSize.y + 12}});
    card->highlight = &mark->gameObject();
    card->highlight->SetActive(false);
    // The call also fills cardFrontShiny through the pointer; the next statement uses it at once,
    // so the two must stay in this order.
    card->face = MakeCanvasCardFace(&art->gameObject(), "Front", {{0.5f, 0.5f}, {}, kPackCardSize},
                                    &card->cardFrontShiny);
    card->cardFrontShiny->SetActive(false);
    card->cardBack =
        UIFactory::CreateImage(&art->gameObject(), "Back", Color::White(), {{0.5f, 0.5f}, {}, kPackCardSize});
    // Over the card's picture: the name above it and the rule below it stay readable.
    Image* duplicate = UIFactory::CreateImage(&art->gameObject(), "Duplicate", {0.05f, 0.3f, 0.7f, 0.92f},
                                              {{0.5f, 1}, {0, -56}, {kPackCardSize.x - 10, 44}, {0.5f, 1}});
    card->duplicatedAnim = &duplicate->gameObject();
    card->dnaText = UIFactory::CreatePlainText(
        card->duplicatedAnim, "DnaText", 16, {{0.5f, 0.5f}, {}, {kPackCardSize.x - 16, 40}}, Color::White());
    card->duplicatedAnim->SetActive(false);
    // What the card is, readable while its back still shows.
    card->caption = UIFactory::CreatePlainText(
        o, "Caption", 15, {{0.5f, 0}, {0, -16}, {kPackCardSize.x + 20, 42}, {0.5f, 1}}, Color::White());
    // The caption may shrink from 15 to 10, since card names differ in length and the box is only
    // 42 high.
    card->caption->enableAutoSizing = true;
    card->caption->fontSizeMin = 10;
    card->caption->fontSizeMax = 15;
    return card;
}

// The pack: a closed body that bursts into pieces, and five card backs shot up out of it.
CarbonPackAnimationEvents* MakePack(GameObject* parent) {
    // The root carries the component, and the parts under it are handed over in groups: the whole
    // body, the pieces, the card backs and three effects. At first only the body is both switched
    // on and opaque.
    RectTransform* root = UIFactory::CreateRect(parent, "CarbonPack", {{0.5f, 0.5f}, {0, -10}, {220, 290}});
    GameObject* o = &root->gameObject();
    auto* pack = o->AddComponent<CarbonPackAnimationEvents>();
    pack->shockwaveParticles =
        &UIFactory::CreateImage(o, "Shockwave", {1, 0.9f, 0.6f, 0.25f}, {{0.5f, 0}, {0, -20}, {420, 60}})
             ->gameObject();
    pack->cardsParent = &UIFactory::CreateRect(o, "Cards", {{0.5f, 0.5f}, {}, {220, 290}})->gameObject();
    // The backs stand at x -40, -20, 0, 20 and 40 with alpha 0, so they are present but unseen
    // until something raises their alpha.
    for (int i = 0; i < 5; ++i) {
        UIFactory::CreateImage(pack->cardsParent, "CardBack" + std::to_string(i), {1, 1, 1, 0},
                               {{0.5f, 0.5f}, {-40.f + 20 * i, 0}, {120, 176}});
    }
    Image* body = UIFactory::CreateImage(o, "Body", {0.75f, 0.22f, 0.2f, 1}, {{0.5f, 0.5f}, {}, {220, 290}});
    Text* label = UIFactory::CreatePlainText(&body->gameObject(), "Label", 30, {{0.5f, 0.5f}, {}, {200, 60}},
                                             Color::White());
    label->text = "CARBON";
    pack->originalParts.push_back(&body->gameObject());
    pack->explosiveParts = &UIFactory::CreateRect(o, "Pieces", {{0.5f, 0.5f}, {}, {220, 290}})->gameObject();
    for (int i = 0; i < 8; ++i) {
        // Two columns and four rows of 110 by 72 pieces cover the body almost exactly, 220 by 288
        // of its 220 by 290. The integer division picks the row: piece 5 is in column 1 and row 2,
        // at x 55 and y 36.
        const float x = -55.f + 110 * (i % 2), y = -108.f + 72 * (i / 2);
        UIFactory::CreateImage(pack->explosiveParts, "Piece" + std::to_string(i), {0.75f, 0.22f, 0.2f, 1},
                               {{0.5f, 0.5f}, {x, y}, {110, 72}});
    }
    pack->explosiveParts->SetActive(false);
    pack->insideParticles =
        &UIFactory::CreateImage(o, "Glow", {1, 0.95f, 0.7f, 0.5f}, {{0.5f, 0.5f}, {}, {160, 200}})
             ->gameObject();
    pack->fireParticles =
        &UIFactory::CreateImage(o, "Fire", {1, 0.6f, 0.2f, 0.3f}, {{0.5f, 0.5f}, {}, {300, 360}})
             ->gameObject();
    for (GameObject* effect : {pack->shockwaveParticles, pack->insideParticles, pack->fireParticles})
        effect->SetActive(false);
    return pack;
}

}  // namespace

// Needs a live root; menu may be null, in which case there is no selector and leaving only closes
// the pack window. The window comes back switched off, with its control layer off inside it, so
// whoever opens it must switch on both.
OpenPackManager* BuildPackWindow(GameObject* root, UIManagerMainMenu* menu) {
    RectTransform* window = UIFactory::Stretched(root, "PackOpener");
    GameObject* w = &window->gameObject();
    auto* packs = w->AddComponent<OpenPackManager>();
    // The image starts with alpha 0 and is 4000 units square, so it can darken the whole screen
    // once its alpha is raised. A 4 by 4 texture is enough because it holds a single colour.
    packs->rawImage = UIFactory::CreateImage(w, "PackView", {1, 1, 1, 0}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    packs->rawImage->sprite = Sprite::Create(Texture::Solid(4, 4, {0.05f, 0.06f, 0.1f, 1}));
    packs->packParent =
        &UIFactory::CreateRect(w, "CarbonPackParent", {{0.5f, 0.5f}, {0, 20}, {240, 300}})->gameObject();
    // A factory and not an object: the manager can make a fresh pack under packParent whenever it
    // needs one.
    packs->packPF = MakePack;
    // A static hook shared by the pack cards. The designs are looked up on each call, so it works
    // even if their manager appears after this window. Factions 0 to 3 have a back; other numbers,
    // or a missing manager, give null.
    PackCard::cardBackOf = [](int faction) -> std::shared_ptr<Sprite> {
        CardDesignerManager* designs = CardDesignerManager::Instance();
        if (!designs || faction < 0 || faction >= 4) return nullptr;
        return designs->factionCards.cardback[static_cast<size_t>(faction)];
    };
    // The row starts at the manager's own cardsHidden position, so the first move in begins from
    // the same place as later ones. Five cards of 170 with four gaps of 24 take 946 of its 1000
    // units.
    packs->cardsPivot =
        UIFactory::CreateRect(w, "PackCards", {{0.5f, 0.5f}, packs->cardsHidden, {1000, 280}});
    auto* row = packs->cardsPivot->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 24;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childControlWidth = row->childControlHeight = false;
    packs->cardObj = MakePackCard;
    if (menu && menu->selectorIndicator) packs->selector = &menu->selectorIndicator->gameObject();

    GameObject* ui = &UIFactory::Stretched(w, "PackControls")->gameObject();
    packs->ui = ui;
    BindKey(UIFactory::CreateText(ui, "Title", "", 30, UIFactory::TopCentre(20, 600, 44)),
            "loc_tit_home_packopener", true);
    packs->helpTexts = &BindKey(UIFactory::CreateText(ui, "Hint", "", 22, UIFactory::TopCentre(70, 800, 34),
                                                      UIFactory::kMutedText),
                                "loc_txt_packs_choose")
                            ->gameObject();
    packs->helpTexts->SetActive(false);
    // The open, confirm and continue buttons share the spot {0, 40}, so only one of them should be
    // on at a time. The button for another pack sits 240 to the left, which leaves a gap of 20
    // beside a 220-wide neighbour.
    auto button = [ui](const char* name, const char* key, Vector2 at) {
        return KeyButton(ui, name, key, {{0.5f, 0}, at, {220, 48}, {0.5f, 0}});
    };
    // The one way out, shared by the continue and back buttons. The menu is told first, if there
    // is one, and then the manager closes its own window.
    auto leave = [menu, packs] {
        if (menu) menu->ClosePackOpener();
        packs->ClosePackWindow();
    };
    Button* open = button("OpenThisPackButton", "loc_but_packs_open", {0, 40});
    open->onClick.AddListener([packs] { packs->OpenPack(false); });
    packs->openButton = &open->gameObject();
    // The pack itself is the second open control.
    Image* onPack =
        UIFactory::CreateImage(ui, "OpenByPack", {0, 0, 0, 0}, {{0.5f, 0.5f}, {0, 20}, {220, 290}});
    auto* second = onPack->gameObject().AddComponent<SecondaryOpenBtn>();
    second->manager = packs;
    // The image is fully transparent and only gives the button an area to be pressed; it calls the
    // same OpenPack(false) as the labelled button.
    onPack->gameObject().AddComponent<Button>()->onClick.AddListener([packs] { packs->OpenPack(false); });
    packs->secondaryOpenButton = &onPack->gameObject();
    Button* confirm = button("ConfirmPackButton", "loc_but_packs_confirm", {0, 40});
    confirm->onClick.AddListener([packs] { packs->RotateAllCards(); });
    packs->confirmButton = &confirm->gameObject();
    Button* another = button("OpenAnotherPackButton", "loc_but_packs_openanother", {-240, 40});
    another->onClick.AddListener([packs] { packs->Continue(); });
    packs->openAnotherPackButton = &another->gameObject();
    Button* done = button("ContinuePackButton", "loc_but_packs_continue", {0, 40});
    done->onClick.AddListener(leave);
    packs->continueButton = &done->gameObject();
    // The Escape key presses this button, so leaving by key takes the same path as a click.
    Button* back = EscapeCloses::PressOnEscape(KeyButton(
        ui, "BackPackButton", "loc_but_back", {{0, 1}, {30, -24}, {160, 44}, {0, 1}}, UIFactory::kQuietText));
    back->onClick.AddListener(leave);
    packs->backButton = &back->gameObject();

    Image* skin =
        UIFactory::CreateImage(w, "PackSkin", {0.12f, 0.13f, 0.2f, 1}, {{0.5f, 0.5f}, {}, {520, 220}});
    packs->communitySkinObj = &skin->gameObject();
    BindKey(UIFactory::CreateText(packs->communitySkinObj, "SkinTitle", "", 24,
                                  UIFactory::TopCentre(18, 480, 34)),
            "loc_txt_packs_skin", true);
    Text* skinName = UIFactory::CreatePlainText(packs->communitySkinObj, "SkinName", 22,
                                                UIFactory::TopCentre(70, 480, 60), Color::White());
    // The component sits on the skin panel itself and gets its text and two pictures here. The
    // manager never sees it directly: it reaches it through loadCardSkin, which passes the skin's
    // code on.
    auto* extra = packs->communitySkinObj->AddComponent<ExtraCardManager>();
    extra->skinName = skinName;
    extra->oldSkin = UIFactory::CreateImage(packs->communitySkinObj, "OldSkin", Color::White(),
                                            {{0.5f, 0}, {-70, 70}, {90, 90}, {0.5f, 0}});
    extra->newSkin = UIFactory::CreateImage(packs->communitySkinObj, "NewSkin", Color::White(),
                                            {{0.5f, 0}, {70, 70}, {90, 90}, {0.5f, 0}});
    // Both pictures are boxed into 90 by 90, so sprites of another shape keep their proportions
    // instead of being stretched.
    for (Image* picture : {extra->oldSkin, extra->newSkin}) picture->preserveAspect = true;
    packs->loadCardSkin = [extra](const std::string& code) { extra->LoadCardSkin(code); };
    // A local copy lets the close button capture the panel alone, without going through the
    // manager.
    GameObject* skinPanel = packs->communitySkinObj;
    EscapeCloses::PressOnEscape(
        KeyButton(skinPanel, "CloseSkin", "loc_but_close", {{0.5f, 0}, {0, 18}, {200, 44}, {0.5f, 0}}))
        ->onClick.AddListener([skinPanel] { skinPanel->SetActive(false); });
    packs->communitySkinObj->SetActive(false);

    // Confirm, continue and another are off on their own as well as through ui, so switching ui on
    // shows only the open controls and the back button.
    for (GameObject* o : {packs->confirmButton, packs->continueButton, packs->openAnotherPackButton, ui})
        o->SetActive(false);
    // Comes after the wiring is done. The RestorePack object below hangs on root and not on this
    // window, so it stays on while the window is off.
    w->SetActive(false);
    // Reopens a pack the server still lists as opened, once the menu has started.
    GameObject::Create("RestorePack", root)->AddComponent<RestorePack>()->packManager = packs;
    return packs;
}

// Expects shopArea to have a child named "Card", which is resized and used without a check. The
// store is given its content, pages, rows and tile factory before FirstOpen puts the tabs in their
// starting state.
void BuildShop(GameObject* shopArea) {
    // The area's card is widened for a row of tiles, right of the news column.
    GameObject* card = shopArea->FindChild("Card");
    RectTransform::Of(card)->sizeDelta = {880, 500};
    RectTransform::Of(card)->anchoredPosition = {170, 0};
    auto* store = shopArea->AddComponent<StoreController>();
    RectTransform* content = UIFactory::Stretched(card, "ShopContent");
    store->content = &content->gameObject();

    // The order is a contract: position i here is the index in store->panels and the number given
    // to ChangeState. Packs are 1 and credits 2, and the rows below rely on that, so a new tab
    // belongs at the end.
    const char* const tabKeys[] = {"loc_but_store_featured", "loc_but_store_packs", "loc_but_store_credits"};
    const char* const tabNames[] = {"FeaturedTab", "PacksTab", "CreditsTab"};
    for (int i = 0; i < 3; ++i) {
        RectTransform* page = UIFactory::Stretched(&content->gameObject(), std::string(tabNames[i]) + "Page");
        // StoreController fades pages through this group's alpha.
        page->gameObject().AddComponent<CanvasGroup>();
        // The tabs stand at x -180, 0 and 180; at 170 wide they leave gaps of 10.
        Button* tab =
            KeyButton(&content->gameObject(), tabNames[i], tabKeys[i],
                      {{0.5f, 1}, {-180.f + 180 * i, -84}, {170, 40}, {0.5f, 1}}, UIFactory::kQuietText);
        // The index is captured by value, because the loop variable is gone by the time the tab is
        // clicked.
        tab->onClick.AddListener([store, i] { store->ChangeState(i); });
        // The label is kept with its page so that the store can recolour it when the current tab
        // changes.
        Text* label = tab->gameObject().GetComponentInChildren<Text>();
        store->panels.push_back({&page->gameObject(), label});
    }
    GameObject* featured = store->panels[0].page;
    store->featuredPivot =
        &UIFactory::CreateRect(featured, "Featured", {{0.5f, 0.5f}, {0, -20}, {700, 200}})->gameObject();
    BindKey(UIFactory::CreateText(store->featuredPivot, "FeaturedText", "", 24,
                                  UIFactory::TopCentre(10, 680, 90), UIFactory::kMutedText),
            "loc_txt_store_featured");
    // Jumps to the packs page, index 1, just as a click on its tab does.
    KeyButton(store->featuredPivot, "SeePacks", "loc_but_store_packs", UIFactory::TopCentre(120, 260, 48))
        ->onClick.AddListener([store] { store->ChangeState(1); });
    store->packsPivot = TilesRow(store->panels[1].page, "PacksPivot");
    store->creditsPivot = TilesRow(store->panels[2].page, "CreditsPivot");
    // The store calls this once for each offer it shows, with the packs or the credits row as the
    // parent.
    store->ShopNormalPanelTemplate = MakeTile;
    // Must come after the loop that fills panels: it walks that list to show page 0 and hide the
    // others.
    store->FirstOpen();
}

}  // namespace kyx
