#pragma once
/// \file
/// PNG files of 8-bit pictures (natively indexed: the 256-entry palette as the file's colour table,
/// written by libpng; in a page true-colour, by the browser): screenshots and the desktop icons.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// An 8-bit picture to encode; the pixels and palette are borrowed.
struct TIndexedPicture {
    const uint8_t* Pixels = nullptr;       ///< Height rows of Pitch bytes, Width of them used
    int32_t Width = 0;                     ///< in pixels
    int32_t Height = 0;                    ///< in rows
    size_t Pitch = 0;                      ///< bytes from one row to the next
    const PALETTEENTRY* Palette = nullptr; ///< 256 entries
    /// The palette index drawn fully transparent, or -1 for an opaque picture.
    int32_t TransparentIndex = -1;
};

/// Pictures larger than this on a side are refused (the encoder's buffers stay bounded).
constexpr int32_t kMaxPngSide = 16384;

/// The file's bytes. Raises EInvalidOperation for a picture without pixels or palette, with a
/// side below 1 or above kMaxPngSide or a pitch below its width, or when libpng refuses it.
std::vector<uint8_t> EncodeIndexedPng(const TIndexedPicture& picture);

} // namespace lumo
