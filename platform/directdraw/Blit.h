#pragma once
/// \file
/// The blit loops. Rectangles are already checked: every row given lies inside its surface.
#include <cstddef>
#include <cstdint>

namespace lumo {

namespace ddblit {

/// The rows of one blit: where they go, where they come from, and how many bytes.
struct TRows {
    uint8_t* Dst;       ///< the first destination pixel
    size_t DstPitch;    ///< bytes between destination rows
    const uint8_t* Src; ///< the first source pixel
    size_t SrcPitch;    ///< bytes between source rows
    size_t Width;       ///< pixels per row
    size_t Height;      ///< rows
};

/// Source and destination do not overlap.
void Copy(const TRows& r);
/// Skips source pixels v with lo <= v <= hi.
void CopyKeyed(const TRows& r, uint8_t lo, uint8_t hi);

/// Source and destination may overlap (one surface onto itself): the result is as if the source
/// had been read whole before anything was written.
void CopyOverlapping(const TRows& r);
/// CopyKeyed where source and destination may overlap, with the same as-if-read-first result.
void CopyKeyedOverlapping(const TRows& r, uint8_t lo, uint8_t hi);

} // namespace ddblit

} // namespace lumo
