#pragma once
/// \file
/// Shared Windows-style value types: rectangles and the integer types of the platform interfaces.
#include <cstdint>

namespace lumo {

using DWORD = uint32_t;
using LONG = int32_t;
using HRESULT = int32_t;
using UINT = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;

/// Four signed 32-bit edges; empty when Right <= Left or Bottom <= Top.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const TRect&) const = default;
};
using RECT = TRect;

constexpr TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    return {Left, Top, Right, Bottom};
}
/// (X, Y, X + W, Y + H), the sums wrapping in 32 bits.
constexpr TRect Bounds(int32_t X, int32_t Y, int32_t W, int32_t H) {
    return {X, Y, static_cast<int32_t>(static_cast<uint32_t>(X) + static_cast<uint32_t>(W)),
            static_cast<int32_t>(static_cast<uint32_t>(Y) + static_cast<uint32_t>(H))};
}
constexpr bool IsRectEmpty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

} // namespace lumo
