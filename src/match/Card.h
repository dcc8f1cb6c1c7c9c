#pragma once
// What the board sets on a card object: its target position and display state. The card
// animates itself from these once per rendered frame; game logic never moves an object directly.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "src/match/MatchTypes.h"

class CommunityCard;
struct BoardZoomView;

enum class DisplaySize : int {
    normal = 0,
    big = 1,
    drag = 2,
    iaDrag = 3,
    show = 4,
    showTop = 5,
    showBot = 6,
    bigRight = 7,
    upAnim = 8,
    downAnim = 9,
    smallSlow = 10,
    smallCommRow = 11,
    smallFactRow = 12,
    highlight = 13,
    droppedInRow = 14,
    showFactionDraw = 15,
};
const char* DisplaySizeName(DisplaySize size);

enum class DisplayRotation : int { turned = 0, straight = 1, hand = 2 };
enum class DisplayFace : int { back = 0, front = 1, halfBack = 2, halfFront = 3 };
enum class CardParticleState : int { none = 0, white = 1, blue = 2, red = 3, yellow = 4 };

// a := a + (b - a) * min(1, rate * dt); angles take the shorter way round.
float EaseTowards(float a, float b, float rate, float dt);
kyx::Vector3 EaseTowards(kyx::Vector3 a, kyx::Vector3 b, float rate, float dt);
float EaseAngleTowards(float degrees, float targetDegrees, float rate, float dt);
// The y component of the rotation quaternion of Euler angles (degrees; z, then x, then y).
float QuaternionY(kyx::Vector3 eulerDegrees);

class Card : public kyx::Component, public kyx::IPointerEnterHandler, public kyx::IPointerExitHandler {
  public:
    static constexpr float dragSize = 1.25f;
    static constexpr float bigCardScale = 2.35f;
    // The x boundaries of the seven rows, fixed on every card, for drops the pointer decides.
    static constexpr std::array<float, 8> customXDivision{-50, -41, -26, -10, 10, 26, 41, 50};
    // World size of a card face at scale 1 (also its pointer area).
    static constexpr kyx::Vector2 kFaceSize{8.f, 9.f};
    // The glide of rule D5: constant speed in world units per second.
    static constexpr float kGlideSpeed = 6.5f * 50.f;

    std::string cardID;
    bool possibleSelect = false;
    DisplaySize prevDisplaySize = DisplaySize::normal;
    kyx::GameObject* cardHologram = nullptr;
    kyx::SequenceHandle teleportRoutine;
    bool teleportStarted = false;  // the handle is never cleared: one teleport per card
    DisplaySize displaySize = DisplaySize::normal;
    DisplayRotation displayRotation = DisplayRotation::turned;
    DisplayFace displayFace = DisplayFace::back;
    bool isInDeck = false;
    bool isInDeckOld = false;
    kyx::Vector3 position;  // target the object goes to
    float speed = 1;        // factor of the lifted-card easing; nothing sets it back
    std::vector<kyx::GameObject*> visibilityGameObjs;
    bool isInRow = false;
    CardParticleState cardParticleState = CardParticleState::none;
    bool facePartOn = false;

    // Stands at once where it would glide to: the target and the object both at place.
    void PlaceAt(kyx::Vector3 place);
    DisplaySize DisplSize() const { return displaySize; }
    void SetDisplSize(DisplaySize size) { displaySize = size; }
    // A lesson's show action is being resolved: every state but normal shows big.
    static bool BigSizeOverride();
    bool IsBeingDragged() const;
    void MakeVisible(bool visibility);
    kyx::Transform& myTransform() const { return transform(); }

    virtual bool ShouldBeVisible() const { return true; }
    // Every frame while the pointer rests over the card.
    virtual void PointerHover();
    virtual void OnDrag() {}
    virtual void OnReleaseDrag() {}
    virtual void OnClick() {}
    virtual void OnSecondaryClick() {}
    virtual void TryStartDrag() {}
    // The per-frame display update, with the duration of the last rendered frame.
    virtual void FrameUpdate(float dt);
    virtual kyx::Sequence Teleport(kyx::Vector3 to, kyx::Vector3 size);
    virtual void CustomUpdateAsync() {}

    void Update() override;
    void OnPointerEnter(kyx::PointerEventData&) override;
    void OnPointerExit(kyx::PointerEventData&) override;
    void OnDestroy() override;

  protected:
    // What every zoom into a card asks first: the card is not being dragged, a match and its board
    // run, the first round is past its turn-order pick (or at it), and the card is not enlarged yet.
    bool MayZoomNow() const;
    // Hooks of the community card: the particle highlight reset and hiding its action button.
    virtual void ParticleReset() {}
    virtual void HideGenericButton() {}
    // smallSlow has settled at its scale.
    virtual void OnSmallSlowSettled() {}

  private:
    // What the transform step reads, bit for bit: the display state, the target, the board's zoom
    // and show places, the card's own transform and its parents' (at most kRestParents).
    static constexpr size_t kRestParents = 4;
    static constexpr size_t kRestKeyWords = 15 + 7 * kRestParents;
    struct RestKey {
        std::array<uint32_t, kRestKeyWords> words;
        std::array<const kyx::Transform*, kRestParents> parents;
        uint8_t size = 0;  // words used
        bool operator==(const RestKey& o) const {
            return size == o.size && parents == o.parents &&
                   std::equal(words.begin(), words.begin() + size, o.words.begin());
        }
    };
    // Where an easing size state takes the card; none for the states that rest, drag or animate.
    struct SizeGoal {
        kyx::Vector3 at;
        float rate, scale, scaleRate;
        bool flatten = false;
    };
    std::optional<SizeGoal> GoalOfSize(float zoomScale, const BoardZoomView& zoom) const;
    // The hook the transform step calls on a card that stays where it is.
    enum class RestHook : unsigned char { none, hideButton, particleReset };
    // A step that left the card exactly where it was, with what it read: while that holds (and a
    // frame is no longer), the step would leave it there again, so it is not run.
    struct Rest {
        bool valid = false;
        RestKey key;
        float dt = 0;
        RestHook hook = RestHook::none;
    };

    bool MakeRestKey(RestKey& key, bool dragged, const BoardZoomView& zoom) const;
    void EaseAngles(float dt, bool dragged);
    void TransformStep(float dt, bool dragged, const BoardZoomView& zoom);
    // Sets an eased world position; notes when it is not where the card already was.
    void EaseTo(kyx::Vector3 here, kyx::Vector3 eased);
    void UpdatePressToDrag();
    void SizeState(float dt, float zoomScale, const BoardZoomView& zoom);
    void RestStates(float dt);

    Rest rest_;
    bool moved_ = false;  // this step eased the position off where the card was
    RestHook stepHook_ = RestHook::none;
};

// "what ID at X,Y; ..." in the log during the local turn: where the cards a step offers lie, so a
// test in the real window can reach them with the mouse.
void LogCardsOnOffer(const char* what, const std::vector<const Card*>& cards);

// A community card with the row it is to go to (clamped to 0..7).
struct CardAndPosition {
    CommunityCard* card = nullptr;
    int position = 0;
    CardAndPosition(CommunityCard* c, int row) : card(c), position(row < 0 ? 0 : (row > 7 ? 7 : row)) {}
};
