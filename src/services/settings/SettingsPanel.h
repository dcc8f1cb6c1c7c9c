#pragma once
// The face of the settings: a window with four category pages (general, sound, video,
// accessibility) over a backdrop, opened from the menus and the match, which also carries the
// account and match actions (surrender or stop a replay, log out, game rules, quit). Its controls
// call the settings' change handlers; opening it puts the current values back into them.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/services/ClientVersion.h"

namespace kyx {

class Button;
class Dropdown;
class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;
class SettingsManager;

class SettingsPanel : public Singleton<SettingsPanel> {
  public:
    // What the account and match layers do for the panel's actions (set by the app).
    std::function<bool()> isReplaying;
    std::function<void()> stopReplay, surrender, logOut, closeMatchViewers, openGameRules, exitGame;
    std::string appVersion = kClientVersion;

    bool isOpen = false;
    bool IsOpen() const { return isOpen; }
    int currentCategory() const { return currentCategory_; }

    // Builds the panel on the settings object (its first child the backdrop, its second the window).
    static SettingsPanel* Create(SettingsManager& settings);

    void OpenPanel();
    void ClosePanel();
    void SelectCategory(int index);
    void LogOut();
    void Surrender();
    // The surrender button: a live match is given up only once the player confirms it; a replay
    // stops at once.
    void AskToSurrender();
    void OpenGameRules();
    void ExitGame();
    // Shows or hides the surrender and log-out buttons (the scene's options loader).
    void Configure(bool enableSurrender, bool enableLogOut);
    // The settings' values into the controls, without raising their handlers.
    void RefreshControls();

    void Awake() override { SingletonAwake(); }
    void Update() override;
    void OnDestroy() override;

    // The controls, for tests and the options loader.
    struct Controls {
        Dropdown* language = nullptr;
        Toggle* ecoMode = nullptr;
        Toggle* commTooltips = nullptr;
        Toggle* factTooltips = nullptr;
        Dropdown* replaySpeed = nullptr;
        std::array<Slider*, 4> volumes{};  // general, music, effects, voice
        std::array<Toggle*, 4> mutes{};
        Toggle* fullscreen = nullptr;
        Dropdown* resolution = nullptr;
        Toggle* antialiasing = nullptr;
        Toggle* postProcessing = nullptr;
        Toggle* zoom = nullptr;
        Dropdown* palette = nullptr;
        std::array<Image*, 8> colorSamples{};
        GameObject* colorPicker = nullptr;
        std::array<Slider*, 3> pickerChannels{};
        Button* surrenderButton = nullptr;
        Button* logOutButton = nullptr;
        Button* closeButton = nullptr;
        std::vector<Button*> tabs;
    };
    Controls controls;

  private:
    void Build();
    void BuildGeneral(GameObject* page);
    void BuildAudio(GameObject* page);
    void BuildVideo(GameObject* page);
    void BuildAccessibility(GameObject* page);
    void FillTranslatedOptions();
    // The bottom row's buttons each as wide as its label needs at its normal size, in the language
    // shown: from the left edge, and Close at the right edge.
    void LayOutActionButtons();
    std::vector<Button*> actionButtons_;  // left to right, Close last
    // The volume rows in order: general, music, effects, voice.
    void ChangedVolume(size_t which, float level);
    void ChangedMute(size_t which, bool muted);
    void FillResolutions();
    SettingsManager* settings_ = nullptr;
    GameObject* backdrop_ = nullptr;
    GameObject* window_ = nullptr;
    std::vector<GameObject*> pages_;
    RectTransform* tabHighlight_ = nullptr;
    Text* surrenderLabel_ = nullptr;
    int currentCategory_ = -1;
    int languageListener_ = 0;
    bool refreshing_ = false;  // controls set from code do not call the handlers
};

// One per scene that shows the panel: which actions the scene offers.
class OptionsLoader : public Component {
  public:
    bool enableSurrender = false;
    bool enableLogOut = false;
    void Start() override;
};

}  // namespace kyx
