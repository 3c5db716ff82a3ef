#pragma once
// The display palette from a bitmap's colour table.
#include <array>
#include <string>

#include "platform/directdraw/DirectDraw.h"

using TPaletteEntries = std::array<PALETTEENTRY, 256>;

// The 3-3-2 palette: red and green in eight levels, blue in four.
TPaletteEntries DefaultPalette();

// Builds the 256 entries from the colour table of a bitmap resource or, failing that, a BMP file
// (an empty name keeps the default palette) and creates the DirectDraw palette.
IDirectDrawPalette* LoadPalette(IDirectDraw* DirectDraw, const std::string& FileName);

// The entries LoadPalette builds from a file's bytes as its reads deliver them (the first 14 +
// 40 + 1024 bytes; fewer for a short file). Exposed for tests and fuzzing.
void PaletteFromFileBytes(const uint8_t* data, size_t size, TPaletteEntries& entries);
