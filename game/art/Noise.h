#pragma once
// Deterministic randomness for the pictures: a fixed-seed xorshift generator and hash-based value
// noise, so that every run paints the same image on every machine.
#include <cstdint>

namespace lumo {

namespace art {

class ArtRandom {
public:
    explicit ArtRandom(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hiInclusive) {
        const auto span = static_cast<uint32_t>(hiInclusive - lo + 1);
        return lo + static_cast<int>(Next() % span);
    }

private:
    uint32_t state_;
};

// Smooth value noise in [0, 1] on a unit lattice.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, normalised to [0, 1].
float Fbm(float x, float y, int octaves, uint32_t seed);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

} // namespace art

} // namespace lumo
