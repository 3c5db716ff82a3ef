#pragma once
/// \file
/// The pixel work of the canvas on a device context's 8-bit target: every write clipped to it.
/// Coordinates are 64-bit so that positions far outside the target cannot overflow.
#include <cstdint>
#include <string_view>

#include "platform/gdi/GdiTypes.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GlyphCache.h"

namespace lumo {

/// Fills [Left, Right) x [Top, Bottom) with Index; nothing for an empty rectangle.
void FillPixels(const TPixelTarget& Target, int64_t Left, int64_t Top, int64_t Right,
                int64_t Bottom, uint8_t Index);

/// Writes Index where the glyphs of Text are inked, the first pen position at X, the cell's top
/// at Top (baseline at Top + Ascent); underline and strikeout run along the text's advance.
void DrawGlyphs(const TPixelTarget& Target, TGlyphStrike& Strike, int64_t X, int64_t Top,
                std::string_view Text, TFontStyles Style, uint8_t Index);

} // namespace lumo
