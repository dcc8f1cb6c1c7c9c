/*
 * Turns one frame's pointer state into card clicks, secondary clicks and drops. Update calls
 * ReadButtons once, which also settles whether mouse or finger is the current pointer, then runs
 * the press and release handlers in the order the two happened. A press stores position, time and
 * card; the release compares them with the present ones in ClickOn. The card pointers own nothing,
 * so a card has to be passed to Forget before it is freed.
 */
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

// The four are tested separately because one card can be hovered, pressed and dragged at the same
// time. With the starting card cleared, ClickOn refuses the release that follows, so no click
// reaches the departed card.
void KYX_InputManager::Forget(const Card* card) {
    if (cardUnderMouse == card) cardUnderMouse = nullptr;
    if (cardBeingDragged == card) cardBeingDragged = nullptr;
    if (startingMouseCard == card) startingMouseCard = nullptr;
    if (secondaryStartingMouseCard == card) secondaryStartingMouseCard = nullptr;
}

Vector2 KYX_InputManager::PointerWorldPosition() const {
    kyx::EventSystem* events = kyx::EventSystem::current();
    Vector2 screen = events ? events->mousePosition() : Vector2{};
    if (usingTouch_) {
        const kyx::PointerEventData* touch = events ? events->pointer(kPrimaryFinger) : nullptr;
        // On the frame of a release the finger may have no pointer data left; its last recorded
        // point stands in.
        screen = touch ? touch->position : lastTouchScreen_;
    }
    kyx::Camera* camera = kyx::Camera::main();
    // Without a main camera the result stays in screen units.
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

// Call it once per frame: presses are found by comparing with touchHeld_ from the previous call,
// so a second call in the same frame would miss a touch press.
KYX_InputManager::Buttons KYX_InputManager::ReadButtons() {
    Buttons b;
    kyx::EventSystem* events = kyx::EventSystem::current();
    if (!events) return b;
    const bool touching = events->touchCount() > 0;
    const bool fingerDown = events->touchBeganThisFrame();
    if (touching || fingerDown || events->touchEndedThisFrame())
        lastTouchScreen_ = events->lastTouchPosition();
    // The mouse is tested first, so a frame with both a mouse press and a touch ends in touch
    // mode. Lifting the finger does not reset the flag, because the release still has to be judged
    // at the finger's point.
    if (events->GetMouseButtonDown(0) || events->GetMouseButtonDown(1)) usingTouch_ = false;
    if (touching || fingerDown) usingTouch_ = true;
    // A press and its release may fall into one frame (a fast click, a tap, a slow frame): both count.
    b.primaryDown = events->GetMouseButtonDown(0) || (!touchHeld_ && (touching || fingerDown));
    // A tap within one frame, mouse idle: touching is false, fingerDown true, touchHeld_ false.
    // Down and up both become true and primaryUpFirst false, so Update handles the press before
    // the release.
    b.primaryUp = events->GetMouseButtonUp(0) || (!touching && (touchHeld_ || fingerDown));
    b.primaryUpFirst = b.primaryDown && b.primaryUp && (events->GetMouseButton(0) || touching);
    b.secondaryDown = events->GetMouseButtonDown(1);
    b.secondaryUp = events->GetMouseButtonUp(1);
    b.secondaryUpFirst = b.secondaryDown && b.secondaryUp && events->GetMouseButton(1);
    // Stored last, since the lines above need the previous frame's value.
    touchHeld_ = touching;
    return b;
}

Card* KYX_InputManager::CardUnderFinger() const {
    kyx::EventSystem* events = kyx::EventSystem::current();
    if (!events) return nullptr;
    bool ui = false;
    // The object hit may be a child of the card, so the search climbs through the parents.
    for (kyx::GameObject* o = events->RaycastTop(lastTouchScreen_, nullptr, &ui); o && !ui; o = o->parent())
        if (Card* card = o->GetComponent<Card>()) return card;
    return nullptr;
}

// Both limits are strict. With the default 1.5 units, a press at (0, 0) released at (1, 1) has
// travelled about 1.41 and can click; released at (1.2, 1.2) it has travelled about 1.70 and
// cannot.
bool KYX_InputManager::ClickOn(Card* pressed, Card* under, Vector2 start, float startTime) const {
    if (!pressed || pressed != under) return false;
    Vector2 travel = PointerWorldPosition() - start;
    return travel.Length() < mouseTravelHandicap && Now() - startTime < mouseTimeHandicap &&
           !IsPointerOverUI();
}

void KYX_InputManager::PrimaryPress() {
    // A press over the interface belongs to it; the previous press's values stay.
    if (IsPointerOverUI()) return;
    startingMousePos = PointerWorldPosition();
    startingMouseTime = Now();
    startingMouseCard = usingTouch_ ? CardUnderFinger() : cardUnderMouse;
}

bool KYX_InputManager::PrimaryRelease(Card* under) {
    if (cardBeingDragged) {
        // A release always drops the dragged card, wherever the pointer is.
        cardBeingDragged->OnReleaseDrag();
    } else if (ClickOn(startingMouseCard, under, startingMousePos, startingMouseTime)) {
        startingMouseCard->OnClick();
        // Update then leaves the rest of the frame alone: the secondary button, and a press that
        // followed this release.
        return false;
    }
    return true;
}

// Needs no interface check of its own, as Update returns before this when the pointer is over the
// interface.
void KYX_InputManager::SecondaryPress() {
    secondaryStartingMousePos = PointerWorldPosition();
    secondaryStartingMouseTime = Now();
    secondaryStartingMouseCard = cardUnderMouse;
}

void KYX_InputManager::SecondaryRelease() {
    if (ClickOn(secondaryStartingMouseCard, cardUnderMouse, secondaryStartingMousePos,
                secondaryStartingMouseTime))
        secondaryStartingMouseCard->OnSecondaryClick();
}

void KYX_InputManager::Update() {
    Buttons b = ReadButtons();
    // Must follow ReadButtons, which updates usingTouch_ and the finger's last point.
    Card* under = usingTouch_ ? CardUnderFinger() : cardUnderMouse;
    // This release belongs to an earlier press, so it is judged before PrimaryPress overwrites the
    // starting values.
    if (b.primaryUpFirst) {
        if (!PrimaryRelease(under)) return;
        PrimaryPress();
    } else {
        if (b.primaryDown) PrimaryPress();
        if (b.primaryUp && !PrimaryRelease(under)) return;
    }
    if (b.secondaryDown && IsPointerOverUI()) return;
    if (b.secondaryUpFirst) {
        SecondaryRelease();
        SecondaryPress();
    } else {
        if (b.secondaryDown) SecondaryPress();
        if (b.secondaryUp) SecondaryRelease();
    }
}
