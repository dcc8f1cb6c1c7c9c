/*
 * Builds the options menu in code and wires its switches to the settings. A table pairs each
 * switch with a reader and a writer; OptionRow turns an entry into a button, a display-only slider
 * and two callbacks, which the OptionsMenu receives in toggleOptions. The menu object stays
 * inactive while its parts are attached and is activated last, so new parts belong before that
 * step.
 */
#include "src/menus/PermanentMenus.h"

#include <iterator>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIFactory.h"
#include "src/menus/KyXButton.h"
#include "src/menus/Menu.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsManager.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 1};
constexpr Color kRow{0.16f, 0.17f, 0.23f, 1};
// Offsets run downward from the panel's top edge, so they are negative: the four rows sit at -70,
// -122, -174 and -226.
constexpr float kRowHeight = 52, kFirstRow = -70;

// A switch of the menu and the setting it stands for.
struct QuickOption {
    const char* name;
    const char* key;
    // Plain function pointers, so the table's lambdas can't capture anything and get the settings
    // passed in instead.
    bool (*current)(const SettingsManager&);
    void (*changed)(SettingsManager&, bool on);
};

// The sound settings are kept as "muted" while the switch shows "on", so both directions are
// negated for them; the tooltip settings are passed straight through. A new entry needs no other
// change, since the rows and the panel height follow the table's size.
const QuickOption kOptions[] = {
    {"Music", "loc_txt_settings_musicvolume", [](const SettingsManager& s) { return !s.musicMuted(); },
     [](SettingsManager& s, bool on) { s.ChangedMusicVolumeToggle(!on); }},
    {"Effects", "loc_txt_settings_sfxvolume", [](const SettingsManager& s) { return !s.sfxMuted(); },
     [](SettingsManager& s, bool on) { s.ChangedSFXVolumeToggle(!on); }},
    {"CommCardTooltips", "loc_txt_settings_commtooltips",
     [](const SettingsManager& s) { return s.commCardTooltips; },
     [](SettingsManager& s, bool on) { s.ChangedCommCardTooltips(on); }},
    {"FactCardTooltips", "loc_txt_settings_facttooltips",
     [](const SettingsManager& s) { return s.factCardTooltips; },
     [](SettingsManager& s, bool on) { s.ChangedFactCardTooltips(on); }},
};

// The pointer goes through to the row under it.
void PassThrough(GameObject& object) {
    // Covers the whole subtree, because any graphic of the slider left as a raycast target could
    // take the press meant for the row's button.
    if (auto* graphic = object.GetComponent<Graphic>()) graphic->raycastTarget = false;
    for (const auto& child : object.children()) PassThrough(*child);
}

// One row: the whole row is the button, the slider only shows the switch.
OptionsMenu::BoolAndControl OptionRow(GameObject* panel, const QuickOption& option, int index) {
    // Row 2, for example, lands at -70 - 52 * 2 = -174.
    const float y = kFirstRow - kRowHeight * static_cast<float>(index);
    Button* row =
        UIFactory::CreateButton(panel, option.name, "", {{0.5f, 1}, {0, y}, {380, 44}, {0.5f, 1}}, kRow);
    if (Text* label = row->gameObject().GetComponentInChildren<Text>()) {
        RectTransform* at = RectTransform::Of(&label->gameObject());
        // Anchors and pivot all go to the middle of the left edge, so the 16 below is a plain
        // margin from that edge.
        at->anchorMin = at->anchorMax = at->pivot = {0, 0.5f};
        at->anchoredPosition = {16, 0};
        at->sizeDelta = {260, 40};
        label->alignment = TextAnchor::MiddleLeft;
        BindKey(label, option.key);
    }
    Slider* slider =
        UIFactory::CreateSlider(&row->gameObject(), "Indicator", {{1, 0.5f}, {-46, 0}, {64, 24}});
    slider->interactable = false;
    PassThrough(slider->gameObject());
    OptionsMenu::BoolAndControl control;
    control.name = option.name;
    control.slider = slider;
    control.button = row;
    // The manager is looked up on each call rather than captured, so the row can be built before
    // the settings exist; until then the switch reads as on, and a change is dropped.
    control.current = [read = option.current] {
        SettingsManager* settings = SettingsManager::Instance();
        return settings ? read(*settings) : true;
    };
    control.changed = [write = option.changed](bool on) {
        if (SettingsManager* settings = SettingsManager::Instance()) write(*settings, on);
    };
    return control;
}

}  // namespace

PermanentMenuCanvas* CreatePermanentMenuCanvas() {
    // An existing canvas is handed back before anything is created, so a repeated call adds no
    // second set of rows or listeners.
    if (PermanentMenuCanvas::instance) return PermanentMenuCanvas::instance;
    // Over the menus, under the settings panel it opens and the dialogs.
    Canvas* canvas = UIFactory::CreateCanvas("PermanentMenuCanvas", {1280, 720}, 35);
    GameObject* root = &canvas->gameObject();
    // Set on the root, which carries the whole menu with it through scene changes.
    GameObject::DontDestroyOnLoad(root);
    auto* permanent = root->AddComponent<PermanentMenuCanvas>();

    RectTransform* holder = UIFactory::Stretched(root, "OptionsMenu");
    GameObject* o = &holder->gameObject();
    o->SetActive(false);  // its parts are in place before it wakes
    o->AddComponent<CanvasGroup>();
    // Created before the panel, so it lies beneath it and gets just the presses that fall outside
    // the panel.
    Image* blocker = UIFactory::CreateImage(o, "Blocker", {0, 0, 0, 0}, {});
    RectTransform::Of(&blocker->gameObject())->Stretch();
    // The space above the rows, the rows, and 70 for the buttons at the bottom: with four options,
    // 70 + 52 * 4 + 70 = 348.
    const float height = -kFirstRow + kRowHeight * static_cast<float>(std::size(kOptions)) + 70;
    Image* panel = UIFactory::CreateImage(o, "OptionsPanel", kPanel, {{0.5f, 0.5f}, {}, {420, height}});
    GameObject* p = &panel->gameObject();
    BindKey(UIFactory::CreateText(p, "Title", "", 28, {{0.5f, 1}, {0, -14}, {380, 40}, {0.5f, 1}}),
            "loc_tit_options", true);

    auto* menu = o->AddComponent<OptionsMenu>();
    menu->optionsPanel = RectTransform::Of(p);
    menu->blockerImg = blocker;
    // Table order is display order, as the index sets the row's height on the panel.
    for (size_t i = 0; i < std::size(kOptions); ++i)
        menu->toggleOptions.push_back(OptionRow(p, kOptions[i], static_cast<int>(i)));
    blocker->gameObject().AddComponent<Button>()->onClick.AddListener([menu] { menu->Close(); });
    Button* settings =
        KeyButton(p, "SettingsButton", "loc_but_menu_settings", {{0, 0}, {20, 14}, {180, 44}, {0, 0}});
    auto* opener = settings->gameObject().AddComponent<OpenOptions>();
    // The menu is told to close before the settings panel is asked to open, so the two aren't left
    // open together.
    settings->onClick.AddListener([menu, opener] {
        menu->Close();
        opener->OpenOptionsPanel();
    });
    EscapeCloses::PressOnEscape(KeyButton(p, "CloseOptions", "loc_but_close",
                                          {{1, 0}, {-20, 14}, {140, 44}, {1, 0}}, UIFactory::kQuietText))
        ->onClick.AddListener([menu] { menu->Close(); });
    permanent->optionsMenu = menu;
    o->SetActive(true);
    return permanent;
}

}  // namespace kyx
