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

// What the mover and the scaler share: which leg runs, its start, speed and progress, the rest
// after arriving, and the event raised on each arrival.
class LegWalk : public kyx::Component {
  public:
    bool autoGoToNextPoint = true;
    int actualPosition = 0;
    float startCounter = 0;
    float realSpeed = 1;
    float startDistance = 0;
    float startTime = 0;
    float distCovered = 0;
    float fracJourney = 0;
    float xPos = 0, yPos = 0;
    FinalPosition OnFinalPosition;

    void MoveToPoint(int _point);
    virtual void MoveToNextPoint() = 0;

  protected:
    // Steps to the next leg of a list of that many (back to the first after the last).
    void NextLeg(int legs);
    // The leg's progress at now.
    void Progress(float now);
    // The leg ended: the arrival event; false when a listener has started another leg already.
    bool Arrive(float now, bool& arrived);
    // After the resting leg's delay, the next leg (when the walk goes on by itself).
    void GoOnAfter(float now, float delay);
};

class ObjectMovement : public LegWalk {
  public:
    TransformType transformType = TransformType::sceneObject;
    PositionType positionType = PositionType::localPosition;
    std::vector<ObjectPosition> objectPositions;
    bool finalPosition = false;
    kyx::Vector3 startPosition;

    void MoveToNextPoint() override;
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

class ObjectScaling : public LegWalk {
  public:
    TransformType transformType = TransformType::sceneObject;
    std::vector<ObjectScales> objectScales;
    float zPos = 0;
    bool finalScale = false;
    kyx::Vector3 startScale;

    void MoveToNextPoint() override;
    void AddCurrentPosition();
    float HandleEasing(float _start, float _final, float _t) const;

    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Restart();
    bool started_ = false;
};
