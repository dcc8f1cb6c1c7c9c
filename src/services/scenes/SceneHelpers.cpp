/*
 * Runs the optional fade callback, waits one second, then loads whatever sceneToLoadName holds at
 * that moment; the tutorial variant runs its marking callback first.
 */
#include "src/services/scenes/SceneHelpers.h"

#include "engine/core/Engine.h"

namespace kyx {

void SimpleLoadScene::LoadScene() {
    StartSequence(FadeAndLoad());
}

void SimpleLoadScene::LoadSceneTutorial() {
    if (returnToMainMenuAfterTutorial) returnToMainMenuAfterTutorial();
    LoadScene();
}

Sequence SimpleLoadScene::FadeAndLoad() {
    if (showFadeToBlack) showFadeToBlack();
    co_await WaitForSeconds(kFadeSeconds);
    if (Engine* engine = Engine::Current()) engine->LoadScene(sceneToLoadName);
}

}  // namespace kyx
