/*
 * Builds the objects of the community card list and its detail panel and wires them to the
 * components that fill them. BuildCommunityCards makes the scroll view, hands the section Tile and
 * Section as factories and hangs the closed panel under it; tiles appear later, when the section
 * loads the catalogue and calls those factories. The panel gets SkinTile in the same way and calls
 * it for a card's skins when the card is opened. Child names such as "TopBar" and "Pivot" must
 * stay as they are, because the section looks them up by name.
 */
#include "src/menus/CommunityScreens.h"

#include "src/menus/KyXButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/menus/CommunityCardsSection.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Vector2 kTileSize{120, 150};
const Vector2 kSkinSize{96, 96};

// One tile: the border in the colour's code, the art, the name, the owned/total badge, and the
// overlay the pointer fades in.
CommunityCollectionCard* Tile(GameObject* parent) {
    Image* border = UIFactory::CreateImage(parent, "CommunityCard", Color::White(), {{0, 1}, {}, kTileSize});
    GameObject* o = &border->gameObject();
    auto* tile = o->AddComponent<CommunityCollectionCard>();
    tile->border = border;
    // At 114 by 144 inside 120 by 150, it leaves 3 units of the border's colour showing on each
    // side.
    Image* back = UIFactory::CreateImage(o, "Back", {0.1f, 0.11f, 0.15f, 1}, {{0.5f, 0.5f}, {}, {114, 144}});
    tile->artwork =
        UIFactory::CreateImage(o, "Art", Color::White(), {{0.5f, 1}, {0, -6}, {100, 100}, {0.5f, 1}});
    tile->artwork->preserveAspect = true;
    tile->cardName = UIFactory::CreatePlainText(o, "CardName", 12, {{0.5f, 0}, {0, 6}, {110, 34}, {0.5f, 0}},
                                                Color::White());
    tile->cardName->enableAutoSizing = true;
    tile->cardName->fontSizeMax = 12;
    // BuildCard switches the count's parent, so the count must be the badge's child and the badge
    // must hold nothing that should stay visible.
    Image* badge =
        UIFactory::CreateImage(o, "SkinsBadge", {0, 0, 0, 0.75f}, {{1, 1}, {-2, -2}, {40, 20}, {1, 1}});
    tile->skinsCount = UIFactory::CreatePlainText(&badge->gameObject(), "SkinsCount", 12,
                                                  {{0.5f, 0.5f}, {}, {40, 20}}, Color::White());
    Image* overlay = UIFactory::CreateImage(o, "Overlay", {1, 1, 1, 0.15f}, {{0.5f, 0.5f}, {}, kTileSize});
    // Pointer events fade this group between 0 and 1, on top of the image's own alpha of 0.15, so
    // the highlight peaks at 15 percent.
    tile->overlay = overlay->gameObject().AddComponent<CanvasGroup>();
    tile->overlay->alpha = 0;
    // With the parts ignoring the pointer, the border alone receives it, so enter, exit and click
    // concern the tile as a whole.
    for (Graphic* g : std::initializer_list<Graphic*>{back, tile->artwork, tile->cardName, badge,
                                                      tile->skinsCount, overlay})
        g->raycastTarget = false;
    o->AddComponent<Button>()->onClick.AddListener([tile] { tile->ButtonPressed(); });
    return tile;
}

// A section: its title between two lines in the colour's code, and its tiles in rows of six.
GameObject* Section(GameObject* parent) {
    RectTransform* section = UIFactory::CreateRect(parent, "CommunitySection", {{0.5f, 1}, {}, {820, 60}});
    auto* stack = section->gameObject().AddComponent<VerticalLayoutGroup>();
    stack->childControlHeight = true;
    stack->childForceExpandHeight = false;
    stack->spacing = 6;
    // The height follows the contents: with seven tiles the grid is 2 * 150 + 12 = 312 high, and
    // the section 30 + 6 + 312 = 348.
    section->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    // SetSectionData finds this bar, the title and the two lines by these names, and silently
    // skips what it does not find.
    RectTransform* bar = UIFactory::CreateRect(&section->gameObject(), "TopBar", {{0.5f, 1}, {}, {820, 30}});
    bar->gameObject().AddComponent<LayoutElement>()->preferredHeight = 30;
    Text* title = UIFactory::CreatePlainText(&bar->gameObject(), "Title", 18, {{0.5f, 0.5f}, {}, {240, 30}},
                                             Color::White());
    title->gameObject().AddComponent<LocalizedText>()->titleFont = true;
    // Each line runs 280 in from its edge, leaving 260 of the 820 in the middle for the title's
    // 240.
    UIFactory::CreateImage(&bar->gameObject(), "Line1", Color::White(),
                           {{0, 0.5f}, {0, 0}, {280, 2}, {0, 0.5f}});
    UIFactory::CreateImage(&bar->gameObject(), "Line2", Color::White(),
                           {{1, 0.5f}, {0, 0}, {280, 2}, {1, 0.5f}});
    RectTransform* pivot = UIFactory::CreateRect(&section->gameObject(), "Pivot", {{0.5f, 1}, {}, {820, 10}});
    auto* grid = pivot->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = kTileSize;
    grid->spacing = {14, 12};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Six columns take 6 * 120 + 5 * 14 = 790 of the 820 width; a seventh would not fit.
    grid->constraintCount = 6;
    pivot->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    return &section->gameObject();
}

CommunitySkinObj* SkinTile(GameObject* parent) {
    Image* frame = UIFactory::CreateImage(parent, "CommunitySkin", Color::White(), {{0, 1}, {}, kSkinSize});
    GameObject* o = &frame->gameObject();
    auto* tile = o->AddComponent<CommunitySkinObj>();
    // SetSelected recolours this frame; 4 units of it stay visible around the 88-wide back.
    tile->outline = frame;
    UIFactory::CreateImage(o, "Back", {0.1f, 0.11f, 0.15f, 1}, {{0.5f, 0.5f}, {}, {88, 88}})->raycastTarget =
        false;
    tile->art = UIFactory::CreateImage(o, "Art", Color::White(), {{0.5f, 0.5f}, {}, {84, 84}});
    tile->art->preserveAspect = true;
    tile->art->raycastTarget = false;
    Image* lock = UIFactory::CreateImage(o, "Blocked", {0, 0, 0, 0.6f}, {{0.5f, 0.5f}, {}, {88, 88}});
    lock->raycastTarget = false;
    Text* lockText = UIFactory::CreatePlainText(&lock->gameObject(), "Lock", 13, {{0.5f, 0.5f}, {}, {88, 24}},
                                                Color::White());
    BindKey(lockText, "loc_txt_comcards_locked");
    lockText->raycastTarget = false;
    // The lock text is a child of this shade, so LoadSkin shows or hides both through one object.
    tile->blocked = &lock->gameObject();
    Image* mark =
        UIFactory::CreateImage(o, "Equipped", {0.2f, 0.8f, 0.3f, 1}, {{1, 0}, {-4, 4}, {16, 16}, {1, 0}});
    mark->raycastTarget = false;
    tile->equipped = &mark->gameObject();
    o->AddComponent<Button>()->onClick.AddListener([tile] { tile->SelectThisSkin(); });
    return tile;
}

}  // namespace

// The detail panel over the section: the viewed skin's art, name, colour, rarity and lore, the
// card's skins, and the equip and buy controls; a back control or Escape closes it.
GameObject* BuildCommunityCardDetails(GameObject* parent) {
    Image* shade =
        UIFactory::CreateImage(parent, "CommCardDetails", {0, 0, 0, 0.7f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    GameObject* o = &shade->gameObject();
    // The component sits on the outermost object because OpenCardDetails looks for it on
    // CardDetailsObj itself, and the skin tiles climb their parents to reach it.
    auto* details = o->AddComponent<CommCardDetails>();
    // Within the list's own place: the collection's title row stays above it.
    Image* window =
        UIFactory::CreateImage(o, "DetailsWindow", {0.12f, 0.13f, 0.18f, 1}, {{0.5f, 0.5f}, {}, {860, 446}});
    GameObject* w = &window->gameObject();
    details->art = UIFactory::CreateImage(w, "Art", Color::White(), {{0, 1}, {24, -20}, {260, 260}, {0, 1}});
    details->art->preserveAspect = true;
    details->title = UIFactory::CreatePlainText(w, "Title", 24, {{0, 1}, {350, -24}, {480, 36}, {0, 1}},
                                                Color::White(), TextAnchor::MiddleLeft);
    // Makes a left-aligned line whose text is set later by key; y is measured from the window's
    // top, hence the negative values.
    auto label = [&](const std::string& name, float y) {
        Text* text = UIFactory::CreatePlainText(w, name, 16, {{0, 1}, {350, y}, {480, 24}, {0, 1}},
                                                Color::White(), TextAnchor::MiddleLeft);
        auto* bound = text->gameObject().AddComponent<LocalizedText>();
        bound->titleFont = false;
        return bound;
    };
    details->type = label("Type", -66);
    details->rarity = label("Rarity", -92);
    details->description =
        UIFactory::CreatePlainText(w, "Description", 14, {{0, 1}, {350, -124}, {480, 130}, {0, 1}},
                                   UIFactory::kMutedText, TextAnchor::UpperLeft);
    RectTransform* skins = UIFactory::CreateRect(w, "SkinPivot", {{0, 0}, {24, 20}, {600, 110}, {0, 0}});
    auto* row = skins->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childForceExpandWidth = false;
    // The row leaves the tiles at their own 96 by 96. Five take 5 * 96 + 4 * 12 = 528 of the 600,
    // and the row ends at 624, short of the buttons that begin at 656.
    row->childControlWidth = row->childControlHeight = false;
    details->skinPivot = &skins->gameObject();
    details->communitySkinObj = SkinTile;
    Button* equip =
        KeyButton(w, "EquipSkinButton", "loc_but_comcards_equip", {{1, 0}, {-24, 80}, {180, 44}, {1, 0}});
    equip->onClick.AddListener([details] { details->EquipSelectedSkin(); });
    details->equipBtn = &equip->gameObject();
    // Shares the place of the equip button, which works because SetSkin shows at most one of them:
    // equip needs an unlocked skin, buy a locked one.
    Button* buy =
        KeyButton(w, "BuySkinButton", "loc_but_comcards_buy", {{1, 0}, {-24, 80}, {180, 44}, {1, 0}});
    buy->onClick.AddListener([details] { details->PreBuySkin(); });
    details->unlockBtn = &buy->gameObject();
    // The price stands over its button, clear of the back control under it.
    details->unlockPrice = UIFactory::CreatePlainText(
        &buy->gameObject(), "UnlockPrice", 15, {{0.5f, 1}, {0, 4}, {180, 22}, {0.5f, 0}}, Color::White());
    // Closing only hides the panel; its tiles stay until BuildCardArt replaces them at the next
    // opening.
    KeyButton(w, "CloseCardDetails", "loc_but_back", {{1, 0}, {-24, 20}, {180, 44}, {1, 0}},
              UIFactory::kQuietText)
        ->onClick.AddListener([o] { o->SetActive(false); });
    o->AddComponent<EscapeCloses>()->close = [o] { o->SetActive(false); };
    o->SetActive(false);
    return o;
}

GameObject* BuildCommunityCards(GameObject* parent, const UIFactory::Placement& at) {
    ScrollRect* scroll = UIFactory::CreateScrollView(parent, "CommunityCards", at);
    GameObject* content = &scroll->content->gameObject();
    if (auto* stack = content->GetComponent<VerticalLayoutGroup>()) {
        stack->spacing = 14;
        // The sections keep their own 820 width instead of being resized to the list.
        stack->childControlWidth = false;
    }
    auto* section = scroll->gameObject().AddComponent<CommunityCardsSection>();
    // The pivot and both factories must be set before the section starts: LoadCommunityCards
    // returns without building if one is missing.
    section->cardSelectorPivot = content;
    section->communityCard = Tile;
    section->communitySection = Section;
    // Under the section, so that the panel finds the section as its ancestor.
    section->CardDetailsObj = BuildCommunityCardDetails(&scroll->gameObject());
    return &scroll->gameObject();
}

}  // namespace kyx
