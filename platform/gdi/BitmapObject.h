#pragma once
/// \file
/// GDI bitmaps, kept like DIB sections: the file's depth and colour table, pixels normalised
/// top-down (see TDib). An 8-bit bitmap selected into a memory DC is that DC's drawing target.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"

namespace lumo {

/// A bitmap that HBITMAP points to: a decoded DIB and its colour table as a palette.
class TBitmapObject : public TGdiObject {
public:
    /// dib must be consistent (DibIsConsistent).
    explicit TBitmapObject(TDib dib, bool stock = false);
    ~TBitmapObject() override;

    /// Width in pixels.
    int32_t Width() const { return FDib.Width; }
    /// Height in pixels (rows are kept top-down whatever the file stored).
    int32_t Height() const { return FDib.Height; }
    /// Bits per pixel as the file stored them: 1, 4, 8, 16, 24 or 32.
    uint16_t BitCount() const { return FDib.BitCount; }
    /// The file's colour table; empty above 8 bits.
    const std::vector<RGBQUAD>& Colors() const { return FDib.Colors; }
    /// BitCount <= 8: Width * Height colour-table indices, rows top-down.
    const std::vector<uint8_t>& Indices() const { return FDib.Indices; }
    /// BitCount > 8: Width * Height 0x00RRGGBB values, rows top-down.
    const std::vector<uint32_t>& Rgb() const { return FDib.Rgb; }
    /// The colour table as 256 palette entries (flags 0; entries past the table are black).
    const PALETTEENTRY* Palette() const { return FPalette.data(); }

    /// Bytes per row at the bitmap's own depth, as GetObjectA reports it.
    int32_t WidthBytes() const;
    /// The pixels as a drawing target when the bitmap has 8 bits per pixel, else an empty one.
    TPixelTarget Target();

    /// The memory DC the bitmap is selected into (a bitmap is in at most one DC at a time).
    HDC SelectedInto() const { return FSelectedInto; }
    /// Kept by SelectObject: the DC the bitmap is now in, null when taken out.
    void SetSelectedInto(HDC dc) { FSelectedInto = dc; }
    /// The stock bitmap is shared by every fresh memory DC and never deleted.
    bool IsStock() const { return FStock; }

private:
    TDib FDib;
    std::array<PALETTEENTRY, 256> FPalette{};
    HDC FSelectedInto = nullptr;
    bool FStock;
};

/// The 1 x 1 monochrome bitmap that a new memory DC holds before anything is selected.
HBITMAP StockBitmap();

/// Fills a BITMAP record for a bitmap: bmType 0, bmWidth, bmHeight, bmWidthBytes and
/// bmBitsPixel of the bitmap's own depth, bmPlanes 1, bmBits null (the pixels are kept in another
/// layout). size may be the 24 bytes of the original record (every field but bmBits) or more;
/// returns the bytes written, or with out null the record's size; 0 for anything but a bitmap or
/// a size below 24.
int GetObjectA(HGDIOBJ object, int size, void* out);

} // namespace lumo
