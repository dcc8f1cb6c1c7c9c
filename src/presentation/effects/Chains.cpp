/*
 * Builds the bent line of a chain and runs the fade of the cube that goes with it. SetStartPos
 * copies the chain's data and has the path computed and handed to the line renderer, which Awake
 * must have found by then. The cube knows nothing of the line itself: it steps through its phases
 * in Update and asks the particle manager whether the chains are gone.
 */
#include "src/presentation/effects/Chains.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "src/presentation/effects/ParticleManager.h"

using namespace kyx;

void ChainLineRendererController::Awake() {
    lrChains = gameObject().GetComponent<LineRenderer>();
}

// The values are copied, so the data need not outlive the call. Null data leaves the present line
// as it is.
void ChainLineRendererController::SetStartPos(const ChainData* data) {
    if (!data) return;
    sourcePos = data->SourcePos;
    targetPos = data->TargetPos;
    increment = data->Increment;
    curveDirection = data->CurveDirection;
    curvePointsCount = data->CurvePointsCount;
    if (lrChains) CrateChainpath();
}

void ChainLineRendererController::CrateChainpath() {
    if (lrChains) lrChains->SetPositions(ChainPath());
}

// Gives the even step per point as sizes without sign; ChainPath chooses the directions. From (-6,
// 0, 0) to (3, 9, 0) with 9 points it is (1, 1, 0). A count of zero or less gives a zero step
// instead of a division by zero.
Vector3 ChainLineRendererController::GetStepVector() const {
    if (curvePointsCount <= 0) return {};
    const float n = static_cast<float>(curvePointsCount);
    return {std::fabs(targetPos.x - sourcePos.x) / n, std::fabs(targetPos.y - sourcePos.y) / n,
            std::fabs(targetPos.z - sourcePos.z) / n};
}

Vector3 ChainLineRendererController::GetIncrementStepVector(float x, float y, float z,
                                                            int totalPoints) const {
    if (totalPoints <= 0) return {};
    const float n = static_cast<float>(totalPoints);
    return {std::fabs(targetPos.x - x) / n, std::fabs(targetPos.y - y) / n, std::fabs(targetPos.z - z) / n};
}

std::vector<Vector3> ChainLineRendererController::Invert(const std::vector<Vector3>& points) {
    return {points.rbegin(), points.rend()};
}

// The first half of the points bends away by even steps, the second half closes in on the target.
// Left, 9 points, no increment, source (-6, 0, 0) and target (3, 9, 0): y runs -1, -2, -3, -4, -5,
// then the 14 left are split over 4 points, giving -1.5, 2, 5.5, 9, while x goes from -5 to 3.
// With no points the path is just target and source.
std::vector<Vector3> ChainLineRendererController::ChainPath() const {
    const Vector3 S = sourcePos, T = targetPos, I = increment;
    const int n = curvePointsCount;
    const Vector3 d = GetStepVector();
    const int h = n / 2;
    // The source's own side decides the x direction, not where the target lies.
    const float xStep = S.x < 0 ? d.x : -d.x;
    auto inY = [&](float y) { return T.y - 1 < y && y < T.y + 1; };
    auto inZ = [&](float z) { return T.z - 1 < z && z < T.z + 1; };
    Vector3 P = S;
    float Y = 0, Z = 0, ay = 0, az = 0;
    // Once a coordinate has come within one unit of the target's, its closing step is no longer
    // applied. Y and Z live outside the loop so that they hold their value when no branch sets
    // them.
    bool reachedY = false, reachedZ = false;
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        if (curveDirection == CurveDirection::Left) {
            if (i < h || (i == h && P.y <= T.y) || (i > h && P.y > T.y)) {
                Y = P.y - d.y - I.y;
                Z = P.z - d.z - I.z;
            } else if (i > h) {  // closing in from below
                // A step that would pass the target by more than one unit is halved: with the
                // target at 9, going from 7.5 by 3.5 would reach 11, so it goes to 9.25.
                if (!reachedY) Y = P.y + ay > T.y + 1 ? P.y + ay / 2 : P.y + ay;
                if (!reachedZ) Z = P.z + az > T.z + 1 ? P.z + az / 2 : P.z + az;
            }
        } else if (curveDirection == CurveDirection::Right) {
            // While the target is more than 8 away in y, the points up to the middle step down
            // instead of up; the distance is tested again at each point.
            if (i <= h && std::fabs(T.y - P.y) > 8) {
                Y = P.y - d.y + I.y;
                Z = P.z + d.z + I.z;
            } else if (i < h || (i == h && P.y >= T.y) || (i > h && P.y < T.y)) {
                Y = P.y + d.y + I.y;
                Z = P.z + d.z + I.z;
            } else if (i > h) {  // closing in from above
                if (!reachedY) Y = P.y - ay < T.y - 1 ? P.y - ay / 2 : P.y - ay;
                if (!reachedZ) Z = P.z - az < T.z - 1 ? P.z - az / 2 : P.z - az;
            }
        }
        if (i > h) {
            reachedY = reachedY || inY(Y);
            reachedZ = reachedZ || inZ(Z);
        }
        P = {P.x + xStep, Y, Z};
        points.push_back(P);
        // The closing step can be computed only now that the middle point is known. It spreads the
        // distance left over the points still to come, 9 - 4 - 1 = 4 of them for 9 points.
        if (i == h) {
            const Vector3 a = GetIncrementStepVector(P.x, P.y, P.z, n - h - 1);
            ay = a.y;
            az = a.z;
        }
    }
    std::vector<Vector3> path{T};
    for (const Vector3& p : Invert(points)) path.push_back(p);
    path.push_back(S);
    return path;
}

void ChainsCube::Start() {
    if (!material) {
        auto* sprite = gameObject().GetComponent<SpriteRenderer>();
        material = sprite ? sprite->material.get() : nullptr;
    }
    // Without a material the phase stays None and Update does nothing, so the other phases can use
    // the material unchecked.
    if (!material) return;
    amount_ = 1;
    material->SetFloat("_DissolveAmount", 1);
    phase_ = Phase::FadingIn;
}

void ChainsCube::Update() {
    // At 1.5 per second a full fade takes about two thirds of a second.
    const float step = 1.5f * static_cast<float>(Time::deltaTime());
    switch (phase_) {
        case Phase::None:
            return;
        case Phase::FadingIn:
            amount_ -= step;
            material->SetFloat("_DissolveAmount", amount_);
            if (amount_ > 0) return;
            material->SetFloat("_DissolveAmount", 0);
            phase_ = Phase::Waiting;
            nextCheck_ = Time::time();
            return;
        case Phase::Waiting:
            // Every cube waits for the chains of the last cast, testing every half second; without
            // a manager nothing holds it.
            if (Time::time() < nextCheck_) return;
            if (ParticleManager::instance && !ParticleManager::instance->deletedChains()) {
                nextCheck_ = Time::time() + 0.5;
                return;
            }
            phase_ = Phase::FadingOut;
            // The fade in may have ended slightly below 0, so the count starts afresh; falling
            // through takes the first step of the fade out in this same frame.
            amount_ = 0;
            [[fallthrough]];
        case Phase::FadingOut:
            amount_ += step;
            material->SetFloat("_DissolveAmount", amount_);
            if (amount_ < 1) return;
            material->SetFloat("_DissolveAmount", 1);
            phase_ = Phase::None;
            GameObject::Destroy(&gameObject());
            return;
    }
}
