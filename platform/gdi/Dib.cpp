/*
 * Checks bitmap sizes and buffers, and scales bitmaps by picking source pixels without blending.
 * ScaleDib runs both checks first, because ScalePixels indexes its source unchecked, and then
 * resamples the one buffer that the depth uses.
 */
#include "platform/gdi/Dib.h"

namespace lumo {

bool DibSizeAllowed(int64_t width, int64_t height, uint32_t bitCount) {
    if (width <= 0 || height <= 0)
        return false;
    // Measures the decoded buffer, not the file's rows: a 1-bit image still takes a whole byte per
    // pixel.
    const uint64_t bytesPerPixel = bitCount <= 8 ? 1 : 4;
    // width and height are below 2^32 here, so the product cannot overflow 64 bits.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    return pixels <= MaxDibPixelBytes / bytesPerPixel;
}

bool DibIsConsistent(const TDib& dib) {
    if (dib.Width <= 0 || dib.Height <= 0 || dib.Colors.size() > 256)
        return false;
    const uint64_t pixels = static_cast<uint64_t>(dib.Width) * static_cast<uint64_t>(dib.Height);
    return dib.BitCount <= 8 ? dib.Indices.size() == pixels && dib.Rgb.empty()
                             : dib.Rgb.size() == pixels && dib.Indices.empty();
}

namespace {

template <typename T>
void ScalePixels(const std::vector<T>& src, int32_t srcW, int32_t srcH, std::vector<T>& dst,
                 int32_t w, int32_t h) {
    const auto sw = static_cast<uint64_t>(srcW);
    const auto sh = static_cast<uint64_t>(srcH);
    const auto dw = static_cast<uint64_t>(w);
    const auto dh = static_cast<uint64_t>(h);
    dst.resize(static_cast<size_t>(dw * dh));
    for (uint64_t y = 0; y < dh; ++y) {
        // Multiplying before dividing keeps the fraction: scaling 2 rows to 4 picks rows 0, 0, 1,
        // 1. As y is below dh, the row stays below sh.
        const uint64_t srcRow = y * sh / dh * sw;
        for (uint64_t x = 0; x < dw; ++x)
            dst[static_cast<size_t>(y * dw + x)] = src[static_cast<size_t>(srcRow + x * sw / dw)];
    }
}

} // namespace

bool ScaleDib(const TDib& src, int32_t width, int32_t height, TDib& out) {
    if (!DibSizeAllowed(width, height, src.BitCount) || !DibIsConsistent(src))
        return false;
    // Filled aside, so out may be the same object as src.
    TDib scaled;
    scaled.Width = width;
    scaled.Height = height;
    scaled.BitCount = src.BitCount;
    scaled.Colors = src.Colors;
    if (src.BitCount <= 8)
        ScalePixels(src.Indices, src.Width, src.Height, scaled.Indices, width, height);
    else
        ScalePixels(src.Rgb, src.Width, src.Height, scaled.Rgb, width, height);
    out = std::move(scaled);
    return true;
}

} // namespace lumo
