#include "platform/gdi/StretchBlt.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/ColorMatch.h"

namespace lumo {

namespace {

// One direction of the mapping: destination step i (0 <= i < |extent|) lands on pixel
// origin + i (or origin - 1 - i for a negative extent) and reads source step
// i * |srcExtent| / |extent|, which maps to a source pixel the same way.
struct TAxis {
    int64_t Origin = 0;
    int64_t Extent = 0; // |extent|
    bool Reverse = false;
    int64_t SrcOrigin = 0;
    int64_t SrcExtent = 0;
    bool SrcReverse = false;
    int64_t First = 0; // clipped range of steps [First, Last)
    int64_t Last = 0;

    int64_t Dest(int64_t i) const { return Reverse ? Origin - 1 - i : Origin + i; }
    int64_t SrcStep(int64_t i) const { return i * SrcExtent / Extent; }
    int64_t Src(int64_t j) const { return SrcReverse ? SrcOrigin - 1 - j : SrcOrigin + j; }
};

TAxis MakeAxis(int origin, int extent, int srcOrigin, int srcExtent, int32_t targetSize) {
    TAxis a;
    a.Origin = origin;
    a.Extent = extent < 0 ? -int64_t{extent} : int64_t{extent};
    a.Reverse = extent < 0;
    a.SrcOrigin = srcOrigin;
    a.SrcExtent = srcExtent < 0 ? -int64_t{srcExtent} : int64_t{srcExtent};
    a.SrcReverse = srcExtent < 0;
    // Steps whose destination pixel lies in [0, targetSize).
    if (a.Reverse) {
        a.First = std::max<int64_t>(0, a.Origin - targetSize);
        a.Last = std::min<int64_t>(a.Extent, a.Origin);
    } else {
        a.First = std::max<int64_t>(0, -a.Origin);
        a.Last = std::min<int64_t>(a.Extent, targetSize - a.Origin);
    }
    return a;
}

bool SameColour(const RGBQUAD& q, const PALETTEENTRY& p) {
    return q.rgbRed == p.peRed && q.rgbGreen == p.peGreen && q.rgbBlue == p.peBlue;
}

// Source index -> destination index for palette bitmaps.
void BuildIndexTable(const TBitmapObject& bitmap, const PALETTEENTRY* palette,
                     uint8_t (&table)[256], bool& identity) {
    const std::vector<RGBQUAD>& colors = bitmap.Colors();
    identity = !colors.empty() && std::equal(colors.begin(), colors.end(), palette, SameColour);
    for (size_t i = 0; i < 256; ++i) {
        if (identity)
            table[i] = static_cast<uint8_t>(i);
        else if (i < colors.size())
            table[i] = NearestPaletteIndex(palette, colors[i].rgbRed, colors[i].rgbGreen,
                                           colors[i].rgbBlue);
        else // an index past the colour table shows black
            table[i] = NearestPaletteIndex(palette, 0, 0, 0);
    }
}

// Recently matched true colours; direct-mapped, on the stack, so a blit allocates nothing.
class TColourCache {
public:
    explicit TColourCache(const PALETTEENTRY* palette) : FPalette(palette) {
        std::fill(std::begin(FKeys), std::end(FKeys), Empty);
    }
    uint8_t Match(uint32_t rgb) {
        const uint32_t slot = (rgb * 2654435761u) >> (32 - SlotBits);
        if (FKeys[slot] != rgb) {
            FKeys[slot] = rgb;
            FValues[slot] =
                NearestPaletteIndex(FPalette, static_cast<uint8_t>(rgb >> 16),
                                    static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
        }
        return FValues[slot];
    }

private:
    static constexpr uint32_t SlotBits = 8;
    static constexpr uint32_t Empty = 0xFFFFFFFF; // never a 0x00RRGGBB value
    const PALETTEENTRY* FPalette;
    uint32_t FKeys[1u << SlotBits];
    uint8_t FValues[1u << SlotBits] = {};
};

} // namespace

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
    if (rop != SRCCOPY || !IsDeviceContext(dst) || !IsDeviceContext(src) || !src->IsMemoryDC())
        return FALSE;
    const TPixelTarget& target = dst->Target();
    if (target.Pixels == nullptr || target.Palette == nullptr || target.Width < 0 ||
        target.Height < 0 || target.Pitch < target.Width)
        return FALSE;
    const TBitmapObject* bitmap = src->SelectedBitmap();
    if (bitmap == nullptr || !IsGdiObject(bitmap))
        return FALSE;
    if (w == 0 || h == 0 || sw == 0 || sh == 0)
        return TRUE;

    const TAxis cols = MakeAxis(x, w, sx, sw, target.Width);
    const TAxis rows = MakeAxis(y, h, sy, sh, target.Height);
    const int64_t bw = bitmap->Width();
    const int64_t bh = bitmap->Height();
    const bool indexed = bitmap->BitCount() <= 8;

    // A memory DC stretched onto itself: read from a copy, as if every source pixel were read
    // before any is written (the only case that allocates; it is no drawing path of the game).
    const uint8_t* indices = bitmap->Indices().data();
    std::vector<uint8_t> snapshot;
    if (dst->SelectedBitmap() == bitmap && indexed) {
        snapshot = bitmap->Indices();
        indices = snapshot.data();
    }

    uint8_t table[256];
    bool identity = false;
    if (indexed)
        BuildIndexTable(*bitmap, target.Palette, table, identity);
    TColourCache cache(target.Palette);

    // Unscaled, unmirrored copy of unchanged indices: whole spans at once.
    const bool plainCopy =
        identity && !cols.Reverse && !cols.SrcReverse && cols.Extent == cols.SrcExtent;
    for (int64_t i = rows.First; i < rows.Last; ++i) {
        const int64_t srcY = rows.Src(rows.SrcStep(i));
        if (srcY < 0 || srcY >= bh)
            continue;
        uint8_t* out = target.Pixels + rows.Dest(i) * int64_t{target.Pitch};
        const int64_t srcRow = srcY * bw;
        if (plainCopy) {
            const int64_t first = std::max(cols.First, -cols.SrcOrigin);
            const int64_t last = std::min(cols.Last, bw - cols.SrcOrigin);
            if (first < last)
                std::memcpy(out + cols.Origin + first, indices + srcRow + cols.SrcOrigin + first,
                            static_cast<size_t>(last - first));
            continue;
        }
        for (int64_t k = cols.First; k < cols.Last; ++k) {
            const int64_t srcX = cols.Src(cols.SrcStep(k));
            if (srcX < 0 || srcX >= bw)
                continue;
            const auto at = static_cast<size_t>(srcRow + srcX);
            out[cols.Dest(k)] = indexed ? table[indices[at]] : cache.Match(bitmap->Rgb()[at]);
        }
    }
    return TRUE;
}

} // namespace lumo
