/*
 * Drives sprite frames, spin, draw order and a card's visibility from fixed ticks or frames. The
 * animator is steered by its state name: callers change the name, and the fixed tick looks it up,
 * shows the current frame and then counts toward the next. stateIndex, currentFrame and
 * tickCounter carry the playback from tick to tick. The other components work from time or depth
 * each frame, with what Start picked or found.
 */
#include "src/presentation/kit/Animators.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

// ---- GenericAnimator

float GenericAnimator::TicksPerFrame(float speed) {
    // With a fixed step of 0.02 s, speed 10 gives 1 / (0.02 * 10) = 5. Speed 0 gives 0, which
    // makes FixedUpdate step on each tick.
    return speed != 0 ? static_cast<float>(1.0 / (kyx::Time::fixedDeltaTime() * speed)) : 0;
}

void GenericAnimator::Start() {
    if (usingCanvasImage) {
        if (!image) image = gameObject().GetComponent<kyx::Image>();
    } else if (!spriteRen) {
        spriteRen = gameObject().GetComponent<kyx::SpriteRenderer>();
    }
    for (GenericAnimation& animation : animationsList)
        animation.ticksPerFrame = TicksPerFrame(animation.speed);
}

// stateIndex still points at the previous animation here; the next FixedUpdate finds the new one.
// Restarting at once also lets the same name replay from frame 0.
void GenericAnimator::ChangeAnimation(const std::string& newState) {
    state = newState;
    RestartAnimation();
}

void GenericAnimator::RestartAnimation() {
    currentFrame = 0;
    tickCounter = 0;
    if (stateIndex >= 0 && stateIndex < static_cast<int>(animationsList.size())) {
        GenericAnimation& playing = animationsList[static_cast<size_t>(stateIndex)];
        // Drops a rate set by ChangeAnimationSpeed, which leaves the speed field untouched.
        playing.ticksPerFrame = TicksPerFrame(playing.speed);
    }
}

void GenericAnimator::ChangeAnimationSpeed(float newSpeed) {
    if (stateIndex >= 0 && stateIndex < static_cast<int>(animationsList.size()))
        animationsList[static_cast<size_t>(stateIndex)].ticksPerFrame = TicksPerFrame(newSpeed);
}

void GenericAnimator::Show(const std::shared_ptr<kyx::Sprite>& sprite) {
    if (usingCanvasImage) {
        if (image) image->sprite = sprite;
    } else if (spriteRen) {
        spriteRen->sprite = sprite;
    }
}

void GenericAnimator::FixedUpdate() {
    if (animationsList.empty()) return;
    if (state != prevTickState) RestartAnimation();
    bool found = false;
    for (size_t i = 0; i < animationsList.size(); ++i)
        if (animationsList[i].name == state) {
            // No break, so the last of several equal names wins. With no match the old index stays
            // and nothing is shown.
            stateIndex = static_cast<int>(i);
            found = true;
        }
    if (stateIndex < 0 || stateIndex >= static_cast<int>(animationsList.size())) stateIndex = 0;
    GenericAnimation& playing = animationsList[static_cast<size_t>(stateIndex)];
    const int frames = static_cast<int>(playing.spritesAnim.size());
    if (found && currentFrame < frames) Show(playing.spritesAnim[static_cast<size_t>(currentFrame)]);
    // At ticksPerFrame 5 the counter climbs from 0 to 5 in five ticks and the sixth steps the
    // frame.
    if (playing.ticksPerFrame > static_cast<float>(tickCounter)) {
        ++tickCounter;
    } else if (frames > 0) {
        tickCounter = 0;
        if (currentFrame < frames - 1)
            ++currentFrame;
        else if (playing.loop)
            currentFrame = 0;
        // Raised on stepping onto the last frame, before the next tick shows it. An animation that
        // does not loop raises it again at each later step.
        if (currentFrame == frames - 1 && playing.endAnimationEvent) playing.endAnimationEvent();
    }
    prevTickState = state;
}

// ---- GenericRotator

void GenericRotator::Start() {
    speed = randomSpeed ? random.Range(minSpeed, maxSpeed) : (minSpeed + maxSpeed) / 2;
    switch (typeOfRotator) {
        case RotatorType::clockwise:
            speed = -speed;
            break;
        case RotatorType::counterclockwise:
            break;
        case RotatorType::random:
            if (random.Value() < 0.5f) speed = -speed;
            break;
    }
    transform().localEulerAngles.z = random.Range(0.f, 360.f);
}

void GenericRotator::Update() {
    const float dt = static_cast<float>(kyx::Time::deltaTime());
    transform().localEulerAngles.z += speed * dt;
    timeSoFar += dt;
}

// ---- ChangeOrderInLayer

void ChangeOrderInLayer::AssignAccountableTransform() {
    if (!accountableTransform) accountableTransform = &gameObject();
}

void ChangeOrderInLayer::Start() {
    AssignAccountableTransform();
    if (renderers.empty())
        if (auto* own = gameObject().GetComponent<kyx::Renderer>()) renderers.push_back(own);
}

void ChangeOrderInLayer::Update() {
    AssignAccountableTransform();
    // Depth inside the accountable object adds to that object's own: local z -0.25 gives 25 and
    // the accountable object at z 2.5 gives -125, so the order is -100. An object accountable for
    // itself adds 0, so its depth is not counted twice.
    localNumber =
        accountableTransform == &gameObject() ? 0 : -static_cast<int>(transform().localPosition.z * 100);
    parentNumber = -static_cast<int>(accountableTransform->transform().position().z *
                                     static_cast<float>(isometricRangePerZUnit));
    for (kyx::Renderer* renderer : renderers)
        if (renderer) renderer->sortingOrder = localNumber + parentNumber;
}

// ---- CardOptimizer

void CardOptimizer::Start() {
    // Read once, so a later change of parent is not followed.
    parentTransform = gameObject().parent();
}

void CardOptimizer::Update() {
    if (!cardAppearance || !parentTransform) return;
    bool shown = transform().position().z <= parentTransform->transform().position().z;
    if (shown != cardAppearance->activeSelf()) cardAppearance->SetActive(shown);
}
