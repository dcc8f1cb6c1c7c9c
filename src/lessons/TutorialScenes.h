#pragma once
// The scene-side objects of the older animated tutorial scenes: the animation driver with its
// scripted scores and tap pauses, its turn banner, the scene singleton holding the message-panel
// assets, and the two buttons that open the scenes. The animations themselves are scene data.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kyx {

class Image;
class Text;
struct Sprite;

// The part of an animation state machine the driver uses: its speed and its triggers.
struct TutorialAnimator {
    float speed = 1;
    std::set<std::string> triggers;
    void SetTrigger(const std::string& name) { triggers.insert(name); }
};

// The "Your Turn" banner: six sprites stepped on fixed ticks, the text shown in the middle part.
class TutorialTurnAnimation : public Component {
  public:
    std::vector<std::shared_ptr<Sprite>> yourTurnSpr;  // 6 banner sprites
    Image* yourTurnImg = nullptr;
    Text* YourTurnText = nullptr;
    int yourTurnCounter = 0;
    bool enableYourTurnSprite = false;
    int yourTurnAnimationFrames = 3;  // ticks per banner frame
    int shownSprite = -1;

    void YourTurnSprt(const std::string& text);
    void FixedUpdate() override;
    // The banner's font size for a text of that many characters; 0 keeps the size as it is.
    static int FontSizeFor(size_t characters);

  private:
    void ShowSprite(int index);
};

// Drives one tutorial scene's animation: waits for the content bundles, then starts it; animation
// events pause it for a tap, set the scripted scores and the completion flags, and leave the scene.
class TutorialAnimatorController : public Component {
  public:
    TutorialAnimator animator;
    GameObject* tapToContinue = nullptr;
    TutorialTurnAnimation* turnAnimation = nullptr;
    Text *p1Score = nullptr, *p2Score = nullptr;
    Text *cardToDecreaseScore = nullptr, *cardToIncreaseScore = nullptr;
    Color redMaterial{0.85f, 0.2f, 0.2f, 1}, greenMaterial{0.2f, 0.8f, 0.3f, 1};
    int p1ScoreIncrease = 0, p2ScoreIncrease = 0;
    GameObject* waitingForDownloadUI = nullptr;

    // What the player data and the scene loader provide.
    std::function<bool()> downloading;
    std::function<void(bool advanced)> completeTutorial;
    std::function<bool()> goBackToMenuAfterTutorial;
    std::function<void(const std::string& scene)> loadScene;

    void Awake() override;
    void UpdateP1Score();
    void UpdateP2Score();
    void UpdateP1ScoreAdvanced();
    void UpdateP2ScoreAdvanced();
    void PauseAnim();
    void ContinueAnim();
    void YourTurnAnimation();
    void CompleteBasicTutorial();
    void CompleteAdvancedTutorial();
    void ContinueToTutorialMenu();

  private:
    Sequence StartWait();
};

// The scene singleton: the message panels' templates and the scene's pointers.
class TutorialManager : public Singleton<TutorialManager> {
  public:
    GameObject *tutorialObjLeft = nullptr, *tutorialObjRight = nullptr, *tutorialSpawn = nullptr;
    GameObject *tutorialParticleTopLeft = nullptr, *tutorialParticleRoundEffect = nullptr,
               *tutorialParticleCardMoves = nullptr, *tutorialParticleCommunityDeck = nullptr,
               *tutorialParticleDrawIcon = nullptr, *tutorialParticleFactionIcon = nullptr,
               *tutorialTapToContinue = nullptr;
    std::vector<std::shared_ptr<Sprite>> quattroSprites, deucesSprites;
    void Awake() override { SingletonAwake(); }
};

// The legacy button that opens "TutorialScene" through the scene loader.
class LoadTutorial : public Component {
  public:
    std::function<void(const std::string& scene)> changeScene;
    void ButtonPressed() {
        if (changeScene) changeScene("TutorialScene");
    }
};

// Opens "TutorialBasic" in the background.
class GoToTutorial : public Component {
  public:
    std::function<void(const std::string& scene)> loadSceneAsync;
    void LoadTutorial() {
        if (loadSceneAsync) loadSceneAsync("TutorialBasic");
    }
};

}  // namespace kyx
