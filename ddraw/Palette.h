#pragma once
/// \file
/// The display palette from a bitmap's colour table.
#include <array>
#include <string>

#include "platform/directdraw/DirectDraw.h"

namespace lumo {

/// The 256 entries of a display palette.
using TPaletteEntries = std::array<PALETTEENTRY, 256>;

/// The 3-3-2 palette: red and green in eight levels, blue in four.
TPaletteEntries DefaultPalette();

/// Builds the 256 entries from the colour table of a bitmap resource or, failing that, a BMP file
/// (an empty name keeps the default palette) and creates the DirectDraw palette.
IDirectDrawPalette* LoadPalette(IDirectDraw* DirectDraw, const std::string& FileName);

/// The entries LoadPalette builds from a file's first bytes (up to 14 + 124 + 1024; fewer for a
/// short file). A 40-byte header, or one of no size a bitmap can have, takes the 1024 bytes from
/// offset 54 and converts the table's entries among them; the other headers (12, 52, 56, 64,
/// 108, 124 bytes) take the table right after the header and leave the entries past it, or past
/// the file's end, as they were. Exposed for tests and fuzzing.
void PaletteFromFileBytes(const uint8_t* data, size_t size, TPaletteEntries& entries);

} // namespace lumo
