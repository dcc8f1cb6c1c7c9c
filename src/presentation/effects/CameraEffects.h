#pragma once
// The match camera's zoom levels and push-in, the effect camera's fixed-aspect viewport, and small
// object motions: a positional shake, a tilt that follows motion, a constant spin. The table's
// camera is orthographic, so the perspective values (fields of view, a push toward the table) act
// on its view size: a field of view scales the half height by tan(fov / 2) / tan(58 / 2), 58 being
// the reference the card positions are made for, and a push along z by the distance left.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {
class Button;
class Camera;
class HideableCanvas;
}  // namespace kyx

// The view size factor of a field of view against the reference 58 degrees.
float OrthographicScaleForFieldOfView(float fieldOfView);

// Shakes its object's local position for a given time, all enabled axes together.
class Shaker : public kyx::Component {
  public:
    // The match's shake strengths (3 to 10) in world units of the table.
    static constexpr float kWorldUnitsPerStrength = 0.08f;

    kyx::Vector3 initialPos;
    bool shaking = false;
    float shakeAmount = 0.3f, shakeSpeed = 60;
    bool shakeX = true, shakeY = true, shakeZ = false;

    void Start() override;
    void Update() override;
    // Ignored while shaking (its time included).
    void StartShaking(float timeToShake);
    void StopShaking();

  private:
    bool started_ = false;
    double stopAt_ = 0;  // game time
};

struct Zoom {
    kyx::Vector3 cameraPosition, cameraRotation;
    float cameraFOV = 58;
    kyx::Vector3 frontCardPosition, showCardPosition, showCardRightPosition;
};

// Three zoom levels chosen by buttons, while the setting allows and no faction card is played or
// drawn. Its object is the camera rig: the level's pose moves it.
class ZoomController : public kyx::Component {
  public:
    static inline ZoomController* instance = nullptr;
    std::vector<kyx::Camera*> cameras;
    // The cameras' fields of view (entry 0 the reference camera's), eased toward the level's.
    std::vector<float> fieldsOfView;
    int currentZoomLevel = 0;
    float speed = 4;
    std::array<Zoom, 3> zoomLevels{};
    bool zoomingEnabled = true;
    std::vector<kyx::Button*> buttons;
    kyx::HideableCanvas* panel = nullptr;
    // Slides the marker to the chosen button (a point of its movement).
    std::function<void(int point)> indicator;
    // The faction hand panel: its first child's first child holds the hand's cards in a layout.
    kyx::GameObject* handPanel = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void Update() override;
    void ChangeZoomLevel(int newZoomLevel);
    // The view size factor of the reference camera's field of view.
    float ViewScale() const;
    // A fixed close-up layout: narrower view, hands raised, the hand panel's cards closer together.
    void InitialZoomIn();
};

// Pushes the camera toward the table while a community card is shown big.
class CameraZoom : public kyx::Component {
  public:
    static inline CameraZoom* instance = nullptr;
    kyx::Vector3 initialPosition, zoomedPosition;
    float initialRotation = 0, rotationZoom = 0;
    float zoomSpeed = 3;
    // How far the table lies in front of the camera at its start (the push's reference).
    float tableDistance = 50;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // The view size factor of the push: the distance left to the table over the start's.
    float ViewScale() const;
    static bool ZoomWanted();
};

// Gives its camera a centred viewport whose pixels are 1 wide for 2 high.
class EffectCamera : public kyx::Component {
  public:
    void Start() override;
};

struct DragRotatorAxisInfo {
    float m_ForceMultiplier = 1, m_MinDegrees = -30, m_MaxDegrees = 30, m_RestSeconds = 1;
};
struct DragRotatorInfo {
    DragRotatorAxisInfo m_PitchInfo, m_RollInfo;
};

// Tilts its object by its own motion and springs it back.
class DragRotator : public kyx::Component {
  public:
    static constexpr float EPSILON = 0.0001f, SMOOTH_DAMP_SEC_FUDGE = 0.1f;
    DragRotatorInfo m_info;
    float m_pitchDeg = 0, m_rollDeg = 0, m_pitchVel = 0, m_rollVel = 0;
    kyx::Vector3 m_prevPos, m_originalAngles;

    const DragRotatorInfo& GetInfo() const { return m_info; }
    void SetInfo(const DragRotatorInfo& info) { m_info = info; }
    void Reset();
    void Start() override;
    void Update() override;
    void OnDisable() override { Reset(); }
};

// Spins its object at constant angular speeds (degrees per second).
class Fx_Rotator : public kyx::Component {
  public:
    float Xspeed = 0, Yspeed = 0, Zspeed = 0;
    void Update() override;
};
