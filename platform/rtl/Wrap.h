#pragma once
/// \file
/// 32-bit two's-complement arithmetic with wrap-around, as the fixed-point and tick values need it,
/// written so that C++ never sees a signed overflow: the work is done on unsigned values and the
/// result converted back explicitly (well defined since C++20).
#include <cstdint>

namespace lumo {

namespace wrap {

/// a + b, wrapping.
constexpr int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
/// a - b, wrapping.
constexpr int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
/// a * b, keeping the low 32 bits.
constexpr int32_t Mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
/// -a, wrapping: -INT32_MIN is INT32_MIN.
constexpr int32_t Neg(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}
/// Signed division truncating toward zero; the one overflowing case (INT32_MIN / -1) wraps to
/// INT32_MIN. The caller guarantees b != 0.
constexpr int32_t Div(int32_t a, int32_t b) {
    if (b == -1)
        return Neg(a);
    return a / b;
}
/// Remainder with the sign of the dividend; INT32_MIN rem -1 is 0.
constexpr int32_t Rem(int32_t a, int32_t b) {
    if (b == -1)
        return 0;
    return a % b;
}
/// The low 16 bits of a, as a signed number.
constexpr int16_t To16(int32_t a) {
    return static_cast<int16_t>(static_cast<uint16_t>(a));
}

} // namespace wrap

} // namespace lumo
