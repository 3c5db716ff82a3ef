#include "platform/display/ChangeTracker.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace lumo {

namespace {

uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

} // namespace

void TChangeTracker::Take(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
                          const PALETTEENTRY* palette) {
    const size_t rowBytes = static_cast<size_t>(width);
    if (width != FWidth || height != FHeight || !FHasPicture) {
        FPixels.resize(rowBytes * static_cast<size_t>(height));
        FWidth = width;
        FHeight = height;
        FNeedFull = true;
    }
    if (std::memcmp(FPalette, palette, sizeof FPalette) != 0) {
        std::memcpy(FPalette, palette, sizeof FPalette);
        FNeedFull = true;
    }
    FHasPicture = true;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        uint8_t* k = FPixels.data() + rowBytes * static_cast<size_t>(y);
        if (FNeedFull) {
            std::memcpy(k, s, rowBytes);
            continue;
        }
        if (std::memcmp(k, s, rowBytes) == 0)
            continue;
        // The first and the last byte that differ, eight at a time.
        int32_t x0 = 0;
        while (x0 + 8 <= width && Load8(s + x0) == Load8(k + x0))
            x0 += 8;
        while (s[x0] == k[x0])
            ++x0;
        int32_t x1 = width;
        while (x1 - 8 >= x0 && Load8(s + x1 - 8) == Load8(k + x1 - 8))
            x1 -= 8;
        while (s[x1 - 1] == k[x1 - 1])
            --x1;
        std::memcpy(k + x0, s + x0, static_cast<size_t>(x1 - x0));
        AddChange(y, x0, x1);
    }
    if (FNeedFull)
        FBandCount = 0;
}

bool TChangeTracker::Presented(TPresentedPicture& picture) const {
    if (!FHasPicture)
        return false;
    picture.Pixels = FPixels.data();
    picture.Width = FWidth;
    picture.Height = FHeight;
    picture.Palette = FPalette;
    return true;
}

void TChangeTracker::AddChange(int32_t y, int32_t x0, int32_t x1) {
    if (FBandCount > 0) {
        TSourceRect& last = FBands[static_cast<size_t>(FBandCount - 1)];
        if (last.Y1 == y || FBandCount == kMaxBands) {
            last.Y1 = y + 1;
            last.X0 = std::min(last.X0, x0);
            last.X1 = std::max(last.X1, x1);
            return;
        }
    }
    FBands[static_cast<size_t>(FBandCount++)] = TSourceRect{x0, y, x1, y + 1};
}

void ConvertChanges(TChangeTracker& picture, const uint32_t (&lut)[256], uint32_t* out) {
    const TSourceRect whole{0, 0, picture.Width(), picture.Height()};
    const std::span<const TSourceRect> changed =
        picture.NeedFull() ? std::span<const TSourceRect>(&whole, 1) : picture.Bands();
    const size_t w = static_cast<size_t>(picture.Width());
    for (const TSourceRect& band : changed) {
        for (int32_t y = band.Y0; y < band.Y1; ++y) {
            const size_t row = static_cast<size_t>(y) * w;
            const uint8_t* src = picture.Pixels() + row;
            uint32_t* dst = out + row;
            for (int32_t x = band.X0; x < band.X1; ++x)
                dst[x] = lut[src[x]];
        }
    }
    picture.Drawn();
}

} // namespace lumo
