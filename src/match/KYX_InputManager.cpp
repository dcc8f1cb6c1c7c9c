#include "src/match/KYX_InputManager.h"

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "src/match/Card.h"

using kyx::Vector2;

namespace {

// The first finger is the one a touch device uses as the primary pointer.
constexpr int kPrimaryFinger = 0;

float Now() {
    return static_cast<float>(kyx::Time::time());
}

}  // namespace

void KYX_InputManager::Awake() {
    SingletonAwake(true);
}

void KYX_InputManager::OnDestroy() {
    cardUnderMouse = cardBeingDragged = startingMouseCard = secondaryStartingMouseCard = nullptr;
}

void KYX_InputManager::Forget(const Card* card) {
    if (cardUnderMouse == card) cardUnderMouse = nullptr;
    if (cardBeingDragged == card) cardBeingDragged = nullptr;
    if (startingMouseCard == card) startingMouseCard = nullptr;
    if (cardUnderTouch_ == card) cardUnderTouch_ = nullptr;
    if (secondaryStartingMouseCard == card) secondaryStartingMouseCard = nullptr;
}

Vector2 KYX_InputManager::PointerWorldPosition() const {
    kyx::EventSystem* events = kyx::EventSystem::current();
    Vector2 screen = events ? events->mousePosition() : Vector2{};
    if (usingTouch_) {
        const kyx::PointerEventData* touch = events ? events->pointer(kPrimaryFinger) : nullptr;
        screen = touch ? touch->position : lastTouchScreen_;
    }
    kyx::Camera* camera = kyx::Camera::main();
    if (!camera) return screen;
    kyx::Vector3 world = camera->ScreenToWorldPoint(screen);
    return {world.x, world.y};
}

bool KYX_InputManager::IsPointerOverUI() const {
    kyx::EventSystem* events = kyx::EventSystem::current();
    if (!events) return false;
    Vector2 screen = events->mousePosition();
    if (usingTouch_) {
        const kyx::PointerEventData* touch = events->pointer(kPrimaryFinger);
        screen = touch ? touch->position : lastTouchScreen_;
    }
    return events->IsPointerOverUI(screen);
}

bool KYX_InputManager::PrimaryHeld() const {
    kyx::EventSystem* events = kyx::EventSystem::current();
    return events && (events->GetMouseButton(0) || events->touchCount() > 0);
}

KYX_InputManager::Buttons KYX_InputManager::ReadButtons() {
    Buttons b;
    kyx::EventSystem* events = kyx::EventSystem::current();
    if (!events) return b;
    const bool touching = events->touchCount() > 0;
    if (touching)
        if (const kyx::PointerEventData* touch = events->pointer(kPrimaryFinger))
            lastTouchScreen_ = touch->position;
    if (events->GetMouseButtonDown(0) || events->GetMouseButtonDown(1)) usingTouch_ = false;
    if (touching) usingTouch_ = true;
    b.primaryDown = events->GetMouseButtonDown(0) || (touching && !touchHeld_);
    b.primaryUp = events->GetMouseButtonUp(0) || (!touching && touchHeld_);
    b.secondaryDown = events->GetMouseButtonDown(1);
    b.secondaryUp = events->GetMouseButtonUp(1);
    touchHeld_ = touching;
    return b;
}

bool KYX_InputManager::ClickOn(Card* pressed, Card* under, Vector2 start, float startTime) const {
    if (!pressed || pressed != under) return false;
    Vector2 travel = PointerWorldPosition() - start;
    return travel.Length() < mouseTravelHandicap && Now() - startTime < mouseTimeHandicap &&
           !IsPointerOverUI();
}

void KYX_InputManager::Update() {
    Buttons b = ReadButtons();
    // A lifted finger has already left the card it was on; the card it rested on counts.
    Card* under = usingTouch_ && b.primaryUp ? cardUnderTouch_ : cardUnderMouse;
    if (touchHeld_) cardUnderTouch_ = cardUnderMouse;
    if (b.primaryDown) {
        // A press over the interface belongs to it; the previous press's values stay.
        if (!IsPointerOverUI()) {
            startingMousePos = PointerWorldPosition();
            startingMouseTime = Now();
            startingMouseCard = cardUnderMouse;
        }
    } else if (b.primaryUp) {
        if (cardBeingDragged) {
            // A release always drops the dragged card, wherever the pointer is.
            cardBeingDragged->OnReleaseDrag();
        } else if (ClickOn(startingMouseCard, under, startingMousePos, startingMouseTime)) {
            startingMouseCard->OnClick();
            return;
        }
    }
    if (b.secondaryDown) {
        if (IsPointerOverUI()) return;
        secondaryStartingMousePos = PointerWorldPosition();
        secondaryStartingMouseTime = Now();
        secondaryStartingMouseCard = cardUnderMouse;
    } else if (b.secondaryUp) {
        if (ClickOn(secondaryStartingMouseCard, cardUnderMouse, secondaryStartingMousePos,
                    secondaryStartingMouseTime))
            secondaryStartingMouseCard->OnSecondaryClick();
    }
}
