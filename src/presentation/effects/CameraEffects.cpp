/*
 * Moves and tilts cameras and objects frame by frame: shakes, zoom levels chosen by the player, an
 * automatic zoom while a card is displayed large, and a tilt that follows dragging. Most of the
 * motion covers a fraction of the remaining way in each frame, so it starts fast and slows toward
 * its goal. The two zoom components also turn their state into a view scale for the caller.
 * CameraZoom holds still while a Shaker below it is running, so the two do not move the view at
 * once.
 */
#include "src/presentation/effects/CameraEffects.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/menus/Widgets.h"
#include "src/services/settings/SettingsManager.h"

using namespace kyx;

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.f;
// The field of view at which OrthographicScaleForFieldOfView gives exactly 1.
constexpr float kReferenceFieldOfView = 58;

// a toward b by the fraction t (clamped to 0..1).
float Toward(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
// An angle toward another by the fraction t, the shorter way round.
float AngleToward(float a, float b, float t) {
    // Wraps the difference into -180 to 180: from 350 to 10 it is -340 + 540 = 200, less 180, so
    // +20 rather than -340.
    float d = std::fmod(b - a + 540.f, 360.f) - 180.f;
    return a + d * std::clamp(t, 0.f, 1.f);
}
Vector3 Toward(Vector3 a, Vector3 b, float t) {
    return {Toward(a.x, b.x, t), Toward(a.y, b.y, t), Toward(a.z, b.z, t)};
}
// A critically damped spring toward target (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the rest time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime, x = omega * dt;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the target from either side; it then lands on the target with
    // no speed left, so the spring does not swing back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

// Compares half-angle tangents, since the visible height grows with the tangent and not with the
// angle. A field of 53 gives tan(26.5) / tan(29), about 0.90. The clamp keeps the tangent positive
// and finite.
float OrthographicScaleForFieldOfView(float fov) {
    fov = std::clamp(fov, 1.f, 179.f);
    return std::tan(fov / 2 * kDegrees) / std::tan(kReferenceFieldOfView / 2 * kDegrees);
}

void Shaker::Start() {
    initialPos = transform().localPosition;
    started_ = true;
}

void Shaker::Update() {
    if (!shaking) return;
    if (Time::time() >= stopAt_) {
        StopShaking();
        return;
    }
    const float o = std::sin(static_cast<float>(Time::time()) * shakeSpeed) * shakeAmount;
    // The offset is added to the stored rest position, not the current one, so shaking does not
    // make the object drift.
    transform().localPosition = initialPos + Vector3{shakeX ? o : 0, shakeY ? o : 0, shakeZ ? o : 0};
}

void Shaker::StartShaking(float timeToShake) {
    // A request during a shake is dropped and does not extend the running one.
    if (shaking) return;
    // A shake may be asked for before the first frame; the rest position must be known before any
    // offset is applied.
    if (!started_) Start();
    shaking = true;
    stopAt_ = Time::time() + timeToShake;
}

void Shaker::StopShaking() {
    shaking = false;
    transform().localPosition = initialPos;
}

void ZoomController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ZoomController::ChangeZoomLevel(int level) {
    currentZoomLevel = std::clamp(level, 0, 2);
    if (indicator) indicator(currentZoomLevel);
}

float ZoomController::ViewScale() const {
    // The first camera's field of view stands for all of them.
    return fieldsOfView.empty() ? 1 : OrthographicScaleForFieldOfView(fieldsOfView.front());
}

void ZoomController::InitialZoomIn() {
    fieldsOfView.assign(cameras.size(), 53);
    if (FactionManager* hands = FactionManager::instance) {
        // The shift adds to the current hand positions, so each further call would raise the hands
        // by another 3.
        hands->hand1Position.y += 3;
        hands->hand2Position.y += 3;
    }
    if (GameObject* big = GameObject::Find("BigFaction")) big->transform().localScale = {5.5f, 5.5f, 5.5f};
    GameObject* viewport =
        handPanel && !handPanel->children().empty() ? handPanel->children().front().get() : nullptr;
    GameObject* content =
        viewport && !viewport->children().empty() ? viewport->children().front().get() : nullptr;
    auto* layout = content ? content->GetComponent<HorizontalOrVerticalLayoutGroup>() : nullptr;
    if (!layout) {
        Debug::LogWarning("Initial zoom: the hand panel has no card layout to close up");
        return;
    }
    layout->padding.top = -25;
    layout->spacing = -15;
    for (auto& card : content->children()) card->transform().localScale = {0.9f, 0.9f, 0.9f};
}

void ZoomController::Update() {
    zoomingEnabled = true;
    if (GameManager* gm = GameManager::instance)
        if (KyXAction* action = gm->GetCurrentAction()) {
            // typeid compares the exact class, so an action derived from one of these would not
            // block zooming and has to be listed itself.
            const std::type_info& kind = typeid(*action);
            if (kind == typeid(FactPlayAction) || kind == typeid(FactDrawAction) ||
                kind == typeid(FactDrawRequest))
                zoomingEnabled = false;
        }
    SettingsManager* settings = SettingsManager::Instance();
    const bool zoomOptions = settings && settings->zoomOptions;
    const bool usable = zoomingEnabled && zoomOptions;
    for (Button* button : buttons)
        if (button) button->interactable = usable;
    if (panel) panel->SetShow(usable);
    // Losing the right to zoom drops back to level 0; with the option still on, the code below
    // then glides the camera there.
    if (!usable && currentZoomLevel != 0) ChangeZoomLevel(0);
    if (!zoomOptions) return;
    const Zoom& level = zoomLevels[static_cast<size_t>(currentZoomLevel)];
    // With speed 3 and a frame of 0.02 seconds, 6 percent of the remaining way is covered.
    const float t = static_cast<float>(Time::deltaTime()) * speed;
    Vector3& angles = transform().localEulerAngles;
    angles = {AngleToward(angles.x, level.cameraRotation.x, t),
              AngleToward(angles.y, level.cameraRotation.y, t),
              AngleToward(angles.z, level.cameraRotation.z, t)};
    transform().localPosition = Toward(transform().localPosition, level.cameraPosition, t);
    // Only cameras added since the last frame start at the reference field; the others keep the
    // value they have eased to.
    fieldsOfView.resize(cameras.size(), kReferenceFieldOfView);
    for (float& fov : fieldsOfView) fov = Toward(fov, level.cameraFOV, t);
}

void CameraZoom::Awake() {
    instance = this;
    initialPosition = transform().position();
    initialRotation = transform().localEulerAngles.x;
}

void CameraZoom::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool CameraZoom::ZoomWanted() {
    GameManager* gm = GameManager::instance;
    KyXAction* action = gm ? gm->GetCurrentAction() : nullptr;
    // Drawing a community card keeps the camera back even while a card is shown large, and so does
    // having no current action.
    if (!action || typeid(*action) == typeid(CommDrawAction)) return false;
    CardManager* board = CardManager::instance;
    if (!board) return false;
    for (size_t row = 0; row < 7; ++row)
        for (CommunityCard* card : board->cardsOnBoard[row]) {
            const DisplaySize size = card->DisplSize();
            if (size == DisplaySize::big || size == DisplaySize::show || size == DisplaySize::showTop ||
                size == DisplaySize::showBot || size == DisplaySize::highlight)
                return true;
        }
    return false;
}

float CameraZoom::ViewScale() const {
    // The part of the table distance left after moving forward: at distance 10, an advance of 2
    // leaves 8 and a scale of 0.8. A distance of zero or less gives 1, which avoids the division.
    const float left = tableDistance - (transform().position().z - initialPosition.z);
    return tableDistance > 0 ? std::clamp(left / tableDistance, 0.1f, 10.f) : 1;
}

void CameraZoom::Update() {
    const bool wanted = ZoomWanted();
    // The camera under this object may be shaking: it stays where it is meanwhile.
    if (auto* shaker = gameObject().GetComponentInChildren<Shaker>(); shaker && shaker->shaking) return;
    const float t = static_cast<float>(Time::deltaTime()) * zoomSpeed;
    transform().SetPosition(Toward(transform().position(), wanted ? zoomedPosition : initialPosition, t));
    Vector3& angles = transform().localEulerAngles;
    // Only the x angle is eased; the zoom adds rotationZoom to the angle stored in Awake, so
    // repeated zooms do not add up.
    angles.x = AngleToward(angles.x, initialRotation + (wanted ? rotationZoom : 0), t);
}

void EffectCamera::Start() {
    auto* camera = gameObject().GetComponent<Camera>();
    if (!camera || Screen::height() <= 0) return;
    // Fits a centred viewport half as wide as it is high. On 1920 by 1080, a is 3.56, so the width
    // is 0.28 of the screen, 540 pixels, starting at 0.36. Below 1 the screen is too narrow and
    // the height shrinks instead.
    const float a = 2.f * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    if (a < 1)
        camera->viewport = {0, (1 - a) / 2, 1, a};
    else
        camera->viewport = {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

void DragRotator::Reset() {
    // Taking the current position as the previous one keeps a jump made before the reset from
    // counting as a drag.
    m_prevPos = transform().position();
    transform().localEulerAngles = m_originalAngles;
    m_pitchDeg = m_rollDeg = m_pitchVel = m_rollVel = 0;
}

void DragRotator::Start() {
    // The angles must be stored before Reset, which writes them back to the transform.
    m_originalAngles = transform().localEulerAngles;
    Reset();
}

void DragRotator::Update() {
    const Vector3 position = transform().position();
    const Vector3 delta = position - m_prevPos;
    const float dt = static_cast<float>(Time::deltaTime());
    const DragRotatorAxisInfo& pitch = m_info.m_PitchInfo;
    const DragRotatorAxisInfo& roll = m_info.m_RollInfo;
    // Compares the squared distance, so tiny jitters add no tilt. Vertical movement feeds the
    // pitch and sideways movement the roll, each held within its own limits.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > EPSILON) {
        m_pitchDeg = std::clamp(m_pitchDeg + delta.y * pitch.m_ForceMultiplier, pitch.m_MinDegrees,
                                pitch.m_MaxDegrees);
        m_rollDeg =
            std::clamp(m_rollDeg - delta.x * roll.m_ForceMultiplier, roll.m_MinDegrees, roll.m_MaxDegrees);
    }
    // The pull back to zero runs on every frame, moving or not, so the tilt lasts only as long as
    // movement keeps feeding it.
    m_pitchDeg = SmoothDamp(m_pitchDeg, 0, m_pitchVel, pitch.m_RestSeconds * SMOOTH_DAMP_SEC_FUDGE, dt);
    m_rollDeg = SmoothDamp(m_rollDeg, 0, m_rollVel, roll.m_RestSeconds * SMOOTH_DAMP_SEC_FUDGE, dt);
    transform().localEulerAngles = {m_originalAngles.x + m_pitchDeg, m_originalAngles.y + m_rollDeg,
                                    m_originalAngles.z};
    m_prevPos = position;
}

void Fx_Rotator::Update() {
    const float dt = static_cast<float>(Time::deltaTime());
    // Speeds are in degrees per second; scaling by the frame time makes the turn independent of
    // the frame rate.
    transform().localEulerAngles += Vector3{Xspeed * dt, Yspeed * dt, Zspeed * dt};
}
