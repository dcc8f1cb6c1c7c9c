/*
 * Draws numbers from four words of state that are filled from one seed. The integer, float and
 * shuffle calls all take their bits from Next(), so the order and kind of calls decide what later
 * calls return.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace kyx {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void RandomSource::Reseed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // An all-zero state would yield zeros forever. SplitMix maps different x to different words
    // and x changes each round, so at most one word is zero, even for seed 0.
    for (auto& v : s_) v = SplitMix(x);
}

uint64_t RandomSource::Next() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting: INT_MIN to INT_MAX spans 4294967295, more than an int holds.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // limit is a multiple of span. For span 10 it is UINT64_MAX - 5, and draws from there up are
    // repeated, as they would favour the low remainders.
    do r = Next();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float RandomSource::Value() {
    // Keeps the top 24 bits, as many as a float holds exactly; dividing by 2^24 - 1 makes 1 itself
    // reachable.
    return static_cast<float>((Next() >> 40) / static_cast<double>((1ull << 24) - 1));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

uint64_t RandomSource::SeedFromClock() {
    std::random_device rd;
    uint64_t t = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return (static_cast<uint64_t>(rd()) << 32) ^ t;
}

}  // namespace kyx
