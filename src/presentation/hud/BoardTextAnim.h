#pragma once
// A sign picture of the board that now and then runs through its frames: a pause of random
// length, each picture for a fixed count of rendered frames, back to the first, a new pause.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace kyx {
class Camera;
class SpriteRenderer;
struct Sprite;
}  // namespace kyx

class BoardTextAnim : public kyx::Component {
  public:
    // A sign plate of the table at a world place, its shine sweeping across in six pictures.
    static BoardTextAnim* Create(kyx::Vector3 at, uint64_t seed);

    kyx::SpriteRenderer* spriteRen = nullptr;
    std::vector<std::shared_ptr<kyx::Sprite>> spritesAnim;
    int maxFramesDelay = 600;
    int ticksPerFrame = 4;
    int actualFrame = 0;
    int actualDelay = 0;
    kyx::RandomSource random;

    void Start() override;
    void Update() override;
};
