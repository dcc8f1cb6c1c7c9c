/*
 * Moves a card toward the place, size and angles its display state asks for, and handles hovering
 * and the press that turns into a drag. On each frame Update deals with the pointer, then
 * FrameUpdate corrects the state, eases the angles and runs TransformStep, which hands on to
 * SizeState and, for states without a goal of their own, to RestStates. A step that changed
 * nothing is remembered under a RestKey, and later frames with an equal key skip it. Any new input
 * to the step must therefore enter that key or make MakeRestKey return false.
 */
#include "src/match/Card.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/GameManager.h"
#include "src/match/KYX_InputManager.h"
#include "src/match/MatchHub.h"

using kyx::Vector3;

const char* DisplaySizeName(DisplaySize size) {
    switch (size) {
        case DisplaySize::normal:
            return "normal";
        case DisplaySize::big:
            return "big";
        case DisplaySize::drag:
            return "drag";
        case DisplaySize::iaDrag:
            return "iaDrag";
        case DisplaySize::show:
            return "show";
        case DisplaySize::showTop:
            return "showTop";
        case DisplaySize::showBot:
            return "showBot";
        case DisplaySize::bigRight:
            return "bigRight";
        case DisplaySize::upAnim:
            return "upAnim";
        case DisplaySize::downAnim:
            return "downAnim";
        case DisplaySize::smallSlow:
            return "smallSlow";
        case DisplaySize::smallCommRow:
            return "smallCommRow";
        case DisplaySize::smallFactRow:
            return "smallFactRow";
        case DisplaySize::highlight:
            return "highlight";
        case DisplaySize::droppedInRow:
            return "droppedInRow";
        case DisplaySize::showFactionDraw:
            return "showFactionDraw";
    }
    return "?";
}

// Covers a share of rate * dt of the remaining way, capped at 1 so a long frame lands on b instead
// of passing it: rate 6.5 covers 0.13 of the way in 0.02 s, and all of it in 0.2 s.
float EaseTowards(float a, float b, float rate, float dt) {
    return a + (b - a) * std::min(1.f, rate * dt);
}

Vector3 EaseTowards(Vector3 a, Vector3 b, float rate, float dt) {
    return a + (b - a) * std::min(1.f, rate * dt);
}

// Turns the shorter way round and brings a negative result back by a full turn. From 350 to 10 the
// difference -340 becomes 20, so a share of 0.24 gives 354.8. Adding 0.f in the early return turns
// -0 into +0.
float EaseAngleTowards(float degrees, float target, float rate, float dt) {
    // At its target and in range the angle stays as it is (what the library calls below would
    // answer); a card at rest asks this on every frame.
    if (degrees == target && degrees >= 0 && degrees < 360) return degrees + 0.f;
    // The library calls change nothing for a difference within half a turn and a result within
    // one turn, which is nearly always; a card close to its target asks this on every frame.
    float delta = target - degrees;
    if (!(delta >= -180.f && delta <= 180.f)) delta = std::remainder(delta, 360.f);  // the shorter way
    float result = degrees + delta * std::min(1.f, rate * dt);
    if (!(result > -360.f && result < 360.f)) result = std::fmod(result, 360.f);
    return result < 0 ? result + 360.f : result;
}

// The y part of the quaternion for Euler angles in degrees; kHalfRad converts and halves in one
// factor. A pure y turn of 45 gives sin(22.5°), about 0.38.
float QuaternionY(Vector3 e) {
    constexpr float kHalfRad = 3.14159265358979f / 360.f;
    float cx = std::cos(e.x * kHalfRad), sx = std::sin(e.x * kHalfRad);
    float cy = std::cos(e.y * kHalfRad), sy = std::sin(e.y * kHalfRad);
    float cz = std::cos(e.z * kHalfRad), sz = std::sin(e.z * kHalfRad);
    // q = qy * qx * qz (z applied first, then x, then y)
    return sy * cx * cz - cy * sx * sz;
}

namespace {

constexpr Vector3 kOne{1, 1, 1};

// Compares lengths exactly, without a tolerance, so a card still easing toward full size does not
// count as one until rounding makes the lengths equal.
bool ScaleIsOne(Vector3 scale) {
    return scale.Length() == kOne.Length();
}

Vector3 Uniform(float s) {
    return {s, s, s};
}

// Degrees about the y axis. EaseAngleTowards takes the shorter way, so going from front to
// halfFront turns by -90, not 270.
float FaceAngle(DisplayFace face) {
    switch (face) {
        case DisplayFace::front:
            return 0;
        case DisplayFace::halfBack:
            return 90;
        case DisplayFace::back:
            return 180;
        case DisplayFace::halfFront:
            return 270;
    }
    return 0;
}

EffectMode BoardMode() {
    return CardHooks::Get().CurrentEffectMode();
}

}  // namespace

// Sets the resting place together with the transform; with the transform alone, the next steps
// would ease the card back to its old place.
void Card::PlaceAt(kyx::Vector3 place) {
    position = place;
    transform().SetPosition(place);
}

// While this holds, FrameUpdate turns every state except normal into big.
bool Card::BigSizeOverride() {
    GameManager* gm = GameManager::instance;
    KyXAction* action = gm ? gm->GetCurrentAction() : nullptr;
    return action && action->IsShowAction();
}

bool Card::MayZoomNow() const {
    if (IsBeingDragged()) return false;
    GameManager* gm = GameManager::instance;
    if (!gm || !CardManager::instance) return false;
    // In round 0 zooming waits for a turn order pick at the head of the queue. The empty test must
    // come first, since front() on an empty container is undefined.
    if (gm->round == 0 &&
        (gm->pendingActions.empty() || !gm->pendingActions.front()->IsTurnOrderPickAction()))
        return false;
    // The limit equals the highlight scale, so a highlighted card can still be zoomed.
    return transform().localScale.x <= 1.2f;  // else already enlarged
}

bool Card::IsBeingDragged() const {
    return KYX_InputManager::instance && KYX_InputManager::instance->cardBeingDragged == this;
}

void Card::MakeVisible(bool visibility) {
    for (kyx::GameObject* object : visibilityGameObjs)
        if (object) object->SetActive(visibility);
}

// Called on every frame the card is under the pointer, so the tooltip follows a change of
// visibility or the start of a drag without a new pointer event. A replay shows it regardless of
// both.
void Card::PointerHover() {
    auto& hooks = CardHooks::Get();
    MatchHub* hub = MatchHub::Get();
    bool replay = hub && hub->ReplayingRecord();
    if ((ShouldBeVisible() && !IsBeingDragged()) || replay)
        hooks.ShowTooltip(this);
    else
        hooks.HideTooltip(this);
}

void Card::OnPointerEnter(kyx::PointerEventData&) {
    if (KYX_InputManager::instance) KYX_InputManager::instance->cardUnderMouse = this;
}

void Card::OnPointerExit(kyx::PointerEventData&) {
    // The next card's enter event may come before this card's exit; without the comparison, the
    // exit would wipe out the newer card.
    if (KYX_InputManager::instance && KYX_InputManager::instance->cardUnderMouse == this)
        KYX_InputManager::instance->cardUnderMouse = nullptr;
    CardHooks::Get().HideTooltip(this);
}

// The input manager keeps pointers to cards, such as cardUnderMouse, that would otherwise outlive
// this one.
void Card::OnDestroy() {
    if (KYX_InputManager::instance) KYX_InputManager::instance->Forget(this);
}

// The press is examined first, so a drag that begins there can already count for the tooltip and
// the movement of the same frame.
void Card::Update() {
    UpdatePressToDrag();
    if (KYX_InputManager::instance && KYX_InputManager::instance->cardUnderMouse == this) PointerHover();
    FrameUpdate(static_cast<float>(kyx::Time::deltaTime()));
}

void Card::UpdatePressToDrag() {
    KYX_InputManager* input = KYX_InputManager::instance;
    if (!input || input->startingMouseCard != this || !input->PrimaryHeld() || input->IsPointerOverUI())
        return;
    float travel = (input->PointerWorldPosition() - input->startingMousePos).Length();
    float held = static_cast<float>(kyx::Time::time()) - input->startingMouseTime;
    // Either limit is enough: a quick pull starts the drag by distance, a press held still starts
    // it by time.
    if (travel >= input->mouseTravelHandicap || held >= input->mouseTimeHandicap) TryStartDrag();
}

// Place and size jump at once; the sequence then lasts until the next frame.
kyx::Sequence Card::Teleport(Vector3 to, Vector3 size) {
    transform().SetPosition(to);
    transform().localScale = size;
    co_await kyx::NextFrame{};
}

void Card::FrameUpdate(float dt) {
    if (isInDeck) return;
    GameManager* gm = GameManager::instance;

    // The computer's moves lift and lower the card through the animation states.
    if (prevDisplaySize != displaySize && gm && gm->waitingForAI) {
        // Compares with the state at the end of the previous frame, so a change made from outside
        // gets its lift or lowering animation in between.
        if (prevDisplaySize == DisplaySize::iaDrag && displaySize == DisplaySize::normal)
            displaySize = DisplaySize::downAnim;
        else if (prevDisplaySize == DisplaySize::normal && displaySize == DisplaySize::iaDrag)
            displaySize = DisplaySize::upAnim;
    }
    // Comes after the change above, so an upAnim chosen there also becomes big during a show
    // action.
    if (displaySize != DisplaySize::normal && BigSizeOverride()) displaySize = DisplaySize::big;

    const bool dragged = IsBeingDragged();
    // The board zoom keeps a big card's size on screen and, at a closer level, its place.
    const BoardZoomView zoom = CardHooks::Get().BoardZoom();
    EaseAngles(dt, dragged);
    RestKey before;
    const bool keyed = MakeRestKey(before, dragged, zoom);
    // The remembered result holds for frames no longer than the one it was measured on: after a 16
    // ms step without effect, a 33 ms frame is stepped again, because its larger share might move
    // the card.
    if (keyed && rest_.valid && dt <= rest_.dt && before == rest_.key) {
        // The full step makes this call on every frame, so skipping the easing must not skip it
        // too.
        if (rest_.hook == RestHook::hideButton)
            HideGenericButton();
        else if (rest_.hook == RestHook::particleReset)
            ParticleReset();
    } else {
        moved_ = false;
        stepHook_ = RestHook::none;
        TransformStep(dt, dragged, zoom);
        RestKey after;
        // moved_ reports a changed world position, and the second key catches the rest, such as a
        // scale, a parent or a display state the step altered.
        rest_.valid = keyed && !moved_ && MakeRestKey(after, dragged, zoom) && after == before;
        if (rest_.valid) {
            rest_.key = before;
            rest_.dt = dt;
            rest_.hook = stepHook_;
        }
    }

    if (IsBeingDragged()) OnDrag();
    CustomUpdateAsync();
    isInDeckOld = isInDeck;
    // Stored last, so changes the step makes itself, such as upAnim to iaDrag, are not taken for
    // outside changes on the next frame.
    prevDisplaySize = displaySize;
}

// A step eases the place and size toward their goals by a share that grows with the frame's
// length. When the eased position came out where the card was and the step changed nothing, each
// eased value was a step too small to show: a shorter frame's step is smaller still, and the card
// stays where it is. The animations of the computer's moves, a drag and the board effects that
// move cards their own way are always stepped.
bool Card::MakeRestKey(RestKey& key, bool dragged, const BoardZoomView& zoom) const {
    switch (displaySize) {
        case DisplaySize::drag:
        case DisplaySize::iaDrag:
        case DisplaySize::upAnim:
        case DisplaySize::downAnim:
        case DisplaySize::droppedInRow:
            return false;
        default:
            break;
    }
    const EffectMode mode = BoardMode();
    // The phantom effect's step also depends on teleportStarted, which is not part of the key.
    if (dragged || mode == EffectMode::PhantomEffect || mode == EffectMode::VSorrowEffect) return false;
    // Writes 15 words for the card and 7 for each parent, so the array must have room for 15 + 7 *
    // kRestParents. Floats go in as their bits, which makes the comparison exact.
    uint32_t* at = key.words.data();
    auto put = [&](auto value) { *at++ = static_cast<uint32_t>(value); };
    auto putFloat = [&](float value) { *at++ = std::bit_cast<uint32_t>(value); };
    auto putVector = [&](Vector3 v) {
        putFloat(v.x);
        putFloat(v.y);
        putFloat(v.z);
    };
    put(static_cast<int>(displaySize));
    put(static_cast<int>(displayFace));
    put(static_cast<int>(displayRotation));
    put(static_cast<int>(mode));
    // Where the step eases to: the target, or the place and size of the state.
    const std::optional<SizeGoal> goal = GoalOfSize(bigCardScale * zoom.scale, zoom);
    putVector(goal ? goal->at : position);
    putFloat(goal ? goal->scale : 1.f);
    const kyx::Transform& t = transform();
    putVector(t.localPosition);
    putVector(t.localScale);
    putFloat(t.localEulerAngles.x);  // the show states lay it flat
    size_t depth = 0;
    for (const kyx::Transform* p = t.parent(); p; p = p->parent()) {
        // A deeper chain does not fit the key; such a card is simply stepped on every frame.
        if (depth == kRestParents) return false;
        key.parents[depth++] = p;
        putVector(p->localPosition);
        putVector(p->localScale);
        putFloat(p->localEulerAngles.z);
    }
    // The cast to one byte limits the word count to 255, enough for 34 parents (15 + 7 * 34 =
    // 253).
    key.size = static_cast<uint8_t>(at - key.words.data());
    // Clears the unused slots so that no leftover pointer makes two equal chains differ.
    std::fill(key.parents.begin() + static_cast<long>(depth), key.parents.end(), nullptr);
    return true;
}

// Compares bits, so the smallest visible change of a float counts as movement. Near the goal the
// added step rounds away, the bits stay equal and the card can come to rest.
void Card::EaseTo(Vector3 here, Vector3 eased) {
    if (std::bit_cast<std::array<uint32_t, 3>>(here) != std::bit_cast<std::array<uint32_t, 3>>(eased))
        moved_ = true;
    transform().SetPosition(eased);
}

// The face and the turn ease on every frame: a card's own angles change nothing of its place, and
// they close in on their targets ever more slowly, long after the card stands still.
void Card::EaseAngles(float dt, bool dragged) {
    kyx::Transform& t = transform();
    Vector3 angles = t.localEulerAngles;
    // A dragged card keeps its angles. For a rotation other than straight or turned, z is left
    // alone.
    if (!dragged) {
        angles.y = EaseAngleTowards(angles.y, FaceAngle(displayFace), 4.8f, dt);
        if (displayRotation == DisplayRotation::straight)
            angles.z = EaseAngleTowards(angles.z, 0, 4.8f, dt);
        else if (displayRotation == DisplayRotation::turned)
            angles.z = EaseAngleTowards(angles.z, 90, 4.8f, dt);
    }
    t.localEulerAngles = angles;
}

// The stages run in sequence within one frame: an upAnim that becomes iaDrag in the switch is
// handled by the block below it, and SizeState follows in every case.
void Card::TransformStep(float dt, bool dragged, const BoardZoomView& zoom) {
    kyx::Transform& t = transform();
    Vector3 here = t.position();
    switch (displaySize) {
        case DisplaySize::downAnim: {
            // The depth depends on the height on the board: y = 25 gives z = -7, y = -25 gives z =
            // -9.
            Vector3 goal{position.x, position.y, here.y / 25.f - 8.f};
            t.SetPosition(EaseTowards(here, goal, 3.5f, dt));
            t.localScale = EaseTowards(t.localScale, kOne, 3.5f, dt);
            HideGenericButton();
            if (std::abs(goal.Length() - t.position().Length()) < 0.5f) displaySize = DisplaySize::normal;
            break;
        }
        case DisplaySize::upAnim: {
            // EaseAngles has just pulled y back toward the face, so the turn settles below 45. For
            // an unturned front card on short frames that is about 45 * 10 / 14.8 = 30 degrees,
            // barely past the 29 or so at which the test below passes; a lower rate here could
            // leave the card stuck in upAnim.
            t.localEulerAngles.y = EaseTowards(t.localEulerAngles.y, 45.f, 10.f, dt);
            if (QuaternionY(t.localEulerAngles) > 0.25f) displaySize = DisplaySize::iaDrag;
            t.localScale = EaseTowards(t.localScale, kOne, 4.f, dt);
            t.SetPosition(EaseTowards(here, {position.x, position.y, -8.f}, 6.5f, dt));
            HideGenericButton();
            break;
        }
        default:
            break;
    }
    if (displaySize == DisplaySize::iaDrag) {
        // Read again because the upAnim case may have moved the card since the first reading.
        here = t.position();
        Vector3 goal{position.x, position.y, here.y / 25.f - 8.f};
        if (BoardMode() == EffectMode::VSorrowEffect) {
            t.localScale = kOne;
            t.SetPosition(goal);
        } else {
            t.localScale = EaseTowards(t.localScale, kOne, 4.f, dt);
            t.SetPosition(EaseTowards(here, goal, 6.5f, dt));
        }
        HideGenericButton();
    }
    SizeState(dt, bigCardScale * zoom.scale, zoom);
}

// Pairs each state with a place, a scale and a rate for both. Places come from the zoom view when
// zoomed, else from the board, else from fixed values. An empty result sends the card to
// RestStates; MakeRestKey uses the same function, so key and step agree on the goal.
std::optional<Card::SizeGoal> Card::GoalOfSize(float S, const BoardZoomView& zoom) const {
    const CardManager* board = CardManager::instance;
    auto front = [&] { return zoom.zoomed ? zoom.front : board ? board->frontPosition : Vector3{0, 0, -10}; };
    auto show = [&] { return zoom.zoomed ? zoom.show : board ? board->showPosition : Vector3{0, 0, -12}; };
    auto showRight = [&] {
        return zoom.zoomed ? zoom.showRight : board ? board->showRightPosition : Vector3{20, 0, -12};
    };
    switch (displaySize) {
        case DisplaySize::big:
            return SizeGoal{front(), 6.5f, S, 6.5f};
        case DisplaySize::show:
            return SizeGoal{show(), 6.5f, S, 6.5f};
        case DisplaySize::showTop:
            return SizeGoal{show() + Vector3{0, -0.3f, 0}, 6.5f, S, 6.5f, true};
        case DisplaySize::showBot:
            return SizeGoal{show() + Vector3{0, -8.3f, -0.1f}, 6.5f, S, 6.5f, true};
        case DisplaySize::bigRight:
            return SizeGoal{showRight(), 6.5f, S, 6.5f};
        case DisplaySize::smallSlow:
            return SizeGoal{position, 7.5f, 1.f, 7.5f};
        case DisplaySize::smallCommRow:
            return SizeGoal{position, 6.5f, 0.85f, 6.5f};
        case DisplaySize::smallFactRow:
            return SizeGoal{position, 6.5f, 0.8f, 6.5f};
        case DisplaySize::highlight:
            return SizeGoal{position, 6.5f, 1.2f, 3.f};
        case DisplaySize::showFactionDraw:
            return SizeGoal{zoom.zoomed ? show() : show() + Vector3{0, -5, 0}, 6.5f, 0.8f * S, 6.5f};
        default:
            return std::nullopt;
    }
}

void Card::SizeState(float dt, float S, const BoardZoomView& zoom) {
    kyx::Transform& t = transform();
    // This state lasts for a single step; the lowering itself starts on the next frame.
    if (displaySize == DisplaySize::droppedInRow) {
        displaySize = DisplaySize::downAnim;
        return;
    }
    const std::optional<SizeGoal> goal = GoalOfSize(S, zoom);
    if (!goal) {
        RestStates(dt);
        return;
    }
    const Vector3 here = t.position();
    EaseTo(here, EaseTowards(here, goal->at, goal->rate, dt));
    t.localScale = EaseTowards(t.localScale, Uniform(goal->scale), goal->scaleRate, dt);
    ParticleReset();
    stepHook_ = RestHook::particleReset;
    // Only x is tested, but all three angles are cleared. That is why x is part of the rest key.
    if (goal->flatten && t.localEulerAngles.x != 0) t.localEulerAngles = {0, 0, 0};
    // Counts as settled within one percent of full size, and also when the card started smaller
    // than that. It repeats on each step until the card rests.
    if (displaySize == DisplaySize::smallSlow && t.localScale.x < 1.01f) OnSmallSlowSettled();
}

void Card::RestStates(float dt) {
    kyx::Transform& t = transform();
    Vector3 here = t.position();
    // D1: held under the pointer.
    if (IsBeingDragged()) {
        displaySize = DisplaySize::drag;
        if (BoardMode() == EffectMode::VSorrowEffect) {
            if (cardHologram) cardHologram->SetActive(true);
        } else {
            t.localScale = Uniform(dragSize);
            t.SetPosition({here.x, here.y, -10.f});
        }
        return;
    }
    // D2: at rest scale.
    if (ScaleIsOne(t.localScale)) {
        // TransformStep has already moved a lifted card this frame; easing on from here would pull
        // it back down to its resting place.
        if (displaySize == DisplaySize::iaDrag) return;
        EaseTo(here, EaseTowards(here, position, 6.5f, dt));
        t.localScale = EaseTowards(t.localScale, kOne, 6.5f, dt);
        HideGenericButton();
        stepHook_ = RestHook::hideButton;
        return;
    }
    // D3: lifted.
    if (displaySize == DisplaySize::iaDrag) {
        t.SetPosition(EaseTowards(here, {position.x, position.y, -10.f}, 6.5f * speed, dt));
        return;
    }
    // D4 and D5: a glide at constant speed, scale easing with the same factor.
    auto glide = [&] {
        // Dividing the speed by the distance cancels the distance in the eased step, leaving
        // kGlideSpeed * dt per frame. At distance 0 the factor becomes 1 / dt, a full share, so
        // the scale jumps to one; the lower bound on dt avoids dividing by zero.
        float d = (position - here).Length();
        float k = d > 0 ? kGlideSpeed / d : 1.f / std::max(dt, 1e-6f);
        EaseTo(here, EaseTowards(here, position, k, dt));
        t.localScale = EaseTowards(t.localScale, kOne, k, dt);
    };
    // Cards bound for the first or last x range jump there through Teleport, while the others
    // glide. Once teleportStarted is set, the card is not moved here, so the routine starts once.
    if (BoardMode() == EffectMode::PhantomEffect) {
        if (teleportStarted) return;
        const auto& d = customXDivision;
        bool outermost =
            (position.x >= d[0] && position.x <= d[1]) || (position.x >= d[6] && position.x <= d[7]);
        if (outermost) {
            teleportStarted = true;
            teleportRoutine = StartSequence(Teleport(position, kOne));
            return;
        }
    }
    glide();
}

// Writes one line during turn 1, in the form "what a at 1.0,2.0; b at 3.0,2.0".
void LogCardsOnOffer(const char* what, const std::vector<const Card*>& cards) {
    if (cards.empty() || !GameManager::instance || GameManager::instance->turn != 1) return;
    std::string line = what;
    for (size_t i = 0; i < cards.size(); ++i) {
        // snprintf cuts an entry at 95 characters, so a long id shortens the text instead of
        // overrunning the buffer.
        char text[96];
        std::snprintf(text, sizeof text, "%s%s at %.1f,%.1f", i ? "; " : " ", cards[i]->cardID.c_str(),
                      cards[i]->position.x, cards[i]->position.y);
        line += text;
    }
    kyx::Debug::Log(line);
}
