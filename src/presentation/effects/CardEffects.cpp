/*
 * Drives the visual parts that live on cards and effect objects, each polling its own state from
 * frame to frame. The glow and the status frames read their card, so nobody has to notify them of
 * a change; the dissolve and the growing smoke advance by elapsed time. The screen copy runs once
 * as a sequence begun in Start, and the smoke container acts only after StopParticlesAndDelete has
 * been called. Particle systems, cards and materials are held as raw pointers, so their owners
 * must keep them alive while these components run.
 */
#include "src/presentation/effects/CardEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/services/audio/KyXSoundManager.h"

using namespace kyx;

// Gathers the effects only when there is no related card or it is a faction card; for another kind
// of card the list keeps what was put into it beforehand. Both state fields are set alike and the
// glow is applied directly, so the first Update sees no change unless the card's state has moved
// since.
void CardParticleGeneric::Start() {
    if (!relatedCard || dynamic_cast<FactionCard*>(relatedCard)) {
        // The faction glow: the effects of the first three children and its own.
        particles.clear();
        const auto& children = gameObject().children();
        for (size_t i = 0; i < 3 && i < children.size(); ++i)
            if (auto* p = children[i]->GetComponent<ParticleSystem>()) particles.push_back(p);
        if (auto* own = gameObject().GetComponent<ParticleSystem>()) particles.push_back(own);
    }
    if (relatedCard) cardParticleState = lastCardParticleState = relatedCard->cardParticleState;
    UpdateParticle();
}

void CardParticleGeneric::StopAllParticles() {
    for (ParticleSystem* p : particles) {
        p->Stop();
        p->Clear();
        p->gameObject().SetActive(false);
    }
}

void CardParticleGeneric::PlayAllParticles() {
    for (ParticleSystem* p : particles) {
        p->gameObject().SetActive(true);
        p->Play();
    }
}

// Applies the current state from scratch: every effect is stopped and emptied first, so no
// particles of the former glow remain beside the new ones. White and yellow then set a colour and
// play; the other states return early and leave the effects stopped.
void CardParticleGeneric::UpdateParticle() {
    // The glow sits on the card; hiding the card's own object would hide the card.
    for (ParticleSystem* p : particles) {
        p->Stop();
        p->Clear();
        if (&p->gameObject() != &gameObject()) p->gameObject().SetActive(false);
    }
    Color colour;
    switch (cardParticleState) {
        case CardParticleState::white:
            colour = {1, 1, 1, 0.22f};
            break;
        case CardParticleState::yellow:
            colour = {1, 1, 0.25f, 0.22f};
            break;
        case CardParticleState::none:
            for (ParticleSystem* p : particles) p->startColor = {1, 1, 1, 0};
            return;
        default:  // blue and red show no glow
            return;
    }
    for (ParticleSystem* p : particles) p->startColor = colour;
    PlayAllParticles();
}

// A change is found by comparing with the state of the previous frame, so the last line must stay
// last. Without a related card the public state field is used as it was set from outside.
void CardParticleGeneric::Update() {
    if (relatedCard) cardParticleState = relatedCard->cardParticleState;
    if (cardParticleState != lastCardParticleState) {
        checkEnable = true;
        UpdateParticle();
    }
    // The flag lets this check run once per change to none, and once at the start, rather than on
    // every frame spent without a glow.
    if (cardParticleState == CardParticleState::none && checkEnable) {
        checkEnable = false;
        if (!particles.empty() && particles.front()->isEmitting()) StopAllParticles();
    }
    lastCardParticleState = cardParticleState;
}

void StatusAnimation::Awake() {
    // The search begins at the parent and ends at the nearest ancestor with a community card. A
    // card assigned beforehand skips it.
    for (GameObject* o = gameObject().parent(); o && !communityCard; o = o->parent())
        communityCard = o->GetComponent<CommunityCard>();
    rend = gameObject().GetComponent<SpriteRenderer>();
    // No sprite matches the starting frame of -1, so nothing shows before the status first comes
    // on.
    if (rend) rend->sprite = nullptr;
    if (!gameObject().children().empty()) particles = gameObject().children().front().get();
    changeFrameTimer = initialTimer;
}

// Without a card the status counts as off, so the frames run back to hidden and no sound plays.
bool StatusAnimation::StatusOn() const {
    if (!communityCard) return false;
    const auto& status = communityCard->statusManager;
    return animationType == StatusAnimationTypes::Freeze ? status.frozen : status.allyProtected;
}

void StatusAnimation::ShowFrame() {
    if (!rend) return;
    if (currentFrame < 0) {
        rend->sprite = nullptr;
        return;
    }
    // A frame past the end of the list leaves the sprite as it was.
    if (static_cast<size_t>(currentFrame) < animationFrames.size())
        rend->sprite = animationFrames[static_cast<size_t>(currentFrame)];
}

// Moves currentFrame one step at a time between -1 (hidden) and the last frame, up while the
// status is on and down while it is off. With initialTimer 4 the timer counts 4, 3, 2, 1, 0 over
// four ticks and the fifth changes the frame. Both directions share the timer, so a status that
// flips midway goes on from the shown frame and the remaining count.
void StatusAnimation::FixedUpdate() {
    const int last = static_cast<int>(animationFrames.size()) - 1;
    if (StatusOn()) {
        // The extra particles are hidden while the card is displayed big, though the frames go on.
        if (particles) particles->SetActive(communityCard->DisplSize() != DisplaySize::big);
        if (playSound) {
            KyXSoundManager* sound = KyXSoundManager::instance;
            if (animationType == StatusAnimationTypes::AllyProtection && !playedAlliesSound) {
                // The flag is set even when there is no sound manager, so the sound is not tried
                // again on later ticks. Nothing in this method resets it.
                playedAlliesSound = true;
                if (sound) sound->PlayCardAlliesSound();
            } else if (animationType == StatusAnimationTypes::Freeze && !playedFreezeSound) {
                playedFreezeSound = true;
                if (sound) sound->PlayCardFreezeSound();
            }
        }
        // With an empty frame list last is -1, so the counter never leaves the hidden position.
        if (currentFrame < last) {
            if (changeFrameTimer > 0) {
                --changeFrameTimer;
            } else {
                changeFrameTimer = initialTimer;
                ++currentFrame;
            }
        }
    } else {
        if (particles) particles->SetActive(false);
        if (currentFrame >= 0) {
            if (changeFrameTimer > 0) {
                --changeFrameTimer;
            } else {
                changeFrameTimer = initialTimer;
                --currentFrame;
            }
        }
    }
    ShowFrame();
}

// Looks the material up once and keeps a plain pointer to it; the sprite renderer shares
// ownership, so replacing its material later would not update this pointer. Resetting t on each
// enabling is what lets the same object dissolve again.
void CommunityCardDissolve::OnEnable() {
    if (!material)
        if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) {
            if (!sprite->material) sprite->material = Material::Create("dissolve");
            material = sprite->material.get();
        }
    t = 0;
    if (material) material->SetFloat("_Threshold", 0);
}

void CommunityCardDissolve::Update() {
    if (t >= 1) return;
    // The clamp makes the end exactly 1, which the equality test below relies on: 0.99 plus a step
    // of 0.02 gives 1, not 1.01.
    t = std::min(1.f, t + static_cast<float>(Time::deltaTime()));
    if (material) material->SetFloat("_Threshold", t);
    if (t == 1) gameObject().SetActive(false);
}

void CardEffect::Start() {
    if (!rectT || !sprite) return;
    // The rectangle as it lies on the screen: a canvas scaled to another window size moves and
    // sizes it in pixels (top-left origin, y down).
    const Canvas* canvas = nullptr;
    for (GameObject* o = &rectT->gameObject(); o && !canvas; o = o->parent())
        canvas = o->GetComponent<Canvas>();
    const Rect r = rectT->CanvasRect();
    // Without a canvas the rectangle is taken as y up from the bottom and flipped: on a screen
    // 1080 high, y 100 with height 200 gives a top of 1080 - 100 - 200 = 780.
    const Rect onScreen =
        canvas ? canvas->ToScreen(r)
               : Rect{r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height};
    width = static_cast<int>(std::nearbyint(onScreen.width));
    height = static_cast<int>(std::nearbyint(onScreen.height));
    // The component and the area are passed as parameters, not captured: a coroutine keeps copies
    // of its parameters, while captures would die with this temporary lambda at the first wait.
    StartSequence([](CardEffect* self, Rect area) -> Sequence {
        co_await NextFrame{};
        Debug::Log(std::to_string(self->width));
        RenderSystem* render = RenderSystem::Current();
        std::shared_ptr<Texture> screen = render ? render->ReadScreenPixels() : nullptr;
        // Without a picture or with an empty area the sprite keeps what it had.
        if (!screen || self->width <= 0 || self->height <= 0) co_return;
        // The rectangle's centre less half its size; the copy's first row is the area's top.
        const int left = static_cast<int>(area.x + area.width / 2) - self->width / 2;
        const int top = static_cast<int>(area.y + area.height / 2) - self->height / 2;
        std::vector<uint32_t> rgba(static_cast<size_t>(self->width) * static_cast<size_t>(self->height));
        for (int y = 0; y < self->height; ++y)
            for (int x = 0; x < self->width; ++x) {
                Color c = screen->GetPixel(left + x, top + y);
                auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255)); };
                // Rows are stored one after another with red in the highest byte and alpha in the
                // lowest, so opaque red becomes 0xFF0000FF. Clamping first keeps a channel from
                // spilling into its neighbour.
                rgba[static_cast<size_t>(y * self->width + x)] =
                    byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
            }
        self->sprite->sprite = Sprite::Create(
            Texture::FromPixels(self->width, self->height, rgba, "screen copy"), {}, {0.5f, 0.5f}, 100);
    }(this, onScreen));
}

// Only the first call counts. The number of effects is fixed here, so ones appended later are not
// waited for, and the direct call to Update makes the first check at once.
void SmokeSpriteController::StopParticlesAndDelete() {
    if (stopping_) return;
    stopping_ = true;
    for (ParticleSystem* p : particleRender)
        if (p) p->Stop(false);
    watched_ = particleRender.size();
    nextCheck_ = Time::time();
    Update();
}

void SmokeSpriteController::Update() {
    if (!stopping_) return;
    const double now = Time::time();
    // A negative removeAt_ means that removal is not scheduled yet. If the check at 10.0 finds all
    // effects over, the object goes on the first update at 10.5 or later.
    if (removeAt_ >= 0) {
        if (now >= removeAt_) GameObject::Destroy(&gameObject());
        return;
    }
    if (now < nextCheck_) return;
    // Checked at once, then every half second; half a second after the first check that finds
    // every effect over, the container goes.
    nextCheck_ = now + 0.5;
    // Null entries count as over, and so does an empty list.
    for (size_t i = 0; i < watched_ && i < particleRender.size(); ++i)
        if (particleRender[i] && particleRender[i]->IsAlive(false)) return;
    removeAt_ = now + 0.5;
}

void SmokeParticleGrow::Start() {
    if (!smokeRect) smokeRect = gameObject().GetComponent<RectTransform>();
    if (smokeRect) minSize = smokeRect->sizeDelta;
}

void SmokeParticleGrow::Update() {
    if (!canGrow || !smokeRect) return;
    const float grow = speed * static_cast<float>(Time::deltaTime());
    Vector2& size = smokeRect->sizeDelta;
    // std::clamp needs its lower bound not to exceed the upper one, hence the inner min: a start
    // width of 1200 with a maximum of 1050 gives 1050 for both bounds. Each axis stops by itself;
    // from 450 at speed 120 it takes 5 seconds.
    size.x = std::clamp(size.x + grow, std::min(minSize.x, maxSize.x), maxSize.x);
    size.y = std::clamp(size.y + grow, std::min(minSize.y, maxSize.y), maxSize.y);
}
