#pragma once
// The main menu's server activity indicator: it asks the server for its activity level 0.25 s
// after it starts and then every 2 s, and shows the level's picture. A rise pulses it and flashes
// green, a fall flashes red; a level of 3 or more hides it for good.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"
#include "src/account/SocialListener.h"

namespace kyx {

class Image;
struct Sprite;

class ActivityMeter : public Component, public SocialListener {
  public:
    static inline ActivityMeter* instance = nullptr;
    static constexpr int kHiddenLevel = 3;

    // One picture per level from 0; a level past the table shows the last one.
    std::vector<std::shared_ptr<Sprite>> sprites;
    Image* image = nullptr;
    int currentActivity = 0;

    void GetActivity();
    void SetActivityImage(int level);
    // Tints the picture from colour back to white.
    void ChangeColor(Color colour);

    void SetActivityLevel(int level) override { SetActivityImage(level); }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Sequence AskRegularly();
    Tween pulse_, tint_;
};

}  // namespace kyx
