#pragma once
// A seeded random source (xoshiro256**). The same seed gives the same sequence on every build,
// so two clients and a test replay the same choices.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kyx {

class RandomSource {
  public:
    explicit RandomSource(uint64_t seed = 0x9e3779b97f4a7c15ull) { Reseed(seed); }
    void Reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    uint64_t Next();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[Range(0, static_cast<int>(i))]);
    }
    static uint64_t SeedFromClock();

  private:
    uint64_t seed_ = 0;
    uint64_t s_[4] = {};
};

}  // namespace kyx
