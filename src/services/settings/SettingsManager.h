#pragma once
// Every user option: read from the key-value store at start-up (a missing key is written with its
// default at once), written back as soon as the player changes it, and applied to the running app
// (language tables, frame rate, the tagged audio sources of each scene, the screen mode, the card
// palette). Other parts read the fields directly.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

enum class CommunitySettings { Default = 0, Deuteranopia = 1, Custom = 2 };

struct ScreenMode {
    int width = 0, height = 0, refreshRate = 0;
    bool operator==(const ScreenMode&) const = default;
};

class SettingsManager : public Singleton<SettingsManager> {
  public:
    static constexpr float kMuteThreshold = 0.05f;  // below: treated as muted elsewhere
    static constexpr float kToggleShownMuted = 0.001f;

    Languages language = Languages::english;
    bool ecoMode = false;
    bool commCardTooltips = false;
    bool factCardTooltips = true;
    int recorderVelIndx = 1;
    float generalVolume = 1, musicVolume = 1, sfxVolume = 1, voiceoverVolume = 1;
    bool fullscreen = true;
    ScreenMode resolution;
    bool antialiasing = true;
    bool postProcessing = false;
    bool zoomOptions = false;
    CommunitySettings communityColors = CommunitySettings::Default;
    std::array<Color, 8> customCommunityColor{};

    float lastKnownGeneralVolume = 0.5f, lastKnownMusicVolume = 0.5f, lastKnownSFXVolume = 0.5f,
          lastKnownVoiceoverVolume = 0.5f;
    float minimumVolume = 0.02f;
    int colorToChangeIndex = 0;

    // Set by the app before the first frame.
    bool mobile = false;       // "android" or "ios"
    std::string platformName;  // for the battery-saving frame rate
    // What the layers above provide: the palette colours of a choice (the card-face tables), the
    // recolouring of the card faces, the refresh of the card texts, the screen's modes.
    std::function<std::array<Color, 8>(CommunitySettings)> palette;
    std::function<void()> recolorCards;
    std::function<void()> refreshCardTexts;
    std::function<std::vector<ScreenMode>()> screenModes;
    std::function<ScreenMode()> currentScreenMode;
    // Applies the mode and answers whether the screen is full now: the settings show what the
    // window does, not only what was asked.
    std::function<bool(ScreenMode, bool fullscreen)> setScreenMode;
    // Called after a value changed from code, so the panel's controls can show it.
    std::function<void()> valuesChanged;

    static SettingsManager* Instance();
    void Awake() override;
    void Start() override { StartUp(); }
    void OnEnable() override;
    void OnDisable() override;

    void StartUp();
    bool musicMuted() const { return musicVolume < kMuteThreshold; }
    bool sfxMuted() const { return sfxVolume < kMuteThreshold; }

    // Change handlers: each sets its field, stores its key and applies the change.
    void ChangedLanguage(Languages value);
    void UpdateLanguage();  // refreshes the bound texts and the card texts
    void ChangedEcoMode(bool on);
    void ChangedCommCardTooltips(bool on);
    void ChangedFactCardTooltips(bool on);
    void ChangeRecorderPlayingVelocityIndex(int index);
    void ChangedGeneralVolume(float level);
    void ChangedMusicVolume(float level);
    void ChangedSFXVolume(float level);
    void ChangedVoiceoverVolume(float level);
    void ChangedGeneralVolumeToggle(bool muted);
    void ChangedMusicVolumeToggle(bool muted);
    void ChangedSFXVolumeToggle(bool muted);
    void ChangedVoiceoverVolumeToggle(bool muted);
    void ChangedFullscreen(bool on);
    void ChangedResolution(ScreenMode mode);
    void ChangedAntialiasing(bool on);
    void ChangedPostProcessing(bool on);
    void ChangedCommunityCardsDropdown(CommunitySettings choice);
    void ChangedZoomOptions(bool on);

    void UpdateGeneralVolume();
    void UpdateMusic();
    void UpdateSFX();
    void UpdateVoiceover();
    void UpdateEcoMode();
    void UpdateFullscreenAndResolution();
    void ApplyColors();

    void StartChangeCommunityColor(int index);
    void AcceptChangeCommunityColor(Color picked);
    void SaveCommunityColor(int index, Color color);
    // The colours the card faces use now (by communityColors).
    std::array<Color, 8> CurrentPalette() const;
    bool colorPickerShown = false;

    static std::string ResToString(ScreenMode mode);
    static ScreenMode StringToRes(const std::string& text);

  private:
    void LoadGeneral();
    void LoadAudio();
    void LoadVideo();
    void LoadAccessibility();
    void MuteToggle(bool muted, float& level, float& lastKnown, const char* key);
    int sceneLoadedListener_ = 0;
};

}  // namespace kyx
