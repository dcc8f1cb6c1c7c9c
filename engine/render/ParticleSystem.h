#pragma once
// A small particle effect: a fixed pool of particles emitted from the object's position, moved on
// the frame clock and drawn by the world pass as squares, discs or a sprite. Every random choice
// comes from the effect's own seeded source, so the same seed and the same frame times give the
// same particles (two clients, a replay, a test). The pool is made once when the effect first
// plays; emitting never allocates.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace kyx {

struct Sprite;

enum class ParticleShape { Square, Circle, Sprite };

// The design of an effect, set by whoever builds it (a template).
struct ParticleSettings {
    int maxParticles = 100;       // the pool's size
    float duration = 1;           // seconds of one emission cycle
    bool looping = false;         // a new cycle after each one (until stopped)
    float rateOverTime = 0;       // particles per second while emitting
    int burst = 0;                // particles at the start of each cycle
    Vector2 lifetime{1, 1};       // seconds, min..max
    Vector2 speed{0, 0};          // world units per second, min..max
    float directionDegrees = 90;  // emission direction (0: +x, 90: +y)
    float spreadDegrees = 360;    // full cone around the direction
    float radius = 0;             // particles start inside a disc of this radius
    Vector2 box{0, 0};            // or, when set, inside a rectangle of this size, centred
    Vector2 startSize{1, 1};      // world units, min..max
    float endSize = 1;            // factor on the size at the end of a life
    Color endColor{1, 1, 1, 0};   // factor on the start colour at the end of a life
    Vector2 gravity{0, 0};        // world units per second squared
    ParticleShape shape = ParticleShape::Square;
    std::shared_ptr<Sprite> sprite;  // with ParticleShape::Sprite
};

class ParticleSystem : public Renderer {
  public:
    ParticleSettings settings;
    // The colour new particles start with; changing it leaves particles already out as they are.
    Color startColor = Color::White();
    bool playOnAwake = true;

    void Seed(uint64_t seed) { random_.Reseed(seed); }
    // Starts emitting (a new cycle). withChildren: the effects of the child objects too.
    void Play(bool withChildren = true);
    // Stops emitting; particles already out live on.
    void Stop(bool withChildren = true);
    // Removes every particle.
    void Clear(bool withChildren = true);
    bool isEmitting() const { return emitting_; }
    // Emitting or with particles out (with the child objects' effects).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return count_; }

    // One step of the given seconds; the frame calls it with the frame time.
    void Simulate(float seconds);

    void Start() override;
    void Update() override;
    void Draw(RenderContext& context, const Camera& camera) override;
    Rect WorldBounds() const override;

  private:
    struct Particle {
        Vector3 position;
        Vector2 velocity;
        float age, lifetime, size;
        Color color;
    };
    void Reserve();
    void Emit(int count);
    template <class F>
    void EachChild(F&& f) const;

    std::vector<Particle> pool_;
    int count_ = 0;
    bool emitting_ = false;
    bool played_ = false;
    float cycleTime_ = 0;
    float pending_ = 0;  // fractional particles owed by the rate
    RandomSource random_;
};

}  // namespace kyx
