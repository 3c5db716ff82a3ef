#pragma once
/// \file
/// A rectangle of a picture, half-open: columns X0 to X1 - 1, rows Y0 to Y1 - 1.
#include <cstdint>

namespace lumo {

struct TSourceRect {
    int32_t X0 = 0;
    int32_t Y0 = 0;
    int32_t X1 = 0;
    int32_t Y1 = 0;
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    bool operator==(const TSourceRect&) const = default;
};

} // namespace lumo
