#pragma once
// The menus' small windows: the credits window, which fades its black backdrop in over 0.2 s
// before its content shows and out again before it goes; the game-rules window, which goes once
// its mover arrives at step 1; and the beta sign-up, which appends a valid e-mail address to a
// file of the player's data folder. And the developer hook found on first use.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UIEvent.h"

namespace kyx {

class Button;
class Image;
class InputField;

class CreditsWindow : public Component {
  public:
    static constexpr double kFadeSeconds = 0.2;

    Image* background = nullptr;
    GameObject* container = nullptr;
    GameObject* closeBtn = nullptr;

    void Start() override;
    // For the close button: the content goes at once, the backdrop fades, then the window.
    void CloseWindow();

  private:
    Sequence Fade(bool in);
    SequenceHandle opening_;
    bool closing_ = false;
};

class GameRulesWindow : public Component {
  public:
    // The arrivals of the window's mover; the window goes when it reaches step 1.
    UIEvent<int>* objectMovement = nullptr;

    // The mover is given after the component is added: Start listens too.
    void Start() override { Listen(); }
    void OnEnable() override { Listen(); }
    void OnDisable() override;

  private:
    void Listen();
    int listener_ = -1;
};

class joinBetaButtom : public Component {
  public:
    InputField* email = nullptr;
    GameObject* disableButton = nullptr;  // shown while the address is invalid
    GameObject* thisPanel = nullptr;
    GameObject* correct = nullptr;  // shown after a sign-up
    Button* button = nullptr;
    Image* disableButton2 = nullptr;  // the button's own image
    // The folder of the address file; set when a sign-up button wakes (empty without a data folder).
    static inline std::string pathFile;
    // The player's data folder; the engine's persistent data path when empty.
    static inline std::string dataFolder;
    static constexpr size_t kMaxAddress = 254;

    static bool emailIsValid(std::string_view text);
    // The address file in the folder.
    static std::string AddressFile();
    void Awake() override;
    void Update() override;
    void ButtonPressed();
    // Appends the address and a line end; false (logged) when it could not be written.
    bool WriteMail(const std::string& address);
};

// A developer hook a scene may carry; the scene's one is found on first use.
class DebugManager : public Component {
  public:
    static DebugManager* Instance();
    void OnDestroy() override;

  private:
    static inline DebugManager* instance = nullptr;
};

}  // namespace kyx
