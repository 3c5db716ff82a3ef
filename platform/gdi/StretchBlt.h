#pragma once
/// \file
/// Stretching a bitmap onto 8-bit pixels, with colour matching to the destination palette.
#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// The raster operation that copies the source as it is, the only one StretchBlt does.
constexpr DWORD SRCCOPY = 0x00CC0020;

/// Copies the source rectangle (sx, sy, sw, sh) of the bitmap selected into the memory DC src
/// onto the rectangle (x, y, w, h) of dst's 8-bit target (a surface DC, or a memory DC holding an
/// 8-bit bitmap). A rectangle covers the pixels from its origin up to, not including, origin +
/// extent, so a negative extent runs to the left of / above the origin; opposite signs of the
/// source and destination extents mirror the picture. Scaling is nearest neighbour (rows and
/// columns are repeated or dropped). The destination is clipped to its target; source pixels
/// outside the bitmap leave the destination as it was. Colours go to the nearest entry of the
/// destination's palette (ties to the lower index); a palette bitmap whose colour table equals
/// the destination palette keeps its indices. A zero extent copies nothing. FALSE for a rop other
/// than SRCCOPY, a bad DC, a destination without 8-bit pixels and palette, or a source without
/// a bitmap.
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop);

} // namespace lumo
