/*
 * Loads the player's options from the key-value store, keeps them in public fields and pushes them
 * out to audio, screen, language and card colours. Start calls StartUp, which runs the four Load
 * methods; several of them finish through the same Changed and Update methods that the panel uses
 * later, so loading also applies. A Changed method sets its field, then writes the key, then
 * applies, and the Update methods read the fields, so a field must be set before its Update is
 * called. Without a current store the fields still work for the session but nothing is kept.
 */
#include "src/services/settings/SettingsManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/text/ColorUtility.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {
namespace {

// Reads an int key; a missing key is written with its default at once.
int ReadInt(const char* key, int fallback) {
    KeyValueStore* store = Engine::CurrentStore();
    if (!store) return fallback;
    if (!store->HasKey(key)) {
        store->SetInt(key, fallback);
        return fallback;
    }
    return store->GetInt(key, fallback);
}

// Booleans are kept as ints and exactly 1 counts as true, so a stored 2 or -1 reads as false.
bool ReadBool(const char* key, bool fallback) {
    return ReadInt(key, fallback ? 1 : 0) == 1;
}

// Volumes stay in 0 to 1 whatever the store holds: a stored 1.7 is read as 1. With no store or no
// key the result is full volume.
float ReadVolume(const char* key) {
    KeyValueStore* store = Engine::CurrentStore();
    if (!store) return 1;
    if (!store->HasKey(key)) {
        store->SetFloat(key, 1);
        return 1;
    }
    return Clamp01(store->GetFloat(key, 1));
}

void WriteInt(const char* key, int value) {
    if (KeyValueStore* store = Engine::CurrentStore()) store->SetInt(key, value);
}

void WriteFloat(const char* key, float value) {
    if (KeyValueStore* store = Engine::CurrentStore()) store->SetFloat(key, value);
}

// Reaches just the sources that exist at this moment. Those of a scene loaded later get their
// level from the listener added in OnEnable.
void SetTaggedVolume(const char* tag, float volume) {
    for (AudioSource* source : AudioSource::FindAllWithTag(tag)) source->volume = volume;
}

// White samples, used only while no card-face tables are installed.
std::array<Color, 8> NeutralPalette() {
    std::array<Color, 8> colors;
    colors.fill(Color::White());
    return colors;
}

}  // namespace

// Can be called before the engine has woken the object: it then looks the manager up and wakes it
// itself. The result is null while there is no engine or no such object, so callers have to check
// it.
SettingsManager* SettingsManager::Instance() {
    if (instance) return instance;
    if (Engine* engine = Engine::Current())
        if (auto* found = engine->FindObjectOfType<SettingsManager>()) found->Awake();
    return instance;
}

void SettingsManager::Awake() {
    // Instance may have woken this object already; the second call must not run the singleton
    // set-up again.
    if (instance == this) return;
    SingletonAwake();
}

void SettingsManager::OnEnable() {
    // An id of 0 means not subscribed. The test keeps a repeated enable from adding a second
    // listener, whose id would overwrite the first and leave that one impossible to remove.
    if (Engine* engine = Engine::Current(); engine && !sceneLoadedListener_)
        sceneLoadedListener_ =
            engine->AddSceneLoadedListener([this](const std::string&) { UpdateGeneralVolume(); });
}

void SettingsManager::OnDisable() {
    if (Engine* engine = Engine::Current(); engine && sceneLoadedListener_)
        engine->RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

void SettingsManager::StartUp() {
    // A duplicate that is not the current instance must not load, or it would apply and store
    // settings beside the real one.
    if (instance != this) return;
    LoadGeneral();
    LoadAudio();
    LoadVideo();
    LoadAccessibility();
    if (valuesChanged) valuesChanged();
}

void SettingsManager::LoadGeneral() {
    if (mobile) {
        ecoMode = ReadBool("EcoMode", false);
        // Both tooltip options are forced off on phones without touching their keys.
        commCardTooltips = factCardTooltips = false;
    } else {
        ecoMode = false;
        commCardTooltips = ReadBool("CommCardTooltips", false);
        factCardTooltips = ReadBool("FactCardTooltips", true);
    }
    int stored = ReadInt("Language", LocalizationManager::GetDefaultLanguage());
    // A number outside 0 to 2 falls back to English before the cast. ChangedLanguage below then
    // writes the corrected value, so a stored 7 becomes the number of English after one start.
    language = stored >= 0 && stored <= 2 ? static_cast<Languages>(stored) : Languages::english;
    recorderVelIndx = ReadInt("RecorderVelocity", 1);
    ChangedLanguage(language);
    ChangedEcoMode(ecoMode);
}

void SettingsManager::LoadAudio() {
    generalVolume = ReadVolume("GeneralVolume");
    musicVolume = ReadVolume("MusicVolume");
    sfxVolume = ReadVolume("SFXVolume");
    voiceoverVolume = ReadVolume("VoiceoverVolume");
    UpdateGeneralVolume();
}

void SettingsManager::LoadVideo() {
    // The fallback mode serves when nobody has supplied currentScreenMode.
    ScreenMode current = currentScreenMode ? currentScreenMode() : ScreenMode{1280, 720, 60};
    if (mobile) {
        fullscreen = true;
        resolution = current;
        antialiasing = postProcessing = false;
        // Phones leave here, so none of the video keys are read or written there.
        return;
    }
    fullscreen = ReadBool("Fullscreen", true);
    KeyValueStore* store = Engine::CurrentStore();
    if (store && store->HasKey("Resolution")) {
        resolution = StringToRes(store->GetString("Resolution"));
        // StringToRes answers with zeros for text it can't read, which is what this test catches.
        // The bad text stays in the store until a resolution is chosen.
        if (resolution.width <= 0 || resolution.height <= 0) {
            Debug::LogWarning("Settings: unreadable resolution \"" + store->GetString("Resolution") +
                              "\"; the current one is used");
            resolution = current;
        }
    } else {
        resolution = current;
        if (store) store->SetString("Resolution", ResToString(resolution));
    }
    antialiasing = ReadBool("Antialiasing", true);
    postProcessing = ReadBool("PostProcessing", false);
    UpdateFullscreenAndResolution();
}

void SettingsManager::LoadAccessibility() {
    zoomOptions = ReadBool("ZoomOptions", false);
    int choice = ReadInt("CommunityColors", 0);
    communityColors =
        choice >= 0 && choice <= 2 ? static_cast<CommunitySettings>(choice) : CommunitySettings::Default;
    // The default palette seeds custom colours that have no key yet, so palette should be set
    // before StartUp; otherwise the seeds are white and are stored as such.
    std::array<Color, 8> dark = palette ? palette(CommunitySettings::Default) : NeutralPalette();
    KeyValueStore* store = Engine::CurrentStore();
    for (int i = 0; i < 8; ++i) {
        std::string key = "CustomColor" + std::to_string(i);
        Color parsed = dark[static_cast<size_t>(i)];
        if (store && store->HasKey(key)) {
            // Whatever the parser yields: an unreadable text keeps the dark colour.
            ColorUtility::TryParseHtmlString("#" + store->GetString(key), parsed);
        } else {
            // Stores the seed at once. From the next start on the slot is read from its key and no
            // longer follows the default palette.
            SaveCommunityColor(i, parsed);
        }
        customCommunityColor[static_cast<size_t>(i)] = parsed;
    }
    // Goes through the handler so that a corrected choice is written back and the cards are
    // recoloured, after all eight custom colours are in place.
    ChangedCommunityCardsDropdown(communityColors);
}

// ---- handlers

void SettingsManager::ChangedLanguage(Languages value) {
    language = value;
    // The tables have to be loaded before UpdateLanguage, which makes the texts look their words
    // up again.
    if (LocalizationManager* manager = LocalizationManager::Instance()) manager->LoadLocalization(language);
    WriteInt("Language", static_cast<int>(language));
    UpdateLanguage();
}

void SettingsManager::UpdateLanguage() {
    if (Engine* engine = Engine::Current()) {
        // Texts are gathered first and updated afterwards, so whatever UpdateText does to objects
        // or components can't disturb the walk. Inactive objects are skipped together with
        // everything below them.
        std::vector<LocalizedText*> texts;
        auto visit = [&](auto&& self, GameObject& o) -> void {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<LocalizedText*>(c.get())) texts.push_back(t);
            for (auto& child : o.children()) self(self, *child);
        };
        for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
            for (auto& root : scene->roots()) visit(visit, *root);
        for (LocalizedText* t : texts) t->UpdateText();
    }
    if (refreshCardTexts) refreshCardTexts();
}

void SettingsManager::ChangedEcoMode(bool on) {
    // On a computer the request is ignored and 0 is stored, even when on is true.
    ecoMode = mobile && on;
    WriteInt("EcoMode", ecoMode ? 1 : 0);
    UpdateEcoMode();
}

void SettingsManager::ChangedCommCardTooltips(bool on) {
    commCardTooltips = on;
    WriteInt("CommCardTooltips", on ? 1 : 0);
}

void SettingsManager::ChangedFactCardTooltips(bool on) {
    factCardTooltips = on;
    WriteInt("FactCardTooltips", on ? 1 : 0);
}

void SettingsManager::ChangeRecorderPlayingVelocityIndex(int index) {
    recorderVelIndx = index;
    WriteInt("RecorderVelocity", index);
}

void SettingsManager::ChangedGeneralVolume(float level) {
    generalVolume = Clamp01(level);
    WriteFloat("GeneralVolume", generalVolume);
    UpdateGeneralVolume();
}

void SettingsManager::ChangedMusicVolume(float level) {
    musicVolume = Clamp01(level);
    WriteFloat("MusicVolume", musicVolume);
    UpdateMusic();
}

void SettingsManager::ChangedSFXVolume(float level) {
    sfxVolume = Clamp01(level);
    WriteFloat("SFXVolume", sfxVolume);
    UpdateSFX();
}

void SettingsManager::ChangedVoiceoverVolume(float level) {
    voiceoverVolume = Clamp01(level);
    WriteFloat("VoiceoverVolume", voiceoverVolume);
    UpdateVoiceover();
}

// Shared by the four mute toggles; level and lastKnown are references to the fields of one
// channel. lastKnown isn't stored, so after a restart it is back at its initial 0.5. valuesChanged
// lets the slider follow the new level.
void SettingsManager::MuteToggle(bool muted, float& level, float& lastKnown, const char* key) {
    if (muted) {
        lastKnown = level;
        level = 0;
    } else {
        // Unmuting never returns to silence. Muting at 0.8 and unmuting gives 0.8 again, but
        // muting a channel already at 0 remembers 0, and unmuting then gives minimumVolume, 0.02.
        level = std::max(lastKnown, minimumVolume);
    }
    WriteFloat(key, level);
    if (valuesChanged) valuesChanged();
}

void SettingsManager::ChangedGeneralVolumeToggle(bool muted) {
    MuteToggle(muted, generalVolume, lastKnownGeneralVolume, "GeneralVolume");
    UpdateGeneralVolume();
}

void SettingsManager::ChangedMusicVolumeToggle(bool muted) {
    MuteToggle(muted, musicVolume, lastKnownMusicVolume, "MusicVolume");
    UpdateMusic();
}

void SettingsManager::ChangedSFXVolumeToggle(bool muted) {
    MuteToggle(muted, sfxVolume, lastKnownSFXVolume, "SFXVolume");
    UpdateSFX();
}

void SettingsManager::ChangedVoiceoverVolumeToggle(bool muted) {
    MuteToggle(muted, voiceoverVolume, lastKnownVoiceoverVolume, "VoiceoverVolume");
    UpdateVoiceover();
}

void SettingsManager::ChangedFullscreen(bool on) {
    fullscreen = on;
    WriteInt("Fullscreen", on ? 1 : 0);
    UpdateFullscreenAndResolution();
}

void SettingsManager::ChangedResolution(ScreenMode mode) {
    resolution = mode;
    if (KeyValueStore* store = Engine::CurrentStore()) store->SetString("Resolution", ResToString(mode));
    UpdateFullscreenAndResolution();
}

void SettingsManager::ChangedAntialiasing(bool on) {
    antialiasing = on;
    WriteInt("Antialiasing", on ? 1 : 0);
}

void SettingsManager::ChangedPostProcessing(bool on) {
    postProcessing = on;
    WriteInt("PostProcessing", on ? 1 : 0);
}

void SettingsManager::ChangedCommunityCardsDropdown(CommunitySettings choice) {
    communityColors = choice;
    WriteInt("CommunityColors", static_cast<int>(choice));
    ApplyColors();
}

void SettingsManager::ChangedZoomOptions(bool on) {
    zoomOptions = on;
    WriteInt("ZoomOptions", on ? 1 : 0);
}

// ---- apply

void SettingsManager::UpdateGeneralVolume() {
    UpdateMusic();
    UpdateSFX();
    UpdateVoiceover();
}

void SettingsManager::UpdateMusic() {
    // The source gets the product of both levels: general 0.5 and music 0.4 play at 0.2. The
    // stored music level itself is untouched.
    SetTaggedVolume("Music", generalVolume * musicVolume);
}

void SettingsManager::UpdateSFX() {
    SetTaggedVolume("SFX", generalVolume * sfxVolume);
}

void SettingsManager::UpdateVoiceover() {
    SetTaggedVolume("Voiceover", generalVolume * voiceoverVolume);
}

// Battery saving asks for 15 frames per second. Otherwise Android gets 30 and other phones the
// engine's default rate; on computers the rate is left alone.
void SettingsManager::UpdateEcoMode() {
    Engine* engine = Engine::Current();
    if (!mobile || !engine) return;
    if (ecoMode)
        engine->SetTargetFrameRate(15);
    else if (platformName == "android")
        engine->SetTargetFrameRate(30);
    else
        engine->SetTargetFrameRate(EngineOptions{}.targetFrameRate);
}

void SettingsManager::UpdateFullscreenAndResolution() {
    if (mobile || !setScreenMode) return;
    // The field takes the answer of the window, while the key keeps what was asked for.
    fullscreen = setScreenMode(resolution, fullscreen);
}

std::array<Color, 8> SettingsManager::CurrentPalette() const {
    if (communityColors == CommunitySettings::Custom) return customCommunityColor;
    return palette ? palette(communityColors) : NeutralPalette();
}

void SettingsManager::ApplyColors() {
    // The panel's samples are refreshed first, then the card faces; both are optional callbacks.
    if (valuesChanged) valuesChanged();
    if (recolorCards) recolorCards();
}

void SettingsManager::StartChangeCommunityColor(int index) {
    // Custom colours can be edited only while the custom palette is chosen. The range test also
    // keeps colorToChangeIndex valid for whoever indexes the eight colours with it.
    if (communityColors != CommunitySettings::Custom || index < 0 || index > 7) return;
    for (Color& c : customCommunityColor) c.a = 1;
    colorToChangeIndex = index;
    colorPickerShown = true;
}

void SettingsManager::AcceptChangeCommunityColor(Color picked) {
    // Cleared before ApplyColors, because valuesChanged makes the panel redraw and it shows or
    // hides the picker by this flag.
    colorPickerShown = false;
    SaveCommunityColor(colorToChangeIndex, picked);
    ApplyColors();
}

void SettingsManager::SaveCommunityColor(int index, Color color) {
    if (index < 0 || index > 7) return;
    customCommunityColor[static_cast<size_t>(index)] = color;
    // The text is stored without a leading "#", which LoadAccessibility puts back before parsing.
    // Alpha isn't stored.
    if (KeyValueStore* store = Engine::CurrentStore())
        store->SetString("CustomColor" + std::to_string(index), ColorUtility::ToHtmlStringRGB(color));
}

// ---- text forms

std::string SettingsManager::ResToString(ScreenMode mode) {
    return std::to_string(mode.width) + "x" + std::to_string(mode.height) + " " +
           std::to_string(mode.refreshRate) + "Hz";
}

// Reverses ResToString: "1920x1080 60Hz" has its x at 4 and its blank at 9, leaving "60Hz", cut to
// "60". Unreadable text gives a mode of zeros instead of an exception.
ScreenMode SettingsManager::StringToRes(const std::string& text) {
    // Width before the first "x", height before the " ", the rate without its last two characters.
    ScreenMode mode;
    size_t x = text.find('x');
    size_t blank = x == std::string::npos ? std::string::npos : text.find(' ', x + 1);
    if (blank == std::string::npos) return {};
    std::string rate = text.substr(blank + 1);
    // Guards the subtraction below, which would wrap around for a text shorter than two
    // characters.
    if (rate.size() < 2) return {};
    rate.resize(rate.size() - 2);
    try {
        // stoi throws on an empty or non-numeric part and on overflow. "1920x1080 Hz" leaves an
        // empty rate and so ends in the catch.
        mode.width = std::stoi(text.substr(0, x));
        mode.height = std::stoi(text.substr(x + 1, blank - x - 1));
        mode.refreshRate = std::stoi(rate);
    } catch (const std::exception&) {
        return {};
    }
    return mode;
}

}  // namespace kyx
