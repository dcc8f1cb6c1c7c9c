#pragma once
// Movers and scalers that walk an object through a list of targets, one leg at a time, each leg
// with its own speed, curve and pause. Screens call MoveToPoint (0 hidden, 1 shown, ...) and
// listen to OnFinalPosition to go on with their own flow.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace kyx {
class RectTransform;
}

enum class TransformType { sceneObject = 0, uiElement = 1 };
enum class PositionType { localPosition = 0, globalPosition = 1 };
enum class EasingType { Linear = 0, Spring = 1, Cuadratic = 2, Elastic = 3, Bounce = 4, Back = 5 };
enum class EasingProperty { InOut = 0, Out = 1, In = 2 };

// The value between start and final at progress t on the curve; 0 for a combination with no curve.
float HandleEasing(EasingType type, EasingProperty property, float start, float final, float t);

struct ObjectPosition {
    float speed = 1;
    kyx::Vector3 finalPos;
    int delay = 0;
    bool warpToThisPosition = false;
    EasingType easingType = EasingType::Linear;
    EasingProperty easingProperty = EasingProperty::InOut;
};

struct ObjectScales {
    float speed = 1;
    kyx::Vector3 finalScale{1, 1, 1};
    float delay = 0;
    bool warpToThisScale = false;
    EasingType easingType = EasingType::Linear;
    EasingProperty easingProperty = EasingProperty::InOut;
};

using FinalPosition = kyx::UIEvent<int>;

class ObjectMovement : public kyx::Component {
  public:
    TransformType transformType = TransformType::sceneObject;
    PositionType positionType = PositionType::localPosition;
    bool autoGoToNextPoint = true;
    std::vector<ObjectPosition> objectPositions;
    int actualPosition = 0;
    float startCounter = 0;
    float realSpeed = 1;
    float startDistance = 0;
    float startTime = 0;
    float distCovered = 0;
    float fracJourney = 0;
    float xPos = 0, yPos = 0;
    bool finalPosition = false;
    kyx::Vector3 startPosition;
    FinalPosition OnFinalPosition;

    void MoveToPoint(int _point);
    void MoveToNextPoint();
    void AddCurrentPosition();
    float HandleEasing(float _start, float _final, float _t) const;
    int GetCurrentPosition() const { return actualPosition; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    kyx::Vector3 CurrentPosition() const;
    void SetCurrentPosition(kyx::Vector3 p);
    // A leg from where the object stands toward the current target.
    void BeginLeg();
    kyx::RectTransform* rect_ = nullptr;
    bool started_ = false;
};

class ObjectScaling : public kyx::Component {
  public:
    TransformType transformType = TransformType::sceneObject;
    bool autoGoToNextPoint = true;
    std::vector<ObjectScales> objectScales;
    int actualPosition = 0;
    float startCounter = 0;
    float realSpeed = 1;
    float startDistance = 0;
    float startTime = 0;
    float distCovered = 0;
    float fracJourney = 0;
    float xPos = 0, yPos = 0, zPos = 0;
    bool finalScale = false;
    kyx::Vector3 startScale;
    FinalPosition OnFinalPosition;

    void MoveToPoint(int _point);
    void MoveToNextPoint();
    void AddCurrentPosition();
    float HandleEasing(float _start, float _final, float _t) const;

    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Restart();
    bool started_ = false;
};
