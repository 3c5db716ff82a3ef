#pragma once
/// \file
/// A displayed picture in 32-bit pixels, 0x00RRGGBB, row after row without padding: what a flip
/// shows once the palette has been applied.
#include <cstdint>
#include <vector>

namespace lumo {

/// One picture: its size and its Width x Height pixels.
struct TFrame {
    int32_t Width = 0;            ///< in pixels
    int32_t Height = 0;           ///< in rows
    std::vector<uint32_t> Pixels; ///< 0x00RRGGBB, row 0 first

    /// True when there is no picture (nothing presented yet).
    bool Empty() const { return Width <= 0 || Height <= 0; }
    /// The pixel at column x of row y; both must be inside.
    uint32_t At(int32_t x, int32_t y) const {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

} // namespace lumo
