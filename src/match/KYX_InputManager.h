#pragma once
// Pointer input on the match board. Keeps which card is under the pointer and which is dragged,
// and turns primary and secondary presses into the cards' click, secondary click and drop. A
// drag itself starts from the card while the button is held (Card). Mouse buttons and the first
// touch both count as the primary pointer.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Card;

class KYX_InputManager : public kyx::Singleton<KYX_InputManager> {
  public:
    Card* cardUnderMouse = nullptr;
    Card* cardBeingDragged = nullptr;
    kyx::Vector2 startingMousePos;
    float startingMouseTime = 0;
    kyx::Vector2 secondaryStartingMousePos;
    float secondaryStartingMouseTime = 0;
    Card* startingMouseCard = nullptr;
    Card* secondaryStartingMouseCard = nullptr;
    float mouseTravelHandicap = 1.5f;  // world units
    float mouseTimeHandicap = 0.35f;   // seconds

    // The pointer's world position (x, y) through the main camera.
    kyx::Vector2 PointerWorldPosition() const;
    // A UI element is under the pointer; false without an event system.
    bool IsPointerOverUI() const;
    bool PrimaryHeld() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A card that goes away must not stay referenced.
    void Forget(const Card* card);

  private:
    struct Buttons {
        bool primaryDown = false, primaryUp = false;
        bool secondaryDown = false, secondaryUp = false;
        // Both in one frame with the button held at its end: the release came first.
        bool primaryUpFirst = false, secondaryUpFirst = false;
    };
    Buttons ReadButtons();
    bool ClickOn(Card* pressed, Card* under, kyx::Vector2 start, float startTime) const;
    void PrimaryPress();
    // False when the frame's input handling ends here (a click was made).
    bool PrimaryRelease(Card* under);
    void SecondaryPress();
    void SecondaryRelease();
    // The card whose collider lies under the finger's last point: a finger may have come and gone
    // within the frame, so the pointer's enter and exit do not tell.
    Card* CardUnderFinger() const;
    bool touchHeld_ = false;
    bool usingTouch_ = false;  // the last press came from a finger
    kyx::Vector2 lastTouchScreen_;
};
