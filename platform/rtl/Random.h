#pragma once
/// \file
/// The run-time library's random-number generator: 32-bit linear congruential. The seed is 0 at
/// program start and nothing reseeds it, so every run draws the same sequence.
#include <cstdint>

namespace lumo {

/// The generator's state: 0 at start, advanced by every Random call.
extern uint32_t RandSeed;

/// Advances the seed, then returns the upper 32 bits of Range x seed: a number 0 <= r < Range.
inline uint32_t Random(uint32_t Range) {
    RandSeed = RandSeed * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(Range) * RandSeed) >> 32);
}

} // namespace lumo
