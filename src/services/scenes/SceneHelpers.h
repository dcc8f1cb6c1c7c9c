#pragma once
// Small scene helpers for buttons and animation events: a scene change behind a fade to black,
// and a component that destroys its own object.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kyx {

class SimpleLoadScene : public Component {
  public:
    static constexpr double kFadeSeconds = 1.0;
    std::string sceneToLoadName;
    // Shows the fade-to-black template; set where the button is built.
    std::function<void()> showFadeToBlack;
    // Marks the return to the main menu after the tutorial (the player data's flag).
    std::function<void()> returnToMainMenuAfterTutorial;

    void LoadScene();
    void LoadSceneTutorial();

  private:
    Sequence FadeAndLoad();
};

class DestroyObj : public Component {
  public:
    void DestroyObject() { GameObject::Destroy(&gameObject()); }
};

}  // namespace kyx
