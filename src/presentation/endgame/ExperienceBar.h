#pragma once
// The end panel's experience bar: from where the player stood before the match, it fills with the
// experience gained, a little more each fixed tick, and starts again empty at each level crossed
// (with the level-up canvas). The generic bar shows a value against a target.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace kyx {

class Image;
class RectTransform;
class Text;

// The level a player of that experience total has, at most ceiling.
int LevelOfExperience(int experience, int ceiling = 100);

class ExperienceBarIncreaser : public Component {
  public:
    static constexpr int kTopLevel = 100;

    RectTransform* experienceBar = nullptr;
    Text* experienceTXT = nullptr;
    float maxWidth = 600;
    // Made at each level crossed; default: the packed "LevelUpCanvas".
    std::function<void(int newLevel)> levelUpCanvas;

    float percentage = 0, targetWitdh = 0, targetPercentage = 0;
    float increaseSpeed = 1;
    float remainingExperience = 0, currentExperience = 0;
    float restateExperience = 0, experienceNeededToLevelUp = 0;
    int levelUps = 0;
    bool increasing = false;
    int level = 0;  // the level the bar started at

    // The bar before the match's gain: level and experience total then, and the gain.
    void Begin(int startLevel, int experience, int gained);
    void IncreaseMatchExperience() {
        increaseAsked_ = true;
        increasing = true;
    }
    // A gain booked after the bar began (a lesson's panel opens before the server's answer): it
    // is added to what remains, and fills once the intro has asked the bar to fill.
    void AddGain(int gained);
    // One fixed tick's step while increasing.
    void Step();
    float Width() const;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    void LevelUp();
    void Show();
    bool begun_ = false;
    bool increaseAsked_ = false;
};

// A value against a target: the text with the target in grey and the fill by their ratio.
class GenericExperienceBar : public Component {
  public:
    Image* xpBarBackground = nullptr;
    Text* txtExperience = nullptr;
    void UpdateExperienceBar(int value, int target);
};

}  // namespace kyx
