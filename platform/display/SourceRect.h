#pragma once
/// \file
/// A rectangle of a picture, half-open: columns X0 to X1 - 1, rows Y0 to Y1 - 1.
#include <cstdint>

namespace lumo {

/// A part of the picture to convert or send.
struct TSourceRect {
    int32_t X0 = 0; ///< the first column
    int32_t Y0 = 0; ///< the first row
    int32_t X1 = 0; ///< the column past the last
    int32_t Y1 = 0; ///< the row past the last
    /// True when it covers no pixel.
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    /// All four edges equal.
    bool operator==(const TSourceRect&) const = default;
};

} // namespace lumo
