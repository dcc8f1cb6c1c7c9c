/*
 * Builds the settings window in code and ties its controls to SettingsManager in both directions.
 * A control the player moves calls a Changed method of the manager; a value changed from code
 * comes back through valuesChanged to RefreshControls, which copies the fields into the controls.
 * The flag refreshing_ is shared by all of this: while it is set, the listeners ignore changes, so
 * filling a control doesn't store anything. Opening and closing are animated in unscaled time, and
 * isOpen tells a finished closing animation whether it may still hide the window. What the bottom
 * buttons do is left to callbacks that may be unset.
 */
#include "src/services/settings/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIFactory.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsManager.h"
#include "src/services/EscapeCloses.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {
namespace {

using UIFactory::Placement;

const Color kWindow{0.12f, 0.13f, 0.18f, 1};
const Color kTab{0.2f, 0.22f, 0.3f, 1};
const Color kSecondary{0.28f, 0.3f, 0.36f, 1};
// Rows are 52 apart and 40 high by default, which leaves a gap of 12.
constexpr float kRowHeight = 52;
// Each language is named in its own words, so these aren't translated. Their order has to match
// the numbers of Languages, since the dropdown index is cast to it.
constexpr const char* kLanguageNames[3] = {"English", "Español", "Русский"};

// A row of a page: y from the page's top.
Placement Row(float y, float x, float width, float height = 40) {
    // The anchor is the top left corner and y grows upward there, so the distance from the top is
    // negated: Row(52, 240, 260) lies at (240, -52).
    return {{0, 1}, {x, -y}, {width, height}, {0, 1}};
}

Text* Label(GameObject* page, const std::string& name, const std::string& key, float y) {
    // Created empty; the words come from the key bound below.
    Text* t = UIFactory::CreateText(page, name, "", 20, Row(y, 0, 230), UIFactory::kMutedText,
                                    TextAnchor::MiddleLeft);
    BindKey(t, key);
    return t;
}

Toggle* ToggleRow(GameObject* page, const std::string& name, const std::string& key, float y) {
    Toggle* toggle = UIFactory::CreateToggle(page, name, "", Row(y, 0, 420, 34));
    BindKey(toggle->gameObject().GetComponentInChildren<Text>(), key);
    return toggle;
}

Button* ActionButton(GameObject* parent, const std::string& name, const std::string& key, Placement at,
                     Color color = kSecondary) {
    Button* b = UIFactory::CreateButton(parent, name, "", at, color);
    Text* label = b->gameObject().GetComponentInChildren<Text>();
    // Longer words of other languages shrink to one line.
    label->enableWordWrapping = false;
    // Auto sizing works between 12 and the size the button was created with, so a label can shrink
    // but never grow.
    label->enableAutoSizing = true;
    label->fontSizeMax = label->fontSize;
    label->fontSizeMin = 12;
    BindKey(label, key);
    // Added here so that tabs and action buttons alike have the click sound.
    b->gameObject().AddComponent<ButtonClickSound>();
    return b;
}

}  // namespace

// The panel lives on the manager's own game object. settings_ has to be set before Build, which
// reads it, and valuesChanged is attached last because RefreshControls uses controls that Build
// creates.
SettingsPanel* SettingsPanel::Create(SettingsManager& settings) {
    auto* panel = settings.gameObject().AddComponent<SettingsPanel>();
    panel->settings_ = &settings;
    panel->Build();
    settings.valuesChanged = [panel] { panel->RefreshControls(); };
    return panel;
}

void SettingsPanel::Build() {
    GameObject* root = &gameObject();
    // Over every panel (missions 190, friends 200), under the dialogs.
    UIFactory::MakeCanvas(*root, {1280, 720}, 250);
    auto* escape = root->AddComponent<EscapeCloses>();
    // The escape handling asks the panel for its state each time and closes it through ClosePanel,
    // so the closing animation and the picker reset happen there too.
    escape->isOpen = [this] { return isOpen; };
    escape->close = [this] { ClosePanel(); };

    // At 4000 by 4000 around the centre it reaches far beyond the 1280 by 720 reference area,
    // covering screens of other proportions. The CanvasGroup added below carries its fade.
    backdrop_ = &UIFactory::CreateImage(root, "Backdrop", {0, 0, 0, 0.6f}, {{0.5f, 0.5f}, {}, {4000, 4000}})
                     ->gameObject();
    backdrop_->AddComponent<CanvasGroup>();
    window_ = &UIFactory::CreateImage(root, "Window", kWindow, {{0.5f, 0.5f}, {}, {820, 560}})->gameObject();
    Text* title =
        UIFactory::CreateText(window_, "Title", "", 30, {{0.5f, 1}, {0, -16}, {600, 44}, {0.5f, 1}});
    BindKey(title, "loc_tit_settings", true);

    const char* tabKeys[4] = {"loc_tit_settings_general", "loc_tit_settings_audio", "loc_tit_settings_video",
                              "loc_tit_settings_accessibility"};
    // Placed only roughly: Update moves its y to the selected tab once the panel is open.
    tabHighlight_ =
        RectTransform::Of(&UIFactory::CreateImage(window_, "TabHighlight", {0.95f, 0.76f, 0.31f, 1},
                                                  {{0, 1}, {24, -100}, {6, 44}, {0, 1}})
                               ->gameObject());
    // Tab i and page i belong together: SelectCategory and Update use the same index for both.
    // Tabs are 56 apart, so their y is -78, -134, -190 and -246. All pages share one rectangle and
    // only one is shown at a time.
    for (int i = 0; i < 4; ++i) {
        Button* tab =
            ActionButton(window_, std::string("Tab") + tabKeys[i], tabKeys[i],
                         {{0, 1}, {40, -78 - 56.f * static_cast<float>(i)}, {190, 44}, {0, 1}}, kTab);
        tab->onClick.AddListener([this, i] { SelectCategory(i); });
        controls.tabs.push_back(tab);
        GameObject* page = &UIFactory::CreateRect(window_, std::string("Page") + tabKeys[i],
                                                  {{0, 1}, {260, -78}, {520, 360}, {0, 1}})
                                ->gameObject();
        pages_.push_back(page);
    }
    BuildGeneral(pages_[0]);
    BuildAudio(pages_[1]);
    BuildVideo(pages_[2]);
    BuildAccessibility(pages_[3]);
    // Items meant only for computers, or only for phones.
    controls.tabs[2]->gameObject().SetActive(!settings_->mobile);
    controls.ecoMode->gameObject().SetActive(settings_->mobile);
    controls.commTooltips->gameObject().SetActive(!settings_->mobile);
    controls.factTooltips->gameObject().SetActive(!settings_->mobile);

    // Measured from the bottom left corner. The x and width given here are provisional for the
    // buttons in actionButtons_: LayOutActionButtons replaces both for each one that is shown.
    auto bottom = [](float x, float width) { return Placement{{0, 0}, {x, 24}, {width, 44}, {0, 0}}; };
    controls.surrenderButton = ActionButton(window_, "SurrenderButton", "loc_tit_settings_surrender",
                                            bottom(24, 150), {0.62f, 0.24f, 0.24f, 1});
    surrenderLabel_ = controls.surrenderButton->gameObject().GetComponentInChildren<Text>();
    controls.surrenderButton->onClick.AddListener([this] { AskToSurrender(); });
    controls.logOutButton =
        ActionButton(window_, "LogOutButton", "loc_but_settings_logout", bottom(186, 150));
    controls.logOutButton->onClick.AddListener([this] { LogOut(); });
    Button* rules = ActionButton(window_, "RulesButton", "loc_but_settings_rules", bottom(348, 150));
    rules->onClick.AddListener([this] { OpenGameRules(); });
    Button* exit = ActionButton(window_, "ExitButton", "loc_but_settings_exit", bottom(510, 140));
    exit->onClick.AddListener([this] { ExitGame(); });
    controls.closeButton =
        ActionButton(window_, "CloseButton", "loc_but_close", bottom(662, 134), {0.24f, 0.45f, 0.78f, 1});
    controls.closeButton->onClick.AddListener([this] { ClosePanel(); });
    // The order of this list is the order from left to right, except for the close button, which
    // goes to the right edge. It must be filled before Configure, which lays the row out.
    actionButtons_ = {controls.surrenderButton, controls.logOutButton, rules, exit, controls.closeButton};
    Text* version = UIFactory::CreateText(window_, "Version", "", 14, {{1, 1}, {-16, -14}, {160, 20}, {1, 1}},
                                          UIFactory::kMutedText, TextAnchor::UpperRight);
    auto* versionText = BindKey(version, "loc_txt_settings_version");
    // Adds the version to the text just put in. appVersion is read through this when the listener
    // runs, so it can be set after Build.
    versionText->OnTextLocalized.AddListener([version, this] { version->text += " " + appVersion; });
    // Assigned once more because the key was bound before the listener existed.
    versionText->AssignText(Localized("loc_txt_settings_version"));

    // Surrender and log out start hidden until someone calls Configure with other values, as
    // OptionsLoader does.
    Configure(false, false);
    if (LocalizationManager* manager = LocalizationManager::Instance())
        languageListener_ = manager->OnLoadLocalization.Subscribe([this] { FillTranslatedOptions(); });
    // Fills the dropdowns for the current language; the subscription above covers later loads. It
    // also brings every control except the resolution list to the stored values, through
    // RefreshControls.
    FillTranslatedOptions();
    backdrop_->SetActive(false);
    window_->SetActive(false);
}

void SettingsPanel::BuildGeneral(GameObject* page) {
    Label(page, "LanguageLabel", "loc_txt_settings_language", 0);
    controls.language = UIFactory::CreateDropdown(
        page, "Language", {kLanguageNames[0], kLanguageNames[1], kLanguageNames[2]}, Row(0, 240, 260));
    controls.language->onValueChanged.AddListener([this](int v) {
        // The range test protects the cast to the enum, and refreshing_ keeps a refill from being
        // taken for the player's choice.
        if (!refreshing_ && v >= 0 && v <= 2) settings_->ChangedLanguage(static_cast<Languages>(v));
    });
    Label(page, "ReplaySpeedLabel", "loc_txt_settings_replayspeed", kRowHeight);
    // Three empty options hold the place until FillTranslatedOptions puts in the words. The index
    // is stored as it is, and the manager's default of 1 is the middle one, normal speed.
    controls.replaySpeed =
        UIFactory::CreateDropdown(page, "ReplaySpeed", {"", "", ""}, Row(kRowHeight, 240, 260));
    controls.replaySpeed->onValueChanged.AddListener([this](int v) {
        if (!refreshing_) settings_->ChangeRecorderPlayingVelocityIndex(v);
    });
    controls.commTooltips =
        ToggleRow(page, "CommCardTooltips", "loc_txt_settings_commtooltips", 2 * kRowHeight);
    controls.commTooltips->onValueChanged.AddListener([this](bool on) {
        if (!refreshing_) settings_->ChangedCommCardTooltips(on);
    });
    controls.factTooltips =
        ToggleRow(page, "FactCardTooltips", "loc_txt_settings_facttooltips", 3 * kRowHeight);
    controls.factTooltips->onValueChanged.AddListener([this](bool on) {
        if (!refreshing_) settings_->ChangedFactCardTooltips(on);
    });
    controls.ecoMode = ToggleRow(page, "EcoMode", "loc_txt_settings_ecomode", 4 * kRowHeight);
    controls.ecoMode->onValueChanged.AddListener([this](bool on) {
        if (!refreshing_) settings_->ChangedEcoMode(on);
    });
}

void SettingsPanel::BuildAudio(GameObject* page) {
    const char* keys[4] = {"loc_txt_settings_generalvolume", "loc_txt_settings_musicvolume",
                           "loc_txt_settings_sfxvolume", "loc_txt_settings_voiceovervolume"};
    // The index stands for the same channel everywhere: 0 general, 1 music, 2 effects, 3
    // voiceover. The keys here, ChangedVolume, ChangedMute and the levels in RefreshControls have
    // to keep that order.
    for (size_t i = 0; i < 4; ++i) {
        // A volume row takes 1.4 normal rows, so they start at 0, 72.8, 145.6 and 218.4.
        float y = kRowHeight * static_cast<float>(i) * 1.4f;
        Label(page, std::string("VolumeLabel") + keys[i], keys[i], y);
        Slider* slider =
            UIFactory::CreateSlider(page, std::string("Volume") + keys[i], Row(y + 6, 200, 180, 28));
        Toggle* mute =
            UIFactory::CreateToggle(page, std::string("Mute") + keys[i], "", Row(y + 4, 400, 130, 32));
        BindKey(mute->gameObject().GetComponentInChildren<Text>(), "loc_txt_settings_mute");
        slider->onValueChanged.AddListener([this, i, mute](float v) {
            if (refreshing_) return;
            ChangedVolume(i, v);
            // Shown muted only when the level is as good as nothing.
            mute->SetIsOnWithoutNotify(v < SettingsManager::kToggleShownMuted);
        });
        // The slider isn't moved here: the manager changes the level and calls valuesChanged, and
        // RefreshControls then sets slider and toggle.
        mute->onValueChanged.AddListener([this, i](bool on) {
            if (!refreshing_) ChangedMute(i, on);
        });
        controls.volumes[i] = slider;
        controls.mutes[i] = mute;
    }
}

// Maps the row index to the manager's handler; the last case takes index 3, the voiceover.
void SettingsPanel::ChangedVolume(size_t which, float level) {
    switch (which) {
        case 0:
            settings_->ChangedGeneralVolume(level);
            break;
        case 1:
            settings_->ChangedMusicVolume(level);
            break;
        case 2:
            settings_->ChangedSFXVolume(level);
            break;
        default:
            settings_->ChangedVoiceoverVolume(level);
            break;
    }
}

// Uses the same index order as ChangedVolume. Here the manager decides the new level, from the one
// it remembered.
void SettingsPanel::ChangedMute(size_t which, bool muted) {
    switch (which) {
        case 0:
            settings_->ChangedGeneralVolumeToggle(muted);
            break;
        case 1:
            settings_->ChangedMusicVolumeToggle(muted);
            break;
        case 2:
            settings_->ChangedSFXVolumeToggle(muted);
            break;
        default:
            settings_->ChangedVoiceoverVolumeToggle(muted);
            break;
    }
}

void SettingsPanel::BuildVideo(GameObject* page) {
    controls.fullscreen = ToggleRow(page, "Fullscreen", "loc_txt_settings_fullscreen", 0);
    controls.fullscreen->onValueChanged.AddListener([this](bool on) {
        if (!refreshing_) settings_->ChangedFullscreen(on);
    });
    Label(page, "ResolutionLabel", "loc_txt_settings_resolution", kRowHeight);
    // Starts empty, as the list of modes is read anew at each opening by FillResolutions.
    controls.resolution = UIFactory::CreateDropdown(page, "Resolution", {}, Row(kRowHeight, 240, 260));
    controls.resolution->onValueChanged.AddListener([this](int v) {
        // Guards the index into the options, which may be an empty list when no modes were
        // supplied.
        if (refreshing_ || v < 0 || v >= static_cast<int>(controls.resolution->options.size())) return;
        // The option text itself is the data: it was written by ResToString and is parsed back
        // here. Changing or translating that text would break the choice.
        settings_->ChangedResolution(
            SettingsManager::StringToRes(controls.resolution->options[static_cast<size_t>(v)].text));
    });
    controls.antialiasing = ToggleRow(page, "Antialiasing", "loc_txt_settings_antialiasing", 2 * kRowHeight);
    controls.antialiasing->onValueChanged.AddListener([this](bool on) {
        if (!refreshing_) settings_->ChangedAntialiasing(on);
    });
    controls.postProcessing =
        ToggleRow(page, "PostProcessing", "loc_txt_settings_postprocessing", 3 * kRowHeight);
    controls.postProcessing->onValueChanged.AddListener([this](bool on) {
        if (!refreshing_) settings_->ChangedPostProcessing(on);
    });
}

void SettingsPanel::BuildAccessibility(GameObject* page) {
    controls.zoom = ToggleRow(page, "ZoomOptions", "loc_txt_settings_zoom", 0);
    controls.zoom->onValueChanged.AddListener([this](bool on) {
        if (!refreshing_) settings_->ChangedZoomOptions(on);
    });
    Label(page, "PaletteLabel", "loc_txt_settings_palette", kRowHeight);
    controls.palette = UIFactory::CreateDropdown(page, "Palette", {"", "", ""}, Row(kRowHeight, 240, 260));
    controls.palette->onValueChanged.AddListener([this](int v) {
        // The order of the options has to match CommunitySettings: default, deuteranopia, custom.
        if (!refreshing_ && v >= 0 && v <= 2)
            settings_->ChangedCommunityCardsDropdown(static_cast<CommunitySettings>(v));
    });
    for (int i = 0; i < 8; ++i) {
        // Eight samples of 48, 60 apart: the last starts at 420 and ends at 468, inside the page
        // width of 520.
        Image* sample = UIFactory::CreateImage(page, "CommunityColor" + std::to_string(i), Color::White(),
                                               Row(2 * kRowHeight + 8, 60.f * static_cast<float>(i), 48, 48));
        auto* pick = sample->gameObject().AddComponent<Button>();
        // Gives the button its own image as the graphic it acts on, since it was added to a bare
        // image and not made by the factory.
        pick->targetGraphic = sample;
        pick->onClick.AddListener([this, i] {
            // Does nothing unless the custom palette is chosen. It raises no valuesChanged, so the
            // refresh below is what shows the picker and loads the colour into its sliders.
            settings_->StartChangeCommunityColor(i);
            RefreshControls();
        });
        controls.colorSamples[static_cast<size_t>(i)] = sample;
    }
    // The colour picker: red, green and blue, then accept.
    controls.colorPicker =
        &UIFactory::CreateRect(page, "ColorPicker", Row(3 * kRowHeight + 24, 0, 520, 150))->gameObject();
    Text* pickTitle = UIFactory::CreateText(controls.colorPicker, "PickTitle", "", 18, Row(0, 0, 300, 28),
                                            UIFactory::kMutedText, TextAnchor::MiddleLeft);
    BindKey(pickTitle, "loc_txt_settings_pickcolor");
    const Color channelColors[3] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.85f, 0.4f, 1}, {0.35f, 0.5f, 0.95f, 1}};
    for (size_t c = 0; c < 3; ++c) {
        float y = 34 + 32.f * static_cast<float>(c);
        UIFactory::CreateImage(controls.colorPicker, "Channel" + std::to_string(c), channelColors[c],
                               Row(y + 6, 0, 16, 16));
        // These sliders have no listener: moving them changes no setting, and their values are
        // read only on accept.
        controls.pickerChannels[c] = UIFactory::CreateSlider(
            controls.colorPicker, "ChannelSlider" + std::to_string(c), Row(y, 30, 300, 26));
    }
    Button* accept = ActionButton(controls.colorPicker, "AcceptColor", "loc_but_accept",
                                  Row(40, 360, 150, 44), {0.24f, 0.45f, 0.78f, 1});
    accept->onClick.AddListener([this] {
        const auto& ch = controls.pickerChannels;
        // The colour goes to the slot chosen by the last StartChangeCommunityColor, fully opaque.
        settings_->AcceptChangeCommunityColor({ch[0]->value(), ch[1]->value(), ch[2]->value(), 1});
        RefreshControls();
    });
}

// Refills the two dropdowns whose options are translated. Runs at the end of Build and again
// whenever the localization tables are loaded.
void SettingsPanel::FillTranslatedOptions() {
    // Replacing options may move the selected index; the flag keeps the listeners from storing
    // such a move.
    refreshing_ = true;
    controls.replaySpeed->ClearOptions();
    controls.replaySpeed->AddOptions({Localized("loc_txt_settings_speed_slow"),
                                      Localized("loc_txt_settings_speed_normal"),
                                      Localized("loc_txt_settings_speed_fast")});
    controls.palette->ClearOptions();
    controls.palette->AddOptions({Localized("loc_txt_settings_palette_default"),
                                  Localized("loc_txt_settings_palette_deuteranopia"),
                                  Localized("loc_txt_settings_palette_custom")});
    // Has to be cleared before RefreshControls, which returns at once while it is set and would
    // leave the selections unrestored.
    refreshing_ = false;
    RefreshControls();
    LayOutActionButtons();
}

// Packs the shown buttons from the left and puts the close button at the right edge. With labels
// 60 wide and both optional buttons hidden, a width of 60 + 24 is raised to 110: rules lies at 24,
// exit at 24 + 110 + 12 = 146, and close at 820 - 24 - 110 = 686.
void SettingsPanel::LayOutActionButtons() {
    constexpr float kEdge = 24, kGap = 12, kPadding = 24, kMinWidth = 110;
    const float windowWidth = RectTransform::Of(window_)->sizeDelta.x;
    float x = kEdge;
    for (Button* button : actionButtons_) {
        // Asks for the button's own flag, because the window around it is inactive while the panel
        // is closed and the row must still be laid out then.
        if (!button || !button->gameObject().activeSelf()) continue;
        Text* label = button->gameObject().GetComponentInChildren<Text>();
        RectTransform* rect = RectTransform::Of(&button->gameObject());
        rect->sizeDelta.x = std::max(kMinWidth, label->preferredWidth() + kPadding);
        if (button == controls.closeButton) {
            rect->anchoredPosition.x = windowWidth - kEdge - rect->sizeDelta.x;
        } else {
            rect->anchoredPosition.x = x;
            x += rect->sizeDelta.x + kGap;
        }
    }
}

void SettingsPanel::FillResolutions() {
    // One option per screen mode the display offers, in its order; the stored one selected.
    refreshing_ = true;
    controls.resolution->ClearOptions();
    std::vector<std::string> texts;
    if (settings_->screenModes)
        for (const ScreenMode& mode : settings_->screenModes())
            texts.push_back(SettingsManager::ResToString(mode));
    controls.resolution->AddOptions(texts);
    // Modes are compared as text, rate included, so 1920x1080 at 59 doesn't match 1920x1080 at 60.
    // With no match nothing is selected here and the stored resolution stays as it is.
    std::string wanted = SettingsManager::ResToString(settings_->resolution);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == wanted) {
            controls.resolution->SetValueWithoutNotify(static_cast<int>(i));
            break;
        }
    refreshing_ = false;
}

void SettingsPanel::RefreshControls() {
    // Returns during a refill or a refresh already running, so a notification raised in between
    // can't start a nested one.
    if (!settings_ || refreshing_) return;
    refreshing_ = true;
    const SettingsManager& s = *settings_;
    controls.language->SetValueWithoutNotify(static_cast<int>(s.language));
    controls.replaySpeed->SetValueWithoutNotify(s.recorderVelIndx);
    controls.ecoMode->SetIsOnWithoutNotify(s.ecoMode);
    controls.commTooltips->SetIsOnWithoutNotify(s.commCardTooltips);
    controls.factTooltips->SetIsOnWithoutNotify(s.factCardTooltips);
    const float levels[4] = {s.generalVolume, s.musicVolume, s.sfxVolume, s.voiceoverVolume};
    for (size_t i = 0; i < 4; ++i) {
        controls.volumes[i]->SetValueWithoutNotify(levels[i]);
        // The mute state has no field of its own; it is derived from the level.
        controls.mutes[i]->SetIsOnWithoutNotify(levels[i] < SettingsManager::kToggleShownMuted);
    }
    controls.fullscreen->SetIsOnWithoutNotify(s.fullscreen);
    controls.antialiasing->SetIsOnWithoutNotify(s.antialiasing);
    controls.postProcessing->SetIsOnWithoutNotify(s.postProcessing);
    controls.zoom->SetIsOnWithoutNotify(s.zoomOptions);
    controls.palette->SetValueWithoutNotify(static_cast<int>(s.communityColors));
    // Shows the palette in use, which is the custom colours only when that choice is active.
    std::array<Color, 8> colors = s.CurrentPalette();
    for (size_t i = 0; i < 8; ++i) controls.colorSamples[i]->color = colors[i];
    controls.colorPicker->SetActive(s.colorPickerShown);
    if (s.colorPickerShown) {
        // The index was checked by StartChangeCommunityColor before the flag was raised, so it is
        // within 0 to 7.
        Color c = s.customCommunityColor[static_cast<size_t>(s.colorToChangeIndex)];
        controls.pickerChannels[0]->SetValueWithoutNotify(c.r);
        controls.pickerChannels[1]->SetValueWithoutNotify(c.g);
        controls.pickerChannels[2]->SetValueWithoutNotify(c.b);
    }
    refreshing_ = false;
}

void SettingsPanel::OpenPanel() {
    if (closeMatchViewers) closeMatchViewers();
    backdrop_->SetActive(true);
    window_->SetActive(true);
    // Stops a closing animation that may still be shrinking the window, before the opening one
    // starts from 0.9.
    Tweens::Kill(window_);
    window_->transform().localScale = {0.9f, 0.9f, 1};
    // Unscaled time lets the animation run even when the game's time is stopped.
    Tweens::Scale(window_, {1, 1, 1}, 0.15f).SetUnscaledTime();
    auto* group = backdrop_->GetComponent<CanvasGroup>();
    group->alpha = 0;
    Tweens::Fade(group, 1, 0.15f).SetUnscaledTime();
    SelectCategory(0);
    // The resolution is selected here because RefreshControls leaves that dropdown out.
    FillResolutions();
    RefreshControls();
    isOpen = true;
}

void SettingsPanel::ClosePanel() {
    isOpen = false;
    // Drops a colour that was being picked but not accepted; the picker itself disappears with the
    // refresh at the next opening.
    settings_->colorPickerShown = false;
    Tweens::Kill(window_);
    GameObject* window = window_;
    GameObject* backdrop = backdrop_;
    Tweens::Scale(window_, {0.9f, 0.9f, 1}, 0.12f).SetUnscaledTime().OnComplete([this, window, backdrop] {
        // The panel may have been opened again during the 0.12 seconds; hiding it now would close
        // the new one.
        if (isOpen) return;
        window->SetActive(false);
        backdrop->SetActive(false);
    });
    Tweens::Fade(backdrop_->GetComponent<CanvasGroup>(), 0, 0.12f).SetUnscaledTime();
}

void SettingsPanel::SelectCategory(int index) {
    // An index outside the pages is ignored and the current page stays.
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetActive(static_cast<int>(i) == index);
    currentCategory_ = index;
}

void SettingsPanel::Update() {
    if (!isOpen || currentCategory_ < 0) return;
    // The marker keeps its x and slides vertically toward the selected tab.
    RectTransform* tab =
        RectTransform::Of(&controls.tabs[static_cast<size_t>(currentCategory_)]->gameObject());
    // Covers a share of the remaining distance each frame. At 60 frames per second the share is
    // 0.25, so going from -78 to -134 the first step ends at -92. The cap of 1 keeps a frame
    // longer than 1/15 second from overshooting the tab.
    float t = std::min(1.f, 15.f * static_cast<float>(Time::unscaledDeltaTime()));
    tabHighlight_->anchoredPosition.y += (tab->anchoredPosition.y - tabHighlight_->anchoredPosition.y) * t;
}

// Chooses which of the two optional buttons are shown. The surrender label depends on whether a
// replay runs at the moment of the call, so it has to be called again when that changes.
void SettingsPanel::Configure(bool enableSurrender, bool enableLogOut) {
    controls.surrenderButton->gameObject().SetActive(enableSurrender);
    controls.logOutButton->gameObject().SetActive(enableLogOut);
    if (enableSurrender) {
        bool replaying = isReplaying && isReplaying();
        if (auto* bound = surrenderLabel_->gameObject().GetComponent<LocalizedText>()) {
            // Changes the bound key and not just the text, so that later updates in another
            // language keep the right meaning.
            bound->key = replaying ? "loc_txt_settings_stoprecord" : "loc_tit_settings_surrender";
            bound->UpdateText();
        }
    }
    // Hidden buttons take no room, so the row is packed again after every change.
    LayOutActionButtons();
}

void SettingsPanel::LogOut() {
    if (logOut) logOut();
    ClosePanel();
}

// One button serves two purposes: during a replay it stops the replay, otherwise it gives up the
// match. The state is asked again here, so what counts is the moment of confirmation.
void SettingsPanel::Surrender() {
    if (isReplaying && isReplaying()) {
        if (stopReplay) stopReplay();
    } else if (surrender) {
        surrender();
    }
    ClosePanel();
}

void SettingsPanel::AskToSurrender() {
    // Stopping a replay needs no confirmation; only a real surrender asks first.
    if (isReplaying && isReplaying()) return Surrender();
    KyxAlertManager::CreateConfirmationAlert(Localized("loc_tit_settings_surrender"),
                                             Localized("loc_txt_settings_surrenderconfirm"),
                                             [this] { Surrender(); });
}

void SettingsPanel::OpenGameRules() {
    if (openGameRules) openGameRules();
    ClosePanel();
}

void SettingsPanel::ExitGame() {
    // A supplied callback replaces quitting altogether; the engine is asked to quit only when
    // there is none.
    if (exitGame)
        exitGame();
    else if (Engine* engine = Engine::Current())
        engine->Quit(0);
}

void SettingsPanel::OnDestroy() {
    // Reads the plain pointer instead of calling Instance(), so it uses a manager that is already
    // there. Both callbacks hold a pointer to this panel and must be gone before it is.
    if (LocalizationManager* manager = LocalizationManager::instance)
        manager->OnLoadLocalization.Unsubscribe(languageListener_);
    // The pointers are compared before settings_ is used, so it is followed only while it is still
    // the current manager.
    if (settings_ && SettingsManager::instance == settings_) settings_->valuesChanged = nullptr;
}

// Brings the settings in line with the scene this component sits in: its flags decide which
// optional buttons the panel offers, and the volumes are applied to the tagged sources present
// now. Panel and manager may each be missing.
void OptionsLoader::Start() {
    SettingsManager* settings = SettingsManager::Instance();
    if (SettingsPanel* panel = SettingsPanel::instance) panel->Configure(enableSurrender, enableLogOut);
    if (settings) settings->UpdateGeneralVolume();
}

}  // namespace kyx
