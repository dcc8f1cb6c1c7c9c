/*
 * Emits, moves and draws particles held in a pool whose first count_ entries are the live ones.
 * Play sizes the pool, starts a cycle and emits the burst; after that each Update runs Simulate,
 * which first ages and moves what is out and then emits what the rate owes. Draw and WorldBounds
 * only read the live entries. Play, Stop, Clear and IsAlive can also take in the effects on all
 * objects below this one.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace kyx {

namespace {
// Walks the whole subtree but not o itself, which is why callers pass withChildren = false to each
// effect found: passing true would visit deeper effects again and again.
template <class F>
void EachEffectUnder(const GameObject& o, F& f) {
    for (auto& child : o.children()) {
        for (auto& c : child->components())
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) f(*p);
        EachEffectUnder(*child, f);
    }
}
}  // namespace

template <class F>
void ParticleSystem::EachChild(F&& f) const {
    EachEffectUnder(gameObject(), f);
}

void ParticleSystem::Reserve() {
    const size_t size = static_cast<size_t>(std::max(settings.maxParticles, 0));
    // maxParticles is read only here, so a change takes hold at the next Play or Start. A negative
    // value gives an empty pool, into which Emit puts nothing.
    if (pool_.size() != size) {
        pool_.assign(size, Particle{});
        count_ = std::min(count_, static_cast<int>(size));
    }
}

void ParticleSystem::Play(bool withChildren) {
    Reserve();
    // Particles already out are kept; only the cycle and the owed fraction start afresh.
    emitting_ = played_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    Emit(settings.burst);
    if (withChildren) EachChild([](ParticleSystem& p) { p.Play(false); });
}

void ParticleSystem::Stop(bool withChildren) {
    emitting_ = false;
    if (withChildren) EachChild([](ParticleSystem& p) { p.Stop(false); });
}

void ParticleSystem::Clear(bool withChildren) {
    count_ = 0;
    if (withChildren) EachChild([](ParticleSystem& p) { p.Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (emitting_ || count_ > 0) return true;
    bool alive = false;
    if (withChildren) EachChild([&](ParticleSystem& p) { alive = alive || p.IsAlive(false); });
    return alive;
}

void ParticleSystem::Emit(int n) {
    const ParticleSettings& s = settings;
    const Vector3 origin = transform().position();
    constexpr float kDegrees = 3.14159265358979f / 180.f;
    // A full pool drops the rest of the request; it is not made up later.
    for (int i = 0; i < n && count_ < static_cast<int>(pool_.size()); ++i) {
        Particle& p = pool_[static_cast<size_t>(count_++)];
        // Direction 90 with spread 40 gives angles from 70 to 110 degrees. The order of the random
        // draws from here on is part of the result: changing it changes what a given seed
        // produces.
        float a = (s.directionDegrees + random_.Range(-0.5f, 0.5f) * s.spreadDegrees) * kDegrees;
        float v = random_.Range(s.speed.x, s.speed.y);
        if (s.box.x > 0 || s.box.y > 0) {
            p.position = origin + Vector3{random_.Range(-0.5f, 0.5f) * s.box.x,
                                          random_.Range(-0.5f, 0.5f) * s.box.y, 0};
        } else {
            // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives
            // half the radius, and that inner disc holds a quarter of the area.
            float r = s.radius > 0 ? s.radius * std::sqrt(random_.Value()) : 0;
            float at = random_.Range(0.f, 2 * 3.14159265358979f);
            p.position = origin + Vector3{r * std::cos(at), r * std::sin(at), 0};
        }
        p.velocity = {v * std::cos(a), v * std::sin(a)};
        p.age = 0;
        // The lower bound keeps Draw from dividing the age by zero.
        p.lifetime = std::max(random_.Range(s.lifetime.x, s.lifetime.y), 1e-3f);
        p.size = random_.Range(s.startSize.x, s.startSize.y);
        p.color = startColor;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move; a dead particle takes the last live one's place, so the live ones stay packed.
    const Vector2 g = settings.gravity;
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put, because the particle moved in here has not been aged in this
            // step yet.
            p = pool_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity = p.velocity + g * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        ++i;
    }
    if (!emitting_) return;
    cycleTime_ += dt;
    if (cycleTime_ >= settings.duration) {
        if (!settings.looping) {
            // The rest of the last cycle's share, then no more.
            pending_ += settings.rateOverTime * (dt - (cycleTime_ - settings.duration));
            // With duration 1 and a step of 0.1 that ends at 1.05, only 0.05 seconds of the rate
            // still count.
            Emit(static_cast<int>(pending_));
            emitting_ = false;
            return;
        }
        // Keeps the overshoot, so cycles do not drift: 1.05 becomes 0.05 with duration 1. The
        // lower bound avoids a division by zero.
        cycleTime_ = std::fmod(cycleTime_, std::max(settings.duration, 1e-3f));
        Emit(settings.burst);
    }
    // The fraction is carried over: 25 a second at steps of 0.02 owes 0.5 each time, so one
    // particle comes out every second step.
    pending_ += settings.rateOverTime * dt;
    const int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    Emit(n);
}

void ParticleSystem::Start() {
    Reserve();
    // An effect played before its Start is not restarted, which would emit the burst twice.
    // Effects on child objects decide by their own playOnAwake.
    if (playOnAwake && !played_) Play(false);
}

void ParticleSystem::Update() {
    Simulate(static_cast<float>(Time::deltaTime()));
}

void ParticleSystem::Draw(RenderContext& context, const Camera& camera) {
    if (count_ == 0) return;
    const float k = camera.PixelsPerUnit();
    const Color tint = material ? material->tint : Color::White();
    const ParticleSettings& s = settings;
    const bool sprite = s.shape == ParticleShape::Sprite && s.sprite && s.sprite->texture;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        const float t = p.age / p.lifetime;
        // Start size 2 with endSize 0.5 is 1.5 units at half its life, or 90 pixels at 60 pixels
        // per unit.
        const float size = p.size * Lerp(1, s.endSize, t) * k;
        if (size <= 0) continue;
        const Color c{
            p.color.r * Lerp(1, s.endColor.r, t) * tint.r, p.color.g * Lerp(1, s.endColor.g, t) * tint.g,
            p.color.b * Lerp(1, s.endColor.b, t) * tint.b, p.color.a * Lerp(1, s.endColor.a, t) * tint.a};
        if (c.a <= 0) continue;
        const Vector2 at = camera.WorldToScreenPoint(p.position);
        const Rect dst{at.x - size / 2, at.y - size / 2, size, size};
        if (sprite) {
            DrawOptions o;
            o.color = c;
            context.DrawSprite(*s.sprite, dst, o);
        } else if (s.shape == ParticleShape::Circle) {
            context.FillCircle(at, size / 2, c);
        } else {
            // Squares end up here, and so does the sprite shape while it has no sprite or texture.
            context.FillRect(dst, c);
        }
    }
}

Rect ParticleSystem::WorldBounds() const {
    // Without this the untouched start values below would give a box of negative size.
    if (count_ == 0) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        x0 = std::min(x0, p.position.x - p.size / 2);
        y0 = std::min(y0, p.position.y - p.size / 2);
        x1 = std::max(x1, p.position.x + p.size / 2);
        y1 = std::max(y1, p.position.y + p.size / 2);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace kyx
