#include "src/lessons/TutorialScenes.h"

#include <array>

#include "engine/ui/Graphic.h"
#include "src/services/audio/KyXSoundManager.h"

namespace kyx {

// ---- Turn banner

int TutorialTurnAnimation::FontSizeFor(size_t characters) {
    if (characters <= 11) return 43;
    if (characters <= 16) return 35;
    if (characters <= 24) return 25;
    return 0;
}

void TutorialTurnAnimation::ShowSprite(int index) {
    shownSprite = index;
    if (yourTurnImg && index >= 0 && size_t(index) < yourTurnSpr.size())
        yourTurnImg->sprite = yourTurnSpr[size_t(index)];
}

void TutorialTurnAnimation::YourTurnSprt(const std::string& text) {
    gameObject().SetActive(true);
    if (KyXSoundManager::instance) KyXSoundManager::instance->PlayYourTurnSound();
    yourTurnCounter = 0;
    enableYourTurnSprite = true;
    if (YourTurnText) {
        // Set now; it appears with the third banner frame.
        YourTurnText->text = text;
        YourTurnText->gameObject().SetActive(false);
        if (int size = FontSizeFor(text.size())) YourTurnText->fontSize = float(size);
    }
    ShowSprite(0);
    if (yourTurnImg) yourTurnImg->SetEnabled(true);
}

void TutorialTurnAnimation::FixedUpdate() {
    if (!enableYourTurnSprite) return;
    ++yourTurnCounter;
    const int f = yourTurnAnimationFrames;
    // Frame by frame in, the text from the third frame; held; then out again.
    static constexpr std::array<std::pair<int, int>, 10> kSteps{
        {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {30, 4}, {31, 3}, {32, 2}, {33, 1}, {34, 0}}};
    for (auto [multiple, sprite] : kSteps) {
        if (yourTurnCounter != multiple * f) continue;
        ShowSprite(sprite);
        if (YourTurnText && multiple == 2) YourTurnText->gameObject().SetActive(true);
        if (YourTurnText && multiple == 32) YourTurnText->gameObject().SetActive(false);
        if (multiple == 34) {
            enableYourTurnSprite = false;
            if (yourTurnImg) yourTurnImg->SetEnabled(false);
            gameObject().SetActive(false);
        }
    }
}

// ---- Animation driver

void TutorialAnimatorController::Awake() {
    StartSequence(StartWait());
}

Sequence TutorialAnimatorController::StartWait() {
    while (downloading && downloading()) co_await NextFrame();
    animator.SetTrigger("StartTutorial");
    if (waitingForDownloadUI) waitingForDownloadUI->SetActive(false);
}

void TutorialAnimatorController::UpdateP1Score() {
    static constexpr std::array<const char*, 5> kScores{"5", "7", "13", "21", "15"};
    if (p1Score && size_t(p1ScoreIncrease) < kScores.size()) p1Score->text = kScores[size_t(p1ScoreIncrease)];
    ++p1ScoreIncrease;
}

void TutorialAnimatorController::UpdateP2Score() {
    static constexpr std::array<const char*, 3> kScores{"1", "8", "13"};
    if (p2Score && size_t(p2ScoreIncrease) < kScores.size()) p2Score->text = kScores[size_t(p2ScoreIncrease)];
    ++p2ScoreIncrease;
}

void TutorialAnimatorController::UpdateP1ScoreAdvanced() {
    if (p1ScoreIncrease++ != 0) return;
    if (p1Score) p1Score->text = "5";
    if (cardToDecreaseScore) {
        cardToDecreaseScore->text = "3";
        cardToDecreaseScore->color = redMaterial;
    }
}

void TutorialAnimatorController::UpdateP2ScoreAdvanced() {
    if (p2ScoreIncrease++ != 0) return;
    if (p2Score) p2Score->text = "19";
    if (cardToIncreaseScore) {
        cardToIncreaseScore->text = "19";
        cardToIncreaseScore->color = greenMaterial;
    }
}

void TutorialAnimatorController::PauseAnim() {
    animator.speed = 0;
    if (tapToContinue) tapToContinue->SetActive(true);
}

void TutorialAnimatorController::ContinueAnim() {
    animator.speed = 1;
    if (tapToContinue) tapToContinue->SetActive(false);
}

void TutorialAnimatorController::YourTurnAnimation() {
    if (turnAnimation) turnAnimation->YourTurnSprt("Your Turn");
}

void TutorialAnimatorController::CompleteBasicTutorial() {
    if (completeTutorial) completeTutorial(false);
}

void TutorialAnimatorController::CompleteAdvancedTutorial() {
    if (completeTutorial) completeTutorial(true);
}

void TutorialAnimatorController::ContinueToTutorialMenu() {
    if (!loadScene) return;
    loadScene(goBackToMenuAfterTutorial && goBackToMenuAfterTutorial() ? "MainMenuNew" : "Tutorial");
}

}  // namespace kyx
