// The syndicate screen's scene objects: the four views, the create view's emblem panes, the
// leader's emblem editor and the leader-only controls.
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/community/SyndicateIcon.h"
#include "src/community/SyndicateManager.h"
#include "src/community/SyndicateEmblemEditor.h"
#include "src/community/SyndicateRows.h"
#include "src/menus/KyXButton.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// Left-aligned plain text (names, descriptions and tags are the players' own).
Text* Plain(GameObject* parent, const std::string& name, float size, const Placement& at,
            Color color = Color::White(), TextAnchor anchor = TextAnchor::MiddleLeft) {
    return UIFactory::CreatePlainText(parent, name, size, at, color, anchor);
}

const Color kPane{0.12f, 0.13f, 0.19f, 1};
const Color kQuiet = UIFactory::kQuietText;
const Color kMuted = UIFactory::kMutedText;
const Color kField{0.92f, 0.93f, 0.96f, 1};

// The key serves twice, as the object's name and as the text to look up. The text is created empty
// and BindKey supplies the words.
void Caption(GameObject* parent, const std::string& key, const Placement& at, float size = 16) {
    BindKey(UIFactory::CreateText(parent, key, "", size, at, kMuted, TextAnchor::MiddleLeft), key);
}

// A view starts hidden, so building the screen shows none of the four until one is activated.
GameObject* View(GameObject* parent, const std::string& name) {
    RectTransform* view = UIFactory::Stretched(parent, name);
    view->gameObject().SetActive(false);
    return &view->gameObject();
}

// Measures from the parent's top left corner with y counted downwards, and negates y because the
// engine counts upwards. Left(20, 44, 360, 40) gives the position 20, -44, a box from 44 to 84
// below the parent's top.
Placement Left(float x, float y, float w, float h) {
    return {{0, 1}, {x, -y}, {w, h}, {0, 1}};
}

InputField* Field(GameObject* parent, const std::string& name, const Placement& at, int limit) {
    InputField* field = UIFactory::CreateInputField(parent, name, "", at);
    field->characterLimit = limit;
    // With rich text off, a tag the player types stays visible as typed instead of styling the
    // field.
    field->textComponent->richText = false;
    return field;
}

// A leader-only button: enabled for the leader only.
Button* LeaderButton(SyndicateManager* m, GameObject* parent, const std::string& name, const std::string& key,
                     const Placement& at) {
    // The control is registered in adminControls, the list through which the screen reaches its
    // leader-only parts. A button built without this step would miss the switch between leader and
    // member. The button is returned so that the caller can attach its click.
    Button* b = KeyButton(parent, name, key, at, kQuiet);
    auto* control = b->gameObject().AddComponent<DisableAdminSyndicateObj>();
    control->listOptions = DisableAdminSyndicateObj::ListOptions::Button;
    control->targetBtn = b;
    m->adminControls.push_back(control);
    return b;
}

// Three part rows: each opens its picker and has its own palette tinting that part of icon.
void PartRows(SyndicateManager* m, GameObject* pane, SyndicateIcon* icon,
              const std::function<void(int)>& pick) {
    // The position in these arrays is the part number used across the screen: 0 background, 1
    // middle, 2 foreground. Labels, images, the number given to pick and modifyIndex must keep the
    // same order, and so must the sprites in Grid.
    const char* const keys[] = {"loc_but_syndicate_background", "loc_but_syndicate_middle",
                                "loc_but_syndicate_symbol"};
    Image* parts[] = {icon->background, icon->middle, icon->foreground};
    for (int part = 0; part < 3; ++part) {
        // The rows start at 20, 90 and 160. The swatches sit 4 lower because they are 34 high
        // beside a button of 40, which keeps both nearly on one middle line.
        const float y = 20 + 70.f * part;
        // Both captures are copies: pick is a reference that ends with this call, and part changes
        // with the loop, while the click comes much later.
        KeyButton(pane, std::string("Part") + std::to_string(part), keys[part], Left(16, y, 150, 40))
            ->onClick.AddListener([pick, part] { pick(part); });
        RectTransform* swatches =
            UIFactory::CreateRect(pane, "Palette" + std::to_string(part), Left(180, y + 4, 420, 34));
        auto* palette = swatches->gameObject().AddComponent<SynColorPickerManager>();
        // The palette gets its manager, its part and the image it tints before Build, the call
        // that makes the swatches. It tints the image of the icon passed in, so the create view
        // and the emblem editor can use the same rows without touching each other's icon.
        palette->manager = m;
        palette->modifyIndex = part;
        palette->targetImages = {parts[part]};
        palette->Build(&swatches->gameObject());
    }
}

SyndicateIconsGrid* Grid(SyndicateManager* m, GameObject* pane, SyndicateIcon* icon) {
    // The cells get a container of their own inside the pane, which keeps them apart from the
    // pane's back button. The grid component itself sits on the pane.
    RectTransform* cells = UIFactory::CreateRect(pane, "Cells", Left(10, 10, 520, 260));
    auto* grid = pane->AddComponent<SyndicateIconsGrid>();
    grid->pivot = &cells->gameObject();
    grid->manager = m;
    grid->sprites[0] = icon->background;
    grid->sprites[1] = icon->middle;
    grid->sprites[2] = icon->foreground;
    return grid;
}

void BuildNone(SyndicateManager* m, GameObject* root) {
    m->noSyndicateObj = View(root, "NoSyndicate");
    GameObject* v = m->noSyndicateObj;
    BindKey(UIFactory::CreateText(v, "NoSyndicateText", "", 22, {{0.5f, 1}, {0, -40}, {700, 40}, {0.5f, 1}}),
            "loc_txt_syndicate_none");
    // Three buttons wide enough for the longest of their labels (Russian) at the normal size.
    KeyButton(v, "CreateSyndicateButton", "loc_but_syndicate_create",
              {{0.5f, 1}, {-270, -120}, {250, 48}, {0.5f, 1}})
        ->onClick.AddListener([m] {
            // The create view is made active before the manager prepares it. The other two buttons
            // of this view switch nothing here and only call the manager.
            m->noSyndicateObj->SetActive(false);
            m->createSyndicateObj->SetActive(true);
            m->OpenCreateNewSyndicateMain();
        });
    // The centres of the three buttons lie 270 apart and each is 250 wide, which leaves gaps of 20
    // between them.
    KeyButton(v, "SearchSyndicateButton", "loc_but_syndicate_search",
              {{0.5f, 1}, {0, -120}, {250, 48}, {0.5f, 1}})
        ->onClick.AddListener([m] { m->ListRandomSyndicates(); });
    KeyButton(v, "JoinByIdButton", "loc_but_syndicate_joinid", {{0.5f, 1}, {270, -120}, {250, 48}, {0.5f, 1}},
              kQuiet)
        ->onClick.AddListener([m] { m->OpenSearchSyndicateInputField(); });
}

// Three panes share the place right of the emblem, and one at a time is meant to be seen: the
// form, the part rows and the picker. The emblem button leads from the form to the part rows, a
// part button leads on to the picker, and each back button returns one pane. Only the form is left
// active when the view is built.
void BuildCreate(SyndicateManager* m, GameObject* root) {
    m->createSyndicateObj = View(root, "CreateSyndicate");
    GameObject* v = m->createSyndicateObj;
    BindKey(UIFactory::CreateText(v, "Title", "", 24, Left(40, 10, 400, 34), Color::White(),
                                  TextAnchor::MiddleLeft),
            "loc_tit_syndicate_create", true);
    m->n_syn_icon = SyndicateIcon::Create(v, "NewSyndicateIcon", 200);
    RectTransform* at = RectTransform::Of(&m->n_syn_icon->gameObject());
    // The icon is created with a size but no place, so it is moved to the view's top left corner
    // here.
    at->anchorMin = at->anchorMax = {0, 1};
    at->anchoredPosition = {160, -170};
    KeyButton(v, "EmblemButton", "loc_but_syndicate_emblem", Left(60, 290, 200, 40), kQuiet)
        ->onClick.AddListener([m] { m->OpenIconModifier(); });

    // The form.
    Image* form = UIFactory::CreateImage(v, "RightInfo", kPane, Left(300, 50, 620, 500));
    m->n_rightInfo = &form->gameObject();
    GameObject* f = m->n_rightInfo;
    Caption(f, "loc_txt_syndicate_name", Left(20, 16, 200, 26));
    // The limits of the three fields (32, 5 and 300) only stop the typing. Whether the form may be
    // sent is decided separately, by CheckSyndicateCreateInputs.
    m->syn_name = Field(f, "SynName", Left(20, 44, 360, 40), 32);
    Caption(f, "loc_txt_syndicate_tag", Left(400, 16, 160, 26));
    m->syn_tag = Field(f, "SynTag", Left(400, 44, 120, 40), 5);
    // The tag is typed in capitals.
    InputField* tag = m->syn_tag;
    // Runs on each change of the field, so pasted text is converted as well as single keys. The
    // cast to unsigned char keeps a byte above 127 from turning negative and then into a huge
    // char32_t.
    tag->onValueChanged.AddListener([tag](const std::string& typed) {
        std::string upper = typed;
        for (char& c : upper)
            c = static_cast<char>(SyndicateManager::SetToUpper(static_cast<unsigned char>(c)));
        // The text is written back only when it differs, and without a notification, because a
        // notification would call this handler again from within itself. Typing ab1 is replaced by
        // AB1 once; typing AB1 is left alone.
        if (upper != typed) tag->SetTextWithoutNotify(upper);
    });
    Caption(f, "loc_txt_syndicate_description", Left(20, 96, 300, 26));
    m->syn_description = Field(f, "SynDescription", Left(20, 124, 580, 40), 300);
    // These names are shown as they stand, without a text key, so a language switch does not
    // change them. syn_faction is an index into this list.
    m->factionOptions = {"Veravudare", "Razorcorp", "Dawnlight", "Shadowcell"};
    // Two choice buttons: each click shows the next option.
    Caption(f, "loc_txt_syndicate_changefact", Left(20, 180, 200, 26));
    Button* faction = UIFactory::CreateButton(f, "SynFaction", "", Left(20, 208, 270, 40), kQuiet);
    m->factionCaption = Plain(&faction->gameObject(), "Caption", 18, {{0.5f, 0.5f}, {}, {250, 36}},
                              Color::White(), TextAnchor::MiddleCenter);
    // Matches the starting value 0 of syn_faction, so the caption and the choice agree before the
    // first click.
    m->factionCaption->text = m->factionOptions[0];
    faction->onClick.AddListener([m] {
        // Steps through the options in a circle: with four of them, index 3 is followed by (3 + 1)
        // % 4 = 0. The list must not be empty, or the remainder would divide by zero.
        m->syn_faction = (m->syn_faction + 1) % static_cast<int>(m->factionOptions.size());
        m->factionCaption->text = m->factionOptions[m->syn_faction];
    });
    Caption(f, "loc_txt_syndicate_changecomm", Left(320, 180, 260, 26));
    Button* style = UIFactory::CreateButton(f, "SynPosition", "", Left(320, 208, 280, 40), kQuiet);
    m->positionCaption = Plain(&style->gameObject(), "Caption", 18, {{0.5f, 0.5f}, {}, {260, 36}},
                               Color::White(), TextAnchor::MiddleCenter);
    // The style is shown in the language of the moment and follows a switch.
    auto showStyle = [m] {
        // The index is read when showStyle runs, not when it is made, so the same function serves
        // the first display and every click. The word is shown unchanged.
        ShowComposed(m->positionCaption, SyndicateManager::kCommunityStyleKeys[m->syn_position],
                     [](const std::string& word) { return word; });
    };
    showStyle();
    // The handler holds its own copy of showStyle, since the local one ends with this function.
    // The index moves first and wraps from 7 to 0 with the eight keys, then the caption is drawn
    // from it.
    style->onClick.AddListener([m, showStyle] {
        m->syn_position =
            (m->syn_position + 1) % static_cast<int>(SyndicateManager::kCommunityStyleKeys.size());
        showStyle();
    });
    // The toggle starts on because syn_isPublic starts true. The handler runs on a change only, so
    // the two starting values have to agree, or an untouched form would send the opposite of what
    // it shows.
    Toggle* isPublic = UIFactory::CreateToggle(f, "SynIsPublic", "", Left(20, 270, 240, 40), true);
    // The toggle is created with an empty label and its text is bound afterwards. The lookup
    // relies on the child being named Label and is not checked, so a renamed child would break the
    // building of the screen.
    BindKey(isPublic->gameObject().FindChild("Label")->GetComponent<Text>(), "loc_but_syndicate_public");
    isPublic->onValueChanged.AddListener([m](bool on) { m->SwitchIsPublic(on); });
    KeyButton(f, "CreateButton", "loc_but_syndicate_create", {{1, 0}, {-20, 20}, {200, 48}, {1, 0}})
        ->onClick.AddListener([m] { m->CreateSyndicate(); });
    // PressOnEscape hands the button back, so the one handler attached behind it serves both the
    // click and the Escape key.
    EscapeCloses::PressOnEscape(
        KeyButton(f, "BackButton", "loc_but_back", {{0, 0}, {20, 20}, {160, 48}, {0, 0}}, kQuiet))
        ->onClick.AddListener([m] { m->Open(); });

    // The emblem's part rows and palettes.
    Image* modifier = UIFactory::CreateImage(v, "IconModifier", kPane, Left(300, 50, 620, 300));
    m->n_iconModifier = &modifier->gameObject();
    // The rows work on the new syndicate's icon, so a colour chosen here is seen at once in the
    // large emblem beside the pane.
    PartRows(m, m->n_iconModifier, m->n_syn_icon, [m](int part) { m->OpenIconPicker(part); });
    EscapeCloses::PressOnEscape(KeyButton(m->n_iconModifier, "DoneButton", "loc_but_back",
                                          {{1, 0}, {-20, 16}, {160, 44}, {1, 0}}, kQuiet))
        ->onClick.AddListener([m] {
            // Returns to the form by swapping the two panes. Nothing is undone, so the emblem
            // keeps the choices made so far.
            m->n_iconModifier->SetActive(false);
            m->n_rightInfo->SetActive(true);
        });
    m->n_iconModifier->SetActive(false);
    Image* picker = UIFactory::CreateImage(v, "IconPicker", kPane, Left(300, 50, 620, 340));
    m->n_iconPicker = &picker->gameObject();
    m->n_grid = Grid(m, m->n_iconPicker, m->n_syn_icon);
    // Leads back to the part rows and not to the form, so that another part can be chosen next.
    EscapeCloses::PressOnEscape(KeyButton(m->n_iconPicker, "DoneButton", "loc_but_back",
                                          {{1, 0}, {-20, 12}, {160, 44}, {1, 0}}, kQuiet))
        ->onClick.AddListener([m] { m->OpenIconModifier(); });
    m->n_iconPicker->SetActive(false);
}

// Builds the window in which the leader changes an existing emblem. It reuses the part rows and
// the grid of the create view but gives them an icon of its own, so trying out parts and colours
// leaves the emblem on the page as it is. The window stays hidden until the page's emblem button
// activates it.
void BuildEmblemEditor(SyndicateManager* m, GameObject* root) {
    Image* window = UIFactory::CreateImage(root, "ChangeSyndicateIcon", {0.14f, 0.15f, 0.21f, 1},
                                           {{0.5f, 0.5f}, {}, {900, 460}});
    GameObject* w = &window->gameObject();
    auto* editor = w->AddComponent<ChangeSyndicateIcon>();
    editor->manager = m;
    // The page's emblem button finds the window through this pointer.
    m->emblemEditor = editor;
    editor->_icon = SyndicateIcon::Create(w, "EditedIcon", 180);
    RectTransform* at = RectTransform::Of(&editor->_icon->gameObject());
    at->anchorMin = at->anchorMax = {0, 1};
    at->anchoredPosition = {130, -140};
    Image* modifier = UIFactory::CreateImage(w, "IconModifier", kPane, Left(250, 20, 630, 300));
    editor->iconModifier = &modifier->gameObject();
    PartRows(m, editor->iconModifier, editor->_icon, [editor](int part) { editor->OpenIconPicker(part); });
    Image* picker = UIFactory::CreateImage(w, "IconPicker", kPane, Left(250, 20, 630, 340));
    editor->iconPicker = &picker->gameObject();
    editor->grid = Grid(m, editor->iconPicker, editor->_icon);
    EscapeCloses::PressOnEscape(KeyButton(editor->iconPicker, "DoneButton", "loc_but_back",
                                          {{1, 0}, {-20, 12}, {160, 44}, {1, 0}}, kQuiet))
        ->onClick.AddListener([editor] { editor->OpenIconModifier(); });
    // Saving is a button of the window itself, not of a pane, so it is there for the part rows and
    // the picker alike.
    KeyButton(w, "SaveIconButton", "loc_but_syndicate_save", {{1, 0}, {-20, 20}, {180, 48}, {1, 0}})
        ->onClick.AddListener([editor] { editor->SaveNewIcon(); });
    EscapeCloses::PressOnEscape(
        KeyButton(w, "CloseIconButton", "loc_but_close", {{0, 0}, {20, 20}, {160, 48}, {0, 0}}, kQuiet))
        ->onClick.AddListener([editor] { editor->OnDisabled(); });
    w->SetActive(false);
}

// Lays out the page of the player's own syndicate. The texts are created empty and kept in the
// manager, which fills them when a page has been loaded. Captions with fixed words are bound to
// their keys here and need no later filling.
void BuildCurrent(SyndicateManager* m, GameObject* root) {
    m->currentSyndicateObj = View(root, "CurrentSyndicate");
    GameObject* v = m->currentSyndicateObj;
    m->c_syn_icon = SyndicateIcon::Create(v, "SyndicateIcon", 150);
    RectTransform* at = RectTransform::Of(&m->c_syn_icon->gameObject());
    at->anchorMin = at->anchorMax = {0, 1};
    at->anchoredPosition = {110, -95};
    m->cSynName = Plain(v, "SynName", 28, Left(200, 14, 420, 40));
    Image* lock = UIFactory::CreateImage(v, "PadLock", {0.9f, 0.75f, 0.3f, 1}, Left(630, 22, 22, 26));
    m->cSynPadLock = &lock->gameObject();
    m->cSynLevel = Plain(v, "SynLevel", 18, Left(200, 58, 160, 28), kMuted);
    Image* bar = UIFactory::CreateImage(v, "ExperienceBar", kQuiet, Left(360, 62, 300, 20));
    // The fill is created without a placement and then stretched over the whole bar. Its Filled
    // type lets progress be shown by how much of the image is drawn, so its rectangle never has to
    // be resized for a new value.
    m->cSynExperienceFill = UIFactory::CreateImage(&bar->gameObject(), "Fill", {0.35f, 0.75f, 0.45f, 1}, {});
    RectTransform::Of(&m->cSynExperienceFill->gameObject())->Stretch();
    m->cSynExperienceFill->type = ImageType::Filled;
    m->cSynExperienceText = Plain(&bar->gameObject(), "ExperienceText", 13, {{0.5f, 0.5f}, {}, {300, 20}},
                                  Color::White(), TextAnchor::MiddleCenter);
    m->cSynDescription =
        Plain(v, "SynDescription", 16, Left(200, 96, 460, 50), kMuted, TextAnchor::UpperLeft);
    Caption(v, "loc_txt_syndicate_changefact", Left(20, 190, 160, 24), 14);
    m->cSynFaction = Plain(v, "SynFaction", 17, Left(20, 212, 170, 26));
    Caption(v, "loc_txt_syndicate_changecomm", Left(200, 190, 200, 24), 14);
    m->cSynMoves = Plain(v, "SynMoves", 17, Left(200, 212, 220, 26));
    Caption(v, "loc_txt_menu_credits", Left(430, 190, 120, 24), 14);
    m->cSynCurrency = Plain(v, "SynCurrency", 17, Left(430, 212, 120, 26));
    m->cSynMembers = Plain(v, "SynMembers", 18, Left(20, 250, 300, 28));
    ScrollRect* members = UIFactory::CreateScrollView(v, "Members", Left(20, 284, 600, 330));
    // Member rows belong under the scroll view's content, not under the scroll view itself, or
    // they would not move with the scrolling.
    m->membersPivot = &members->content->gameObject();

    // The controls on the right: leave and requests for everyone who sees them, the rest the leader's.
    GameObject* c =
        &UIFactory::CreateRect(v, "Controls", {{1, 1}, {-20, -14}, {560, 600}, {1, 1}})->gameObject();
    // Positions are now counted inside the controls box, which is 560 wide: the buttons run from
    // 330 to 550 and end 10 short of its right edge.
    KeyButton(c, "LeaveButton", "loc_but_syndicate_leave", Left(330, 0, 220, 44), {0.6f, 0.22f, 0.2f, 1})
        ->onClick.AddListener([m] { m->LeaveSyndicate(); });
    // This is a plain button and not a leader-only one, because it is hidden as a whole where
    // those are merely disabled. It is kept as cSynRequests so that it can be shown once join
    // requests are handled.
    Button* requests = KeyButton(c, "RequestsButton", "loc_but_syndicate_requests", Left(330, 56, 220, 44));
    requests->onClick.AddListener([m] { m->OpenPendingRequests(); });
    m->cSynRequests = &requests->gameObject();
    Image* badge =
        UIFactory::CreateImage(m->cSynRequests, "Badge", {0.85f, 0.2f, 0.2f, 1}, {{1, 1}, {6, 6}, {28, 24}});
    m->cSynNotificationCount =
        UIFactory::CreateText(&badge->gameObject(), "Count", "", 14, {{0.5f, 0.5f}, {}, {28, 24}});
    // The badge has its own switch because the button can be in view with nothing to count. As the
    // button's child it also vanishes together with it.
    badge->gameObject().SetActive(false);
    m->cSynRequests->SetActive(false);
    // The six leader buttons follow at steps of 48 from 130 to 370; at a height of 40 that leaves
    // gaps of 8.
    LeaderButton(m, c, "ChangeNameButton", "loc_txt_syndicate_changename", Left(330, 130, 220, 40))
        ->onClick.AddListener([m] { m->ChangeSyndicateName(); });
    LeaderButton(m, c, "ChangeDescriptionButton", "loc_txt_syndicate_changedesc", Left(330, 178, 220, 40))
        ->onClick.AddListener([m] { m->ChangeSyndicateDescription(); });
    LeaderButton(m, c, "ChangeFactionButton", "loc_txt_syndicate_changefact", Left(330, 226, 220, 40))
        ->onClick.AddListener([m] { m->ChangeSyndicateFaction(); });
    LeaderButton(m, c, "ChangeCommunityButton", "loc_txt_syndicate_changecomm", Left(330, 274, 220, 40))
        ->onClick.AddListener([m] { m->ChangeSyndicateCommunity(); });
    LeaderButton(m, c, "ChangePublicButton", "loc_but_syndicate_public", Left(330, 322, 220, 40))
        ->onClick.AddListener([m] { m->ChangeSyndicatePublic(); });
    // emblemEditor is read at the click, not now: the editor is built after this view, and the
    // pointer is still null while this line runs.
    LeaderButton(m, c, "ChangeEmblemButton", "loc_but_syndicate_emblem", Left(330, 370, 220, 40))
        ->onClick.AddListener([m] { m->emblemEditor->gameObject().SetActive(true); });
}

// Lays out the search: the list on the left, the details of one entry on the right. A row of the
// list passes its entry to HighLightSyndicate, and the join button then acts through
// JoinCurrentSyndicate without naming a syndicate itself.
void BuildSearch(SyndicateManager* m, GameObject* root) {
    m->searchSyndicateObj = View(root, "SearchSyndicate");
    GameObject* v = m->searchSyndicateObj;
    BindKey(UIFactory::CreateText(v, "Title", "", 24, Left(40, 10, 400, 34), Color::White(),
                                  TextAnchor::MiddleLeft),
            "loc_tit_syndicate_search", true);
    ScrollRect* list = UIFactory::CreateScrollView(v, "SyndicateList", Left(20, 56, 540, 560));
    // The list's rows go under this content object, which is why it and not the scroll view is
    // kept.
    m->syndicatePanelPivot = &list->content->gameObject();
    Image* details = UIFactory::CreateImage(v, "Details", kPane, {{1, 1}, {-20, -56}, {600, 480}, {1, 1}});
    GameObject* d = &details->gameObject();
    m->fSynIcon = SyndicateIcon::Create(d, "FoundIcon", 140);
    RectTransform* at = RectTransform::Of(&m->fSynIcon->gameObject());
    at->anchorMin = at->anchorMax = {0, 1};
    at->anchoredPosition = {100, -100};
    m->fSynName = Plain(d, "FoundName", 24, Left(190, 24, 390, 34));
    m->fSynLevel = Plain(d, "FoundLevel", 17, Left(190, 64, 200, 26), kMuted);
    m->fSynFaction = Plain(d, "FoundFaction", 17, Left(190, 98, 200, 26));
    m->fSynMoves = Plain(d, "FoundMoves", 17, Left(190, 130, 300, 26));
    m->fSynDescription =
        Plain(d, "FoundDescription", 16, Left(30, 190, 540, 120), kMuted, TextAnchor::UpperLeft);
    KeyButton(d, "JoinButton", "loc_but_syndicate_join", {{1, 0}, {-20, 20}, {220, 48}, {1, 0}})
        ->onClick.AddListener([m] { m->JoinCurrentSyndicate(); });
    EscapeCloses::PressOnEscape(
        KeyButton(d, "BackButton", "loc_but_back", {{0, 0}, {20, 20}, {160, 48}, {0, 0}}, kQuiet))
        ->onClick.AddListener([m] {
            m->JoinSyndicate();
            m->Open();
        });
}

}  // namespace

SyndicateManager* SyndicateManager::Create(GameObject* parent) {
    RectTransform* rect = UIFactory::Stretched(parent, "SyndicateScreen");
    GameObject* root = &rect->gameObject();
    // The click handlers below keep the bare pointer m. Their buttons all lie under root, the
    // object that carries this component.
    auto* m = root->AddComponent<SyndicateManager>();
    // The colours are set before the builders run, because the palettes are built inside
    // BuildCreate and BuildEmblemEditor with m as their manager.
    m->syn_color_options = {{0.93f, 0.26f, 0.21f, 1}, {0.96f, 0.6f, 0.13f, 1},
                            {0.98f, 0.85f, 0.25f, 1}, {0.45f, 0.8f, 0.3f, 1},
                            {0.16f, 0.6f, 0.45f, 1},  {0.2f, 0.75f, 0.85f, 1},
                            {0.2f, 0.45f, 0.9f, 1},   {0.45f, 0.3f, 0.85f, 1},
                            {0.8f, 0.3f, 0.7f, 1},    {1, 1, 1, 1},
                            {0.55f, 0.55f, 0.6f, 1},  {0.12f, 0.12f, 0.14f, 1}};
    // The builders store their objects in m, and handlers look these up only when clicked. That is
    // why the first view can refer to the create view before it exists.
    BuildNone(m, root);
    BuildCreate(m, root);
    BuildCurrent(m, root);
    BuildSearch(m, root);
    BuildEmblemEditor(m, root);
    return m;
}

}  // namespace kyx
