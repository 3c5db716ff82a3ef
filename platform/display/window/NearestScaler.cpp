#include "platform/display/window/NearestScaler.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// One row at 1:1 or at a whole factor. Eight source pixels per step, read as one 64-bit word
// on little-endian machines; the stores of a doubled pixel are one 64-bit word too.
void ConvertRow(const uint8_t* s, int32_t n, const uint32_t* lut, uint32_t* d) {
    int32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 8 <= n; x += 8) {
            uint64_t v;
            std::memcpy(&v, s + x, 8);
            for (int i = 0; i < 8; ++i)
                d[x + i] = lut[(v >> (8 * i)) & 0xFF];
        }
    }
    for (; x < n; ++x)
        d[x] = lut[s[x]];
}

void ConvertRowDoubled(const uint8_t* s, int32_t n, const uint32_t* lut, uint32_t* d) {
    int32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 8 <= n; x += 8) {
            uint64_t v;
            std::memcpy(&v, s + x, 8);
            for (int i = 0; i < 8; ++i) {
                const uint64_t pair = uint64_t{lut[(v >> (8 * i)) & 0xFF]} * 0x100000001u;
                std::memcpy(d + 2 * (x + i), &pair, 8);
            }
        }
    }
    for (; x < n; ++x)
        d[2 * x] = d[2 * x + 1] = lut[s[x]];
}

void ConvertRowRepeated(const uint8_t* s, int32_t n, int32_t factor, const uint32_t* lut,
                        uint32_t* d) {
    for (int32_t x = 0; x < n; ++x) {
        const uint32_t v = lut[s[x]];
        for (int32_t k = 0; k < factor; ++k)
            *d++ = v;
    }
}

} // namespace

int32_t TNearestScaler::SourceIndex(int32_t target, int32_t srcSize, int32_t dstSize) {
    // (2t + 1) / 2 is the target pixel's centre; 64-bit so that no size overflows.
    return static_cast<int32_t>(((2 * int64_t{target} + 1) * srcSize) / (2 * int64_t{dstSize}));
}

void TNearestScaler::Configure(int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH) {
    if (Matches(srcW, srcH, dstW, dstH))
        return;
    FSrcW = srcW;
    FSrcH = srcH;
    FDstW = dstW;
    FDstH = dstH;
    FWholeFactor = dstW % srcW == 0 ? dstW / srcW : 0;
    FXMap.resize(static_cast<size_t>(dstW));
    for (int32_t x = 0; x < dstW; ++x)
        FXMap[static_cast<size_t>(x)] = SourceIndex(x, srcW, dstW);
    FYMap.resize(static_cast<size_t>(dstH));
    for (int32_t y = 0; y < dstH; ++y)
        FYMap[static_cast<size_t>(y)] = SourceIndex(y, srcH, dstH);
}

void TNearestScaler::Run(const uint8_t* src, int32_t srcPitch, const uint32_t* lut, uint8_t* dst,
                         int32_t dstPitch) const {
    const size_t rowBytes = static_cast<size_t>(FDstW) * sizeof(uint32_t);
    const uint8_t* previous = nullptr;
    int32_t previousSource = -1;
    for (int32_t y = 0; y < FDstH; ++y) {
        uint8_t* rowBytesPtr = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        const int32_t sy = FYMap[static_cast<size_t>(y)];
        if (sy == previousSource) {
            std::memcpy(rowBytesPtr, previous, rowBytes);
            previous = rowBytesPtr;
            continue;
        }
        const uint8_t* s = src + static_cast<std::ptrdiff_t>(sy) * srcPitch;
        auto* row = reinterpret_cast<uint32_t*>(rowBytesPtr);
        if (FWholeFactor == 1) {
            ConvertRow(s, FSrcW, lut, row);
        } else if (FWholeFactor == 2) {
            ConvertRowDoubled(s, FSrcW, lut, row);
        } else if (FWholeFactor > 2) {
            ConvertRowRepeated(s, FSrcW, FWholeFactor, lut, row);
        } else {
            const int32_t* map = FXMap.data();
            for (int32_t x = 0; x < FDstW; ++x)
                row[x] = lut[s[map[x]]];
        }
        previous = rowBytesPtr;
        previousSource = sy;
    }
}
