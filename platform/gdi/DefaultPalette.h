#pragma once
/// \file
/// The 3-3-2 palette: the display palette's starting point and the colours of surfaces that have
/// no palette of their own. Entry i is red (i >> 5) & 7, green (i >> 2) & 7, blue i & 3, each
/// scaled to 0..255 with truncation.
#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// 256 entries, flags 0.
const PALETTEENTRY* DefaultPalette332();

} // namespace lumo
