#pragma once
// The chains of the chained kill: a curved poly-line from the faction bubble to the doomed card,
// and the lock cube that dissolves in over the card and out once the chains are gone.
#include <vector>

#include "engine/core/Object.h"

namespace kyx {
class LineRenderer;
struct Material;
}  // namespace kyx

enum class CurveDirection { Left = 0, Right = 1 };

struct ChainData {
    ::CurveDirection CurveDirection = ::CurveDirection::Left;
    int CurvePointsCount = 9;
    kyx::Vector3 SourcePos, TargetPos;
    kyx::Vector3 Increment;  // extra bend per point on y and z; x unused

    ChainData() = default;
    ChainData(kyx::Vector3 sourcePos, kyx::Vector3 targetPos, int curvePointsCount,
              ::CurveDirection curveDirection, kyx::Vector3 increment)
        : CurveDirection(curveDirection),
          CurvePointsCount(curvePointsCount),
          SourcePos(sourcePos),
          TargetPos(targetPos),
          Increment(increment) {}
};

class ChainLineRendererController : public kyx::Component {
  public:
    CurveDirection curveDirection = CurveDirection::Left;
    int curvePointsCount = 9;
    kyx::LineRenderer* lrChains = nullptr;
    kyx::Vector3 sourcePos, targetPos, increment;

    void Awake() override;
    void SetStartPos(const ChainData* data);
    void CrateChainpath();
    kyx::Vector3 GetStepVector() const;
    kyx::Vector3 GetIncrementStepVector(float pointX, float pointY, float pointZ, int totalPoints) const;
    static std::vector<kyx::Vector3> Invert(const std::vector<kyx::Vector3>& points);
    // The path's positions: the target, the curve points from the last to the first, the source.
    std::vector<kyx::Vector3> ChainPath() const;
};

// The lock cube's fade in, its wait for the chains to go, and its fade out; it then removes itself.
// Stepped each frame (a resting object picks up where it stopped).
class ChainsCube : public kyx::Component {
  public:
    kyx::Material* material = nullptr;  // the dissolving material ("_DissolveAmount")
    void Start() override;
    void Update() override;

  private:
    enum class Phase { None, FadingIn, Waiting, FadingOut } phase_ = Phase::None;
    float amount_ = 1;
    double nextCheck_ = 0;
};
