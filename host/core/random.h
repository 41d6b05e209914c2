#pragma once
#include <cstdint>
#include <random>

namespace host {

// Seeded so that a headless run repeats exactly for a given seed and input script.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine(seed) {}
    void Seed(std::uint64_t seed) { engine.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine;
};

}  // namespace host
