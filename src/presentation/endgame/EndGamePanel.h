#pragma once
// The end-of-match panel ("EndGameScreen"): the result's title with its victory or defeat intro,
// the rating change, two tabs (both players' statistics, the score graph of the record), the
// experience bar with its level-ups, and the continue button back to the main menu.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class Button;
class EndGameButton;
class ExperienceBarIncreaser;
class Image;
class LocalizedText;
class RectTransform;
class Text;
class Window_Graph;

// The intro's state machine: a trigger starts it; at its end it calls what the panel bound.
class EndGameAnimator : public Component {
  public:
    static constexpr float kIntroSeconds = 1.2f;
    std::string trigger;  // "OnVictory" or "OnDefeat" once set
    std::function<void()> onIntroEnd;
    Text* title = nullptr;
    void SetTrigger(const std::string& name);
    void Update() override;

  private:
    float elapsed_ = 0;
    bool ended_ = false;
};

class EndGamePanel : public Component {
  public:
    static inline EndGamePanel* instance = nullptr;

    Window_Graph* graph = nullptr;
    EndGameAnimator* endGameAnimator = nullptr;
    LocalizedText* lblEndReason = nullptr;
    GameObject* rankedPoints = nullptr;
    Image* imgBackGround = nullptr;
    RectTransform* btnContinue = nullptr;
    GameObject* pnlEndGameButtons = nullptr;
    Color backGroundColor;
    GameObject* downBar = nullptr;
    RectTransform* tabGlow = nullptr;
    EndGameButton* continueBtn = nullptr;
    ExperienceBarIncreaser* experience = nullptr;
    std::vector<GameObject*> pages;  // one per tab of the bottom bar
    int shownTab = 0;

    // Builds the panel in the active scene; a second call gives the panel already shown, which
    // then shows what the server has booked for the match if it opened before the answer.
    static EndGamePanel* Create();

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void CreateGraph();
    void DisableAnimator();
    void MoveTabGlow(int index);
    void ShowTab(int index);
    void HideBackGround();
    void ShowBackGround();
    // A lesson's panel opens as its match ends, before the server's answer: the gains, the rating
    // change and the bar's gain follow once the answer is booked.
    void ShowServerAnswer();
    bool awaitingServerAnswer = false;
    Text* gainsText = nullptr;
    Text* ratingText = nullptr;

  private:
    bool pulsing_ = false;
    double pulseStart_ = 0;
};

// The packed level-up canvas over the panel, for the level just reached.
GameObject* CreateLevelUpCanvas(int level);

}  // namespace kyx
