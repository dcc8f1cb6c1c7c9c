#pragma once
// Fades that screens put on their images, groups and sprites: eased fades on frame time (with an
// optional pulse), a tick-driven group fade with a start delay, a fade-and-destroy, and a colour
// fader. Each runs by itself; callers only switch it on or off.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {
class CanvasGroup;
class Image;
class Outline;
class SpriteRenderer;
}  // namespace kyx

// The eased fade shared by the image, group and sprite forms. Each form only finds its target:
// the alpha it fades and, where it has one, the switch for pointer hits.
class EasedAlphaFade : public kyx::Component {
  public:
    float finalAlpha = 1;
    float speed = 1;
    bool activeRaycast = false;
    bool loop = false;
    bool startInitialized = false;
    bool active = false;
    float startTime = 0;
    float distCovered = 0;
    float fracJourney = 0;

    void TurnOnAlpha();
    void TurnOffAlpha();
    void Start() override;
    void Update() override;

  protected:
    // Points alpha_ (and hits_) at the target's fields; false while there is no target.
    virtual bool TakeTarget() = 0;
    float* alpha_ = nullptr;
    bool* hits_ = nullptr;
};

// Alpha of a UI image, and whether it catches pointer hits.
class AlphaFade : public EasedAlphaFade {
  public:
    kyx::Image* image = nullptr;

  protected:
    bool TakeTarget() override;
};

// Alpha of a UI group, and whether it blocks pointer hits.
class AlphaFadeCanvasGroup : public EasedAlphaFade {
  public:
    kyx::CanvasGroup* canvasGroup = nullptr;

  protected:
    bool TakeTarget() override;
};

// Alpha of a sprite; no pointer switch.
class AlphaFadeSpriteRend : public EasedAlphaFade {
  public:
    kyx::SpriteRenderer* image = nullptr;

  protected:
    bool TakeTarget() override;
};

// A UI group faded in linear steps per fixed tick; the fade-in waits delayTurnOn ticks, and a
// fade-out that reaches 0 switches the object off.
class CanvasGroupFade : public kyx::Component {
  public:
    kyx::CanvasGroup* canvasGroup = nullptr;
    float actualAlpha = 1;
    int _delayTurnOn = 0;
    bool isTransparent = false;
    std::vector<kyx::Outline*> outlines;
    bool startTransparent = false;
    int delayTurnOn = 20;
    float speed = 0.07f;

    void TurnOn();
    void TurnOff();
    void UpdateCanvasAlpha(float newAlpha);

    void Start() override;
    void FixedUpdate() override;

  private:
    void SetOutlines(bool on);
};

// Fades its UI group out over 0.8 s of frames, then destroys the object.
class CanvasGroupDisable : public kyx::Component {
  public:
    static constexpr float kDuration = 0.8f;
    void Disable();
    void Update() override;

  private:
    bool running_ = false;
    float elapsed_ = 0;
};

// A UI image's colour approached toward full or no opacity.
class ColorFader : public kyx::Component {
  public:
    kyx::Color noOpacity, fullOpacity;
    bool active = false;
    kyx::Image* rend = nullptr;
    float fadeSpeed = 1;
    float maximumOpacity = 1;

    void SetActiveBool(bool on) { active = on; }
    void Start() override;
    void Update() override;
};
