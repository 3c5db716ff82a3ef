#pragma once
/// \file
/// Little-endian numbers in byte buffers, as the bitmap format and its headers store them. The
/// caller checks that the bytes are there.
#include <cstdint>
#include <vector>

namespace lumo {

namespace le {

/// The 16-bit number in p[0..1].
constexpr uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
/// The 32-bit number in p[0..3].
constexpr uint32_t Read32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

/// Stores v into p[0..1].
inline void Write16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
/// Stores v into p[0..3].
inline void Write32(uint8_t* p, uint32_t v) {
    Write16(p, static_cast<uint16_t>(v));
    Write16(p + 2, static_cast<uint16_t>(v >> 16));
}

/// Adds v's two bytes to the end of out.
inline void Append16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
/// Adds v's four bytes to the end of out.
inline void Append32(std::vector<uint8_t>& out, uint32_t v) {
    Append16(out, static_cast<uint16_t>(v));
    Append16(out, static_cast<uint16_t>(v >> 16));
}

} // namespace le

} // namespace lumo
