#pragma once
/// \file
/// The pixels of one surface: 8-bit indices, rows of Pitch bytes, 64-byte aligned with Pitch a
/// multiple of 64 so that every row starts on a cache line and vector loads never straddle one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace lumo {

namespace ddpixels {

constexpr size_t kAlign = 64;                  ///< the pixels' alignment and the pitch's multiple
constexpr int32_t kMaxSide = 16384;            ///< the widest and tallest surface made
constexpr size_t kMaxBytes = size_t{64} << 20; ///< the most bytes one surface may take

/// The pitch for a width, or 0 when the size is not one we make (not positive, over 16384 on a
/// side, or over 64 MiB in all).
constexpr int32_t PitchFor(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return 0;
    const int64_t pitch = (width + int64_t{kAlign} - 1) / int64_t{kAlign} * int64_t{kAlign};
    if (static_cast<uint64_t>(pitch) * static_cast<uint64_t>(height) > kMaxBytes)
        return 0;
    return static_cast<int32_t>(pitch);
}

/// Frees pixels allocated with kAlign alignment.
struct TAlignedFree {
    /// Frees p.
    void operator()(uint8_t* p) const { ::operator delete (p, std::align_val_t{kAlign}); }
};

/// One surface's pixel memory and its shape.
struct TPixelStore {
    std::unique_ptr<uint8_t, TAlignedFree> Pixels; ///< Pitch x Height bytes, kAlign-aligned
    int32_t Width = 0;                             ///< in pixels
    int32_t Height = 0;                            ///< in rows
    int32_t Pitch = 0;                             ///< PitchFor(Width, Height)

    /// The size of the memory: Pitch x Height.
    size_t Bytes() const { return static_cast<size_t>(Pitch) * static_cast<size_t>(Height); }
    /// The first row.
    uint8_t* Data() const { return Pixels.get(); }
    /// Row y, 0 at the top.
    uint8_t* Row(int32_t y) const {
        return Pixels.get() + static_cast<size_t>(y) * static_cast<size_t>(Pitch);
    }
    /// Sets every byte to 0.
    void Clear() const;

    /// A zeroed store; false when the size is refused or memory is short.
    static bool Make(int32_t width, int32_t height, TPixelStore& out);
};

} // namespace ddpixels

} // namespace lumo
