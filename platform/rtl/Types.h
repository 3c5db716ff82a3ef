#pragma once
/// \file
/// Shared Windows-style value types: rectangles and the integer types of the platform interfaces.
#include <cstdint>

namespace lumo {

using DWORD = uint32_t;  ///< unsigned 32 bits: flags, sizes, colour masks
using LONG = int32_t;    ///< signed 32 bits: coordinates, pitches
using HRESULT = int32_t; ///< a call's result: 0 (DD_OK) or a negative failure code
using UINT = uint32_t;   ///< unsigned 32 bits: counts and indices
using WORD = uint16_t;   ///< unsigned 16 bits, as bitmap headers store them
using BYTE = uint8_t;    ///< one byte: a colour channel, a palette index

/// Four signed 32-bit edges; empty when Right <= Left or Bottom <= Top.
struct TRect {
    int32_t Left = 0;   ///< the first column inside
    int32_t Top = 0;    ///< the first row inside
    int32_t Right = 0;  ///< the first column past the right edge
    int32_t Bottom = 0; ///< the first row past the bottom edge
    /// All four edges equal.
    bool operator==(const TRect&) const = default;
};
/// The name the platform interfaces use for TRect.
using RECT = TRect;

/// The rectangle of those four edges, as given.
constexpr TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    return {Left, Top, Right, Bottom};
}
/// (X, Y, X + W, Y + H), the sums wrapping in 32 bits.
constexpr TRect Bounds(int32_t X, int32_t Y, int32_t W, int32_t H) {
    return {X, Y, static_cast<int32_t>(static_cast<uint32_t>(X) + static_cast<uint32_t>(W)),
            static_cast<int32_t>(static_cast<uint32_t>(Y) + static_cast<uint32_t>(H))};
}
/// True when r covers no pixel: Right <= Left or Bottom <= Top.
constexpr bool IsRectEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

} // namespace lumo
