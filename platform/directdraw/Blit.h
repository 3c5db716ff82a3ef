#pragma once
/// \file
/// The blit loops. Rectangles are already checked: every row given lies inside its surface.
#include <cstddef>
#include <cstdint>

namespace lumo {

namespace ddblit {

struct TRows {
    uint8_t* Dst;
    size_t DstPitch;
    const uint8_t* Src;
    size_t SrcPitch;
    size_t Width;
    size_t Height;
};

/// Source and destination do not overlap.
void Copy(const TRows& r);
/// Skips source pixels v with lo <= v <= hi.
void CopyKeyed(const TRows& r, uint8_t lo, uint8_t hi);

/// Source and destination may overlap (one surface onto itself): the result is as if the source
/// had been read whole before anything was written.
void CopyOverlapping(const TRows& r);
void CopyKeyedOverlapping(const TRows& r, uint8_t lo, uint8_t hi);

} // namespace ddblit

} // namespace lumo
