/*
 * Builds smooth noise by hashing integer grid points and blending between them, so a value depends
 * only on position and seed; Fbm stacks ValueNoise at rising frequency, and nothing is stored
 * between calls.
 */
#include "game/art/Noise.h"

#include <cmath>

namespace lumo {

namespace art {
namespace {

float Lattice(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h =
        seed ^ (static_cast<uint32_t>(x) * 0x8DA6B343u) ^ (static_cast<uint32_t>(y) * 0xD8163841u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The top 24 bits fit a float exactly, and scaling by 1 / (2^24 - 1) lets the result reach
    // both 0 and 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

float Fade(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float ValueNoise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx);
    const auto iy = static_cast<int32_t>(fy);
    const float tx = Fade(x - fx);
    const float ty = Fade(y - fy);
    const float a = Lattice(ix, iy, seed);
    const float b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed);
    const float d = Lattice(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed) {
    float sum = 0;
    float weight = 1;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 0x51ED27u) * weight;
        total += weight;
        weight *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    // Dividing by the summed weights, 1.5 for two octaves, keeps the result in ValueNoise's range;
    // octaves must be at least 1 for the divisor to be non-zero.
    return sum / total;
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float SmoothStep(float edge0, float edge1, float v) {
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

} // namespace art

} // namespace lumo
