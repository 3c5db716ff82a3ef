#include "platform/gdi/BmpRle.h"

namespace lumo {

namespace {

// The n-th pixel of a packed RLE4 byte sequence: high nibble first.
uint8_t Nibble(const uint8_t* bytes, size_t n) {
    const uint8_t b = bytes[n / 2];
    return (n & 1) != 0 ? static_cast<uint8_t>(b & 0x0F) : static_cast<uint8_t>(b >> 4);
}

} // namespace

TBmpStatus DecodeRle(const uint8_t* data, size_t size, uint32_t bitCount, int32_t width,
                     int32_t height, uint8_t* indices) {
    const auto w = static_cast<uint64_t>(width);
    const auto h = static_cast<uint64_t>(height);
    uint64_t x = 0;
    uint64_t y = 0; // counted from the bottom row, as the stream is
    size_t p = 0;
    // Every code consumes at least two bytes, so the loop ends within size / 2 turns.
    while (p < size) {
        if (size - p < 2)
            return TBmpStatus::Truncated;
        const uint8_t count = data[p];
        const uint8_t value = data[p + 1];
        p += 2;
        if (count > 0) {
            if (y >= h || x + count > w)
                return TBmpStatus::RleOverrun;
            uint8_t* row = indices + (h - 1 - y) * w;
            for (uint64_t i = 0; i < count; ++i) {
                row[x + i] = bitCount == 8 ? value : Nibble(&value, i & 1);
            }
            x += count;
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta: move right and up without drawing
            if (size - p < 2)
                return TBmpStatus::Truncated;
            x += data[p];
            y += data[p + 1];
            p += 2;
            if (x > w || y > h)
                return TBmpStatus::RleOverrun;
        } else { // absolute mode: value literal pixels, padded to a 16-bit boundary
            const size_t n = value;
            const size_t bytes = bitCount == 8 ? n : (n + 1) / 2;
            if (size - p < bytes)
                return TBmpStatus::Truncated;
            if (y >= h || x + n > w)
                return TBmpStatus::RleOverrun;
            uint8_t* row = indices + (h - 1 - y) * w;
            for (size_t i = 0; i < n; ++i)
                row[x + i] = bitCount == 8 ? data[p + i] : Nibble(data + p, i);
            x += n;
            // A stream that ends right after the last literal may omit the padding byte.
            p += bytes + (bytes & 1);
            if (p > size)
                p = size;
        }
    }
    return TBmpStatus::Ok;
}

} // namespace lumo
