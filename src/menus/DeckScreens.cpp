/*
 * Builds the object trees of the deck tile, the deck chooser, the collection's deck list and the
 * deck editor, and connects them to the components that run them. Each builder creates the
 * widgets, stores their pointers in a DeckObj, DecksSection, DeckSelector or DeckBuilder, and adds
 * click listeners that call back into that component. BuildDeckTile is also handed over as the
 * factory with which both deck lists make their tiles later. Much of the wiring is by position, so
 * tabs, panels, marker points and slots have to be added in the order the logic indexes them.
 * Creation order matters as well, since later siblings are drawn above earlier ones.
 */
#include "src/menus/DeckScreens.h"

#include <string>

#include "src/presentation/faces/CardFaces.h"
#include "src/menus/CommunityScreens.h"
#include "src/menus/KyXButton.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/menus/DeckBuilder.h"
#include "src/menus/DeckBuilderCard.h"
#include "src/menus/DecksSection.h"
#include "src/menus/Widgets.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// The scroll views' usual translucent backing as it shows over the editor's panel: opaque, so a
// frame fills it instead of blending it.
const Color kListBack{0.09f, 0.092f, 0.114f, 1};
// The deck editor's column on the right: from the window's right edge to the column's left edge.
constexpr float kDeckColumn = 256;

// The card face the other menus show, filled from the catalogue. Faces take no pointer: the
// card under them does (and a list of faces hit-tested on every move would cost its frame).
void TakeNoPointer(GameObject& o) {
    // Walks the whole subtree, but only as it stands at the time of the call: a graphic added to
    // the face afterwards keeps its own raycastTarget.
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->raycastTarget = false;
    for (auto& child : o.children()) TakeNoPointer(*child);
}

// The caller owns the returned CardFace, while the scene object it draws on comes back through
// `object`. That pointer is dereferenced here, so it must not be null even when the caller has no
// use for the object.
std::unique_ptr<CardFace> Face(GameObject* parent, const std::string& name, const Placement& at,
                               GameObject** object) {
    std::unique_ptr<CardFace> face = MakeCanvasCardFace(parent, name, at, object);
    TakeNoPointer(**object);
    return face;
}

// A header line of the deck column.
Text* Header(GameObject* parent, const std::string& name, Color colour = UIFactory::kMutedText) {
    Text* text = UIFactory::CreateText(parent, name, "", 15, {{0.5f, 0.5f}, {}, {220, 22}}, colour,
                                       TextAnchor::MiddleLeft);
    // The LayoutElement states the row's height to the layout that arranges the column; it repeats
    // the 22 of the placement above, so change both together.
    text->gameObject().AddComponent<LayoutElement>()->preferredHeight = 22;
    text->raycastTarget = false;
    return text;
}

// The slots of one rarity: images in the deck column, each a DeckBuilderCard with the card's name.
std::vector<Image*> Slots(GameObject* parent, const std::string& name, int count, ScrollRect* scroll) {
    // The slots come back in the order they are made, numbered from 0 under the given name
    // ("EpicSlot0", "EpicSlot1"), so an index in the vector is also the position in the column.
    std::vector<Image*> slots;
    for (int i = 0; i < count; ++i) {
        Image* slot = UIFactory::CreateImage(parent, name + std::to_string(i), Color::White(),
                                             {{0.5f, 0.5f}, {}, {220, 32}});
        slot->gameObject().AddComponent<LayoutElement>()->preferredHeight = 32;
        auto* card = slot->gameObject().AddComponent<DeckBuilderCard>();
        // This flag tells a slot of the deck from a card of the collection list: both are
        // DeckBuilderCards, and the list's factory in BuildDeckEditor leaves it unset.
        card->isInDeck = true;
        card->slotImage = slot;
        card->scrollRect = scroll;
        Image* plate = UIFactory::CreateImage(&slot->gameObject(), "Plate", {0, 0, 0, 0.45f},
                                              {{0.5f, 0.5f}, {}, {214, 24}});
        // The plate and the label cover most of the slot. With their raycasts off, a tap or drag
        // lands on the slot image, whose object carries the DeckBuilderCard.
        plate->raycastTarget = false;
        card->label =
            UIFactory::CreateText(&slot->gameObject(), "Name", "", 14, {{0.5f, 0.5f}, {}, {206, 28}});
        card->label->raycastTarget = false;
        // A long card name shrinks to fit the 206 units; the maximum of 14 keeps a short one from
        // growing beyond the usual size.
        card->label->enableAutoSizing = true;
        card->label->fontSizeMax = 14;
        // Slots start hidden, so an empty deck shows only the column's headers and bars.
        slot->gameObject().SetActive(false);
        slots.push_back(slot);
    }
    return slots;
}

}  // namespace

// Makes only the empty tile; DeckObj::UpdateDeck fills in the name, faction, art and warning. Its
// 150 by 200 equals the cell size of the grids in the chooser and the collection, so a change of
// size has to be made in all three places.
DeckObj* BuildDeckTile(GameObject* parent) {
    Image* back = UIFactory::CreateImage(parent, "DeckObj", {0.2f, 0.22f, 0.3f, 1}, {{0, 1}, {}, {150, 200}});
    GameObject* o = &back->gameObject();
    auto* tile = o->AddComponent<DeckObj>();
    tile->outline = o->AddComponent<Outline>();
    // Fully transparent means not selected: DeckObj::ShowAsSelected switches between this same
    // colour and white instead of adding or removing the outline.
    tile->outline->effectColor = {0, 0, 0, 0};
    tile->outline->effectDistance = {3, 3};
    // The two pictures stand side by side in the 150 wide tile: at -36 and 36 with a width of 66
    // they span -69 to -3 and 3 to 69, which leaves 6 units between them and 6 at each edge.
    // Without a sprite they are plain black, which is also how a deck with fewer than two
    // legendaries looks.
    tile->splashArtImage1 =
        UIFactory::CreateImage(o, "Splash1", Color::Black(), {{0.5f, 1}, {-36, -10}, {66, 96}, {0.5f, 1}});
    tile->splashArtImage2 =
        UIFactory::CreateImage(o, "Splash2", Color::Black(), {{0.5f, 1}, {36, -10}, {66, 96}, {0.5f, 1}});
    for (Image* art : {tile->splashArtImage1, tile->splashArtImage2}) {
        art->raycastTarget = false;
        art->preserveAspect = true;
    }
    // The texts are stacked from the bottom edge: the warning takes 10 to 32, the faction 38 to 60
    // and the name 62 to 90. The pictures end at 200 - 10 - 96 = 94, so a taller name line would
    // run into them.
    tile->text = UIFactory::CreateText(o, "DeckName", "", 18, {{0.5f, 0}, {0, 62}, {140, 28}, {0.5f, 0}});
    tile->text->enableAutoSizing = true;
    tile->factionText =
        UIFactory::CreateText(o, "Faction", "", 14, {{0.5f, 0}, {0, 38}, {140, 22}, {0.5f, 0}});
    Text* incomplete = UIFactory::CreateText(o, "NotEnoughCards", "", 14,
                                             {{0.5f, 0}, {0, 10}, {140, 22}, {0.5f, 0}}, {1, 0.45f, 0.4f, 1});
    BindKey(incomplete, "loc_txt_decks_notenough", false);
    tile->notEnoughCardsAlert = &incomplete->gameObject();
    // A faint white veil over the whole tile, shown with the outline when the tile is selected. It
    // is made after the art and texts and so lies above them, which is why it must not take the
    // pointer from the button on the tile.
    Image* frame =
        UIFactory::CreateImage(o, "SelectedDeck", {1, 1, 1, 0.12f}, {{0.5f, 0.5f}, {}, {150, 200}});
    frame->raycastTarget = false;
    frame->gameObject().SetActive(false);
    tile->selectedDeck = &frame->gameObject();
    for (Text* t : {tile->text, tile->factionText, incomplete}) t->raycastTarget = false;
    // The button and the DeckObj sit on the same object, so the captured pointer lives as long as
    // the listener that uses it.
    o->AddComponent<Button>()->onClick.AddListener([tile] { tile->ButtonDown(); });
    return tile;
}

// The deck chooser before a match: the tiles in rows, and back to where the menu was.
void BuildDeckChooser(GameObject* root) {
    // The panel is far larger than the 1000 by 620 area it carries, so that it covers the menu
    // behind it on any canvas up to 4000 units each way.
    Image* panel = UIFactory::CreateImage(root, "DeckSelector", {0.05f, 0.07f, 0.1f, 1},
                                          {{0.5f, 0.5f}, {}, {4000, 4000}});
    GameObject* chooser = &panel->gameObject();
    chooser->AddComponent<CanvasGroup>();
    auto* selector = chooser->AddComponent<DeckSelector>();
    RectTransform* area = UIFactory::CreateRect(chooser, "Area", {{0.5f, 0.5f}, {}, {1000, 620}});
    BindKey(UIFactory::CreateText(&area->gameObject(), "Title", "", 34, UIFactory::TopCentre(10, 900, 48)),
            "loc_tit_deckselector", true);
    // Six tiles fit in a row, as 6 * 150 + 5 * 14 = 970 of the 980 units, and two rows take 2 *
    // 200 + 16 = 416 of the 440. From the thirteenth deck on, tiles go below the area.
    RectTransform* pivot =
        UIFactory::CreateRect(&area->gameObject(), "DeckPivot", {{0.5f, 1}, {0, -80}, {980, 440}, {0.5f, 1}});
    auto* grid = pivot->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {150, 200};
    grid->spacing = {14, 16};
    // The section sits on an ancestor of the tiles because DeckObj::Section finds it by walking up
    // the parents. With isCollection false a tap on a tile plays the deck instead of selecting it.
    // The edit, delete and new deck buttons stay null here, which the section tests for before
    // using them.
    auto* section = chooser->AddComponent<DecksSection>();
    section->isCollection = false;
    section->deckPivot = &pivot->gameObject();
    section->deckObj = BuildDeckTile;
    // Back and Escape share this one listener. It calls CancelDeckSelector, not CloseDeckSelector,
    // because leaving without a deck must also call off a friend challenge that is waiting.
    EscapeCloses::PressOnEscape(KeyButton(&area->gameObject(), "DeckSelectorBack", "loc_but_back",
                                          {{0.5f, 0}, {0, 10}, {240, 44}, {0.5f, 0}}, UIFactory::kQuietText))
        ->onClick.AddListener([selector] { selector->CancelDeckSelector(); });
    // Hidden until DeckSelector::OpenDeckSelector activates it and fades it in.
    chooser->SetActive(false);
}

void BuildCollectionDecks(GameObject* collectionPanel) {
    // The panel must already have a child named "Card": it is used below without a test, unlike
    // the two optional children looked up later.
    GameObject* card = collectionPanel->FindChild("Card");
    // Right of the news board and above the counters, which stay on the left.
    RectTransform::Of(card)->sizeDelta = {910, 590};
    RectTransform::Of(card)->anchoredPosition = {175, 0};
    // Two sub-panels under their titles: the decks, and the community cards with their skins. The
    // titles make one row under the area's own title, ended by the faction cards' button.
    GameObject* decksPanel = &UIFactory::Stretched(card, "DecksPanel")->gameObject();
    GameObject* communityPanel = &UIFactory::Stretched(card, "CommunityPanel")->gameObject();
    BuildCommunityCards(communityPanel, {{0.5f, 0}, {0, 14}, {880, 446}, {0.5f, 0}});
    // Hidden by hand so that the ChangeState(0) at the end, which fades out only panels that are
    // active, has nothing to fade here.
    communityPanel->SetActive(false);
    // Holds two rows of five tiles: 5 * 150 + 4 * 14 = 806 of the 820 units across, and 2 * 200 +
    // 16 = 416 of the 430 down.
    RectTransform* list =
        UIFactory::CreateRect(decksPanel, "CollectionDecks", {{0.5f, 1}, {0, -130}, {820, 430}, {0.5f, 1}});
    // The button is moved from the area to the card itself, not into a sub-panel, so it stays in
    // view whichever of the two is open. Its offset and height match those of the tabs, which puts
    // it at the right end of their row.
    if (GameObject* cards = collectionPanel->FindChild("OpenCollectionButton")) {
        cards->SetParent(card);
        RectTransform* at = RectTransform::Of(cards);
        // Anchors and pivot all go to the top right corner, so the position below is measured from
        // that corner to the button's own.
        at->anchorMin = at->anchorMax = at->pivot = {1, 1};
        at->anchoredPosition = {-20, -80};
        at->sizeDelta = {200, 40};
    }
    auto* grid = list->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {150, 200};
    grid->spacing = {14, 16};
    auto* section = card->AddComponent<DecksSection>();
    section->isCollection = true;
    // The order has to match the titles below: tab i calls ChangeState(i), which shows panels[i]
    // and colours topBartexts[i].
    section->panels = {decksPanel, communityPanel};
    section->cardCollection = collectionPanel->FindChild("CollectionWindow");
    const char* const titles[] = {"loc_tit_decks_list", "loc_but_collection_community"};
    for (int i = 0; i < 2; ++i) {
        // The tabs start at 20 and 250 and are 220 wide, which leaves 10 units between them. The
        // second ends at 470, clear of the cards button, which begins at 910 - 20 - 200 = 690.
        Button* tab = KeyButton(card, std::string("CollectionTab") + std::to_string(i), titles[i],
                                {{0, 1}, {20.f + 230 * i, -80}, {220, 40}, {0, 1}}, UIFactory::kQuietText);
        tab->onClick.AddListener([section, i] { section->ChangeState(i); });
        // Added even if the tab has no text, so that the indices stay in step with the panels;
        // ChangeState skips a null entry.
        section->topBartexts.push_back(tab->gameObject().GetComponentInChildren<Text>());
    }
    section->deckPivot = &list->gameObject();
    section->deckObj = BuildDeckTile;
    const Factions factions[] = {Factions::alphaguard, Factions::razorcorp, Factions::shadowcell,
                                 Factions::dawnlight};
    // The faction buttons share the grid with the deck tiles and are the same size. The two never
    // show together: NewDeckButton clears the tiles before it shows these, and CleanDecks hides
    // these before a list is built.
    for (Factions faction : factions) {
        Button* b = UIFactory::CreateButton(&list->gameObject(), "AddDeckButton", "",
                                            {{0, 1}, {}, {150, 200}}, {0.2f, 0.22f, 0.3f, 1});
        auto* add = b->gameObject().AddComponent<AddDeckButton>();
        add->faction = faction;
        Text* label = b->gameObject().GetComponentInChildren<Text>();
        std::string name(FactionWireText(faction));
        // The cast to unsigned char is needed because toupper is undefined for a negative char.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (label) {
            label->SetPlainText(name);
            label->fontSize = 20;
        }
        b->onClick.AddListener([add] { add->ButtonDown(); });
        b->gameObject().SetActive(false);
        section->factionButtons.push_back(add);
    }
    auto button = [&](const std::string& name, const std::string& key, float x) {
        Button* b = KeyButton(decksPanel, name, key, {{0.5f, 0}, {x, 20}, {200, 44}, {0.5f, 0}},
                              UIFactory::kQuietText);
        return b;
    };
    Button* add = button("NewDeckButton", "loc_but_decks_new", -220);
    add->onClick.AddListener([section] { section->NewDeckButton(); });
    section->addDeckButton = &add->gameObject();
    Button* edit = button("EditDeckButton", "loc_but_decks_edit", 0);
    // SelectDeck and UnselectDecks switch isEnabled on this component, so edit and delete are
    // enabled only while a tile is selected.
    section->editDeckBtn = edit->gameObject().AddComponent<RoundedButton>();
    edit->onClick.AddListener([section] { section->EditCurrentDeck(); });
    Button* remove = button("DeleteDeckButton", "loc_but_decks_delete", 220);
    section->deleteDeckBtn = remove->gameObject().AddComponent<RoundedButton>();
    remove->onClick.AddListener([section] { section->DeleteDeckButton(); });
    // Back has the same place as the new deck button. That works because exactly one of them
    // shows: NewDeckButton swaps in Back, and CleanDecks swaps it out again.
    Button* back = EscapeCloses::PressOnEscape(button("DeckListBack", "loc_but_back", -220));
    back->onClick.AddListener([section] { section->LoadAllDecks(3); });
    section->backButton = &back->gameObject();
    back->gameObject().SetActive(false);
    // Has to come last, as it reads the panels, the tab texts and the card window set above to
    // open the deck list and colour its tab.
    section->ChangeState(0);
}

// The DeckBuilder component sits on the outer object, which stays active; opening and closing
// concerns only the panel inside it, which is hidden once everything has been built.
DeckBuilder* BuildDeckEditor(GameObject* root) {
    GameObject* object = &UIFactory::Stretched(root, "DeckBuilder")->gameObject();
    auto* editor = object->AddComponent<DeckBuilder>();
    Image* panelImage = UIFactory::CreateImage(object, "DeckBuilderPanel", {0.05f, 0.06f, 0.09f, 1}, {});
    RectTransform::Of(&panelImage->gameObject())->Stretch();
    GameObject* panel = &panelImage->gameObject();
    editor->editorPanel = panel;

    // The rarity tabs and their marker.
    const char* const tabKeys[] = {"loc_but_decks_all", "loc_txt_decks_legendary", "loc_txt_decks_epic",
                                   "loc_txt_decks_action", "loc_txt_decks_neutral"};
    for (int i = 0; i < 5; ++i) {
        const Vector2 at{20.f + 140 * i, -14};
        KeyButton(panel, "DeckTab" + std::to_string(i), tabKeys[i], {{0, 1}, at, {130, 38}, {0, 1}},
                  UIFactory::kQuietText)
            ->onClick.AddListener([editor, i] { editor->MoveToPoint(i); });
        // One marker position for each tab, in tab order, at the tab's left edge and just below
        // it: a tab runs from -14 down to -52, and the marker lies at -56. The marker has the same
        // anchor and pivot as the tabs, so a point can be used directly as its position.
        editor->selectorPoints.push_back({at.x, -56});
    }
    Image* marker = UIFactory::CreateImage(panel, "TabMarker", {0.95f, 0.8f, 0.3f, 1},
                                           {{0, 1}, {20, -56}, {130, 4}, {0, 1}});
    marker->raycastTarget = false;
    editor->selectorMov = marker->rectTransform();

    // The collection list: everything left of the deck column, under the tabs. Its cards keep
    // their size; a narrower window shows fewer of them in a row.
    ScrollRect* list = UIFactory::CreateScrollView(panel, "CollectionScroll", {});
    RectTransform* listRect = RectTransform::Of(&list->gameObject());
    listRect->Stretch();
    // The offsets leave room for the neighbours: 256 + 14 = 270 units on the right for the deck
    // column and a gap, and 70 at the top, where the tab marker ends at 60.
    listRect->SetOffsetMin({20, 14});
    listRect->SetOffsetMax({-kDeckColumn - 14, -70});
    editor->scrollRect = list;
    list->gameObject().GetComponent<Image>()->color = kListBack;
    RectTransform* cards = UIFactory::CreateRect(&list->content->gameObject(), "Cards", {});
    auto* grid = cards->gameObject().AddComponent<GridLayoutGroup>();
    cards->gameObject().AddComponent<FitGridColumns>();
    grid->cellSize = {150, 214};
    grid->spacing = {12, 12};
    grid->childAlignment = TextAnchor::UpperCenter;
    editor->cardSelectorPivot = &cards->gameObject();
    // The factory for one card of the list. The grid sizes the outer holder, and the card fills
    // it. The card's image is invisible and exists to take the pointer, since the face drawn on it
    // takes none.
    editor->collectionCard = [list](GameObject* parent) {
        GameObject* holder =
            &UIFactory::CreateRect(parent, "CollectionCard", {{0, 1}, {}, {150, 214}})->gameObject();
        Image* hit = UIFactory::CreateImage(holder, "Card", Color::Clear(), {});
        RectTransform::Of(&hit->gameObject())->Stretch();
        auto* card = hit->gameObject().AddComponent<DeckBuilderCard>();
        card->scrollRect = list;
        card->designer =
            Face(&hit->gameObject(), "Face", {{0.5f, 0.5f}, {}, {150, 214}}, &card->designerObject);
        card->designer->ShowDescription(false);  // read on the enlarged card
        return card;
    };

    // The deck: the right fifth.
    editor->deckName =
        UIFactory::CreateInputField(panel, "DeckName", "", {{1, 1}, {-12, -12}, {236, 38}, {1, 1}});
    editor->actionsTxt =
        UIFactory::CreateText(panel, "DeckCards", "", 15, {{1, 1}, {-140, -54}, {110, 24}, {1, 1}},
                              Color::White(), TextAnchor::MiddleLeft);
    BindKey(editor->actionsTxt, "loc_txt_menu_cards");
    editor->totalCardsCounter =
        UIFactory::CreateText(panel, "TotalCards", "0", 18, {{1, 1}, {-12, -54}, {110, 24}, {1, 1}},
                              Color{1, 0, 0, 1}, TextAnchor::MiddleRight);
    // The column runs from under the card count down to the Save and Close buttons.
    ScrollRect* deck = UIFactory::CreateScrollView(panel, "DeckScroll", {});
    RectTransform* deckRect = RectTransform::Of(&deck->gameObject());
    // Anchored to the full height of the right edge, so the column keeps its width of 250 while
    // its height follows the window. The 68 at the bottom clears the buttons, which end at 14 + 44
    // = 58, and the 82 at the top clears the card count, which ends at 54 + 24 = 78.
    deckRect->anchorMin = {1, 0};
    deckRect->anchorMax = {1, 1};
    deckRect->SetOffsetMin({-kDeckColumn, 68});
    deckRect->SetOffsetMax({-6, -82});
    editor->deckScroll = deck;
    deck->gameObject().GetComponent<Image>()->color = kListBack;
    GameObject* column = &deck->content->gameObject();
    // The calls from here to the action slots are made in the order in which the rows appear in
    // the column, each heading before its own slots.
    editor->legendaryText = Header(column, "LegendaryCount");
    editor->legendaryCards = Slots(column, "LegendarySlot", DeckBuilder::kLegendarySlots, deck);
    editor->epicText = Header(column, "EpicCount");
    editor->epicCards = Slots(column, "EpicSlot", DeckBuilder::kEpicSlots, deck);
    editor->neutralText = Header(column, "NeutralCount");
    editor->neutralCards = Slots(column, "NeutralSlot", DeckBuilder::kNeutralSlots, deck);
    // Makes a bar with a counter on it. The counter is passed as a reference to the pointer, so
    // the call fills the editor's own field while the bar is returned.
    auto box = [&](const std::string& name, Text*& counter) {
        Image* bar = UIFactory::CreateImage(column, name, Color::White(), {{0.5f, 0.5f}, {}, {220, 24}});
        bar->gameObject().AddComponent<LayoutElement>()->preferredHeight = 24;
        bar->raycastTarget = false;
        counter = UIFactory::CreateText(&bar->gameObject(), "Count", "", 15, {{0.5f, 0.5f}, {}, {210, 22}},
                                        Color::White(), TextAnchor::MiddleLeft);
        counter->raycastTarget = false;
        return bar;
    };
    editor->actionsBox = box("ActionsBox", editor->actionText);
    // The action slots are made in two runs because the second bar stands between them in the
    // column.
    std::vector<Image*> regular = Slots(column, "ActionSlot", DeckBuilder::kRegularActions, deck);
    editor->actionsExtraBox = box("ActionsExtraBox", editor->actionExtraText);
    std::vector<Image*> extras =
        Slots(column, "ActionSlot", DeckBuilder::kActionSlots - DeckBuilder::kRegularActions, deck);
    // Slots numbers each run from 0, so the second run is renamed to carry on from the first: its
    // slot 0 becomes "ActionSlot8". The 8 is written out, so it has to be kept equal to
    // kRegularActions.
    for (size_t i = 0; i < extras.size(); ++i)
        extras[i]->gameObject().name = "ActionSlot" + std::to_string(i + 8);
    // The editor sees one list, regular slots first: the entry at index kRegularActions is the
    // first one under the extra bar.
    editor->actionCards = regular;
    editor->actionCards.insert(editor->actionCards.end(), extras.begin(), extras.end());
    editor->saveButton =
        KeyButton(panel, "SaveDeckButton", "loc_but_decks_save", {{1, 0}, {-134, 14}, {116, 44}, {1, 0}});
    editor->saveButton->onClick.AddListener([editor] { editor->SaveDeck(); });
    KeyButton(panel, "CloseDeckButton", "loc_but_decks_close", {{1, 0}, {-12, 14}, {116, 44}, {1, 0}},
              UIFactory::kQuietText)
        ->onClick.AddListener([editor] { editor->CloseDeckBuilder(); });
    // Close drops the deck being built unasked, so Escape does not press it: while the editor is
    // open Escape only puts an enlarged card back, and nothing beneath the editor closes either.
    panel->AddComponent<EscapeCloses>()->close = [] {};

    // The views over the list: the darkening background (a tap on it puts the enlarged card back),
    // the enlarged collection card and its goal, the enlarged deck card, and the carried card.
    Image* shade = UIFactory::CreateImage(panel, "BackgroundFade", {0, 0, 0, 0}, {});
    // The shade covers the list and the deck column because it is made after them. While no card
    // is enlarged it is transparent and takes no pointer, so both remain usable beneath it.
    RectTransform::Of(&shade->gameObject())->Stretch();
    shade->raycastTarget = false;
    auto* putBack = shade->gameObject().AddComponent<Button>();
    putBack->interactable = false;  // until a card is enlarged
    putBack->onClick.AddListener([editor] { editor->HideHighLightCollection(); });
    // Escape puts the enlarged card back; not again while it goes.
    auto* escape = panel->AddComponent<EscapeCloses>();
    // The shade starts with raycastTarget off, so this handler counts as shut until a card is
    // raised, whatever the editor's own flag says.
    escape->isOpen = [editor, shade] { return editor->showingHighlightCollection && shade->raycastTarget; };
    escape->close = [editor] { editor->HideHighLightCollection(); };
    editor->backgroundFade = shade;
    editor->centerPivot = listRect;  // the enlarged card stands over the middle of the list
    // Reused for both faces below, so what is needed of the first object has to be taken before
    // the second call overwrites it.
    GameObject* view = nullptr;
    editor->highLightCollection = Face(panel, "HighLightCollection", {{0, 0}, {}, {150, 214}}, &view);
    editor->highLightCollectionObj = RectTransform::Of(view);
    view->SetActive(false);
    // Twice the size of a list card, 300 by 428 against 150 by 214. The offset of -128 is half of
    // the 256 wide deck column, which centres the card over the space left of it.
    editor->highLightDeck = Face(panel, "HighLightDeck", {{0.5f, 0.5f}, {-128, 0}, {300, 428}}, &view);
    // This view is hidden through its alpha while its object stays active, so the face's object
    // must carry a CanvasGroup.
    editor->highLightDeckFade = view->GetComponent<CanvasGroup>();
    editor->highLightDeckFade->alpha = 0;
    // A carried card has two looks: this image, the size of a deck slot, and the face below, the
    // size of a list card. Neither takes the pointer, so what lies under the carried card can
    // still be hit.
    editor->draggableCard =
        UIFactory::CreateImage(panel, "DraggableCard", {1, 1, 1, 0}, {{0, 0}, {}, {220, 32}});
    editor->draggableCard->raycastTarget = false;
    editor->draggableCardDesigner =
        Face(panel, "DraggableCardFace", {{0, 0}, {}, {150, 214}}, &editor->draggableCardFace);
    editor->draggableCardFace->SetActive(false);
    panel->SetActive(false);

    // Both deck lists open the editor on a deck.
    return editor;
}

}  // namespace kyx
