#pragma once
// The strips of turn-phase icons on the match HUD, one per side (only the side whose turn it is
// shows), with the three draw bubbles counting the community draws still due in the turn.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace kyx {
class CanvasGroup;
class Image;
class Text;
}  // namespace kyx

class PhaseIndicator : public kyx::Component {
  public:
    static constexpr size_t kPhases = 6;
    static inline PhaseIndicator* instance = nullptr;
    // A plain strip of six icons and three bubbles per side, top centre of the HUD.
    static PhaseIndicator* Create(kyx::GameObject* parent);

    struct Strip {
        kyx::CanvasGroup* group = nullptr;
        std::vector<kyx::GameObject*> iconTf;
        std::vector<kyx::CanvasGroup*> iconGroup;
        std::vector<kyx::Image*> iconImg;
        std::array<kyx::GameObject*, 3> drawBubbleObj{};
        std::array<kyx::Text*, 3> drawBubbleTxt{};
        std::vector<kyx::Tween> running;
    };
    Strip self, opp;
    std::array<bool, kPhases> isPhaseActive{true, true, true, true, false, true};
    float animationTime = 0.3f;
    float disabledAlpha = 0.25f;
    kyx::Color selfColor{0.3f, 0.55f, 0.95f, 1}, oppColor{0.9f, 0.3f, 0.25f, 1};
    kyx::Color highlightColor{1, 0.85f, 0.35f, 1};

    // The side colours by faction (0..3); the highlight stays as it is.
    void ColorizeUI(int localFaction, int opponentFaction);
    void StartTurn(bool localSide);
    void StartPhase(bool localSide, int phase);
    void ActivatePhase(bool localSide, int phase);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Strip& Side(bool localSide) { return localSide ? self : opp; }
    kyx::Color SideColor(bool localSide) const { return localSide ? selfColor : oppColor; }
    void UpdateBubbles(bool localSide);
};
