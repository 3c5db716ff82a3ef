#include "platform/display/window/NearestScaler.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumo {

namespace {

// Eight source pixels per step, read as one 64-bit word on little-endian machines.
constexpr bool kWordReads = std::endian::native == std::endian::little;

#if defined(__SSE2__)
// Four table entries as one vector: the loads go straight into vector registers.
inline __m128i Gather4(const uint32_t* lut, uint64_t v) {
    auto one = [&](int i) {
        return _mm_cvtsi32_si128(static_cast<int>(lut[(v >> (8 * i)) & 0xFF]));
    };
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(one(0), one(1)),
                              _mm_unpacklo_epi32(one(2), one(3)));
}
#endif

void ConvertRow(const uint8_t* s, int32_t n, const uint32_t* lut, uint32_t* d) {
    int32_t x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= n; x += 8) {
        uint64_t v;
        std::memcpy(&v, s + x, 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Gather4(lut, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), Gather4(lut, v >> 32));
    }
#else
    if constexpr (kWordReads) {
        for (; x + 8 <= n; x += 8) {
            uint64_t v;
            std::memcpy(&v, s + x, 8);
            for (int i = 0; i < 8; ++i)
                d[x + i] = lut[(v >> (8 * i)) & 0xFF];
        }
    }
#endif
    for (; x < n; ++x)
        d[x] = lut[s[x]];
}

// Each source pixel twice, into one target row or into two at once (a doubled row then costs
// no second pass over the first). A doubled pixel is stored as one 64-bit word.
template <bool TwoRows>
void ConvertRowDoubled(const uint8_t* s, int32_t n, const uint32_t* lut, uint32_t* d0,
                       uint32_t* d1) {
    int32_t x = 0;
#if defined(__SSE2__)
    auto store = [&](int32_t at, __m128i q) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d0 + at), q);
        if constexpr (TwoRows)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d1 + at), q);
    };
    for (; x + 8 <= n; x += 8) {
        uint64_t v;
        std::memcpy(&v, s + x, 8);
        const __m128i lo = Gather4(lut, v);
        const __m128i hi = Gather4(lut, v >> 32);
        store(2 * x, _mm_unpacklo_epi32(lo, lo));
        store(2 * x + 4, _mm_unpackhi_epi32(lo, lo));
        store(2 * x + 8, _mm_unpacklo_epi32(hi, hi));
        store(2 * x + 12, _mm_unpackhi_epi32(hi, hi));
    }
#endif
    auto put = [&](int32_t at, uint32_t px) {
        const uint64_t pair = uint64_t{px} * 0x100000001u;
        std::memcpy(d0 + 2 * at, &pair, 8);
        if constexpr (TwoRows)
            std::memcpy(d1 + 2 * at, &pair, 8);
    };
#if !defined(__SSE2__)
    if constexpr (kWordReads) {
        for (; x + 8 <= n; x += 8) {
            uint64_t v;
            std::memcpy(&v, s + x, 8);
            for (int i = 0; i < 8; ++i)
                put(x + i, lut[(v >> (8 * i)) & 0xFF]);
        }
    }
#endif
    for (; x < n; ++x)
        put(x, lut[s[x]]);
}

void ConvertRowRepeated(const uint8_t* s, int32_t n, int32_t factor, const uint32_t* lut,
                        uint32_t* d) {
    for (int32_t x = 0; x < n; ++x) {
        const uint32_t v = lut[s[x]];
        for (int32_t k = 0; k < factor; ++k)
            *d++ = v;
    }
}

// D[x] = Row[Map[x]].
void ExpandRow(const uint32_t* row, const int32_t* map, int32_t n, uint32_t* d) {
    int32_t x = 0;
#if defined(__SSE2__)
    auto one = [&](int32_t i) { return _mm_cvtsi32_si128(static_cast<int>(row[map[i]])); };
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_unpacklo_epi64(_mm_unpacklo_epi32(one(x), one(x + 1)),
                                            _mm_unpacklo_epi32(one(x + 2), one(x + 3))));
#endif
    for (; x < n; ++x)
        d[x] = row[map[x]];
}

// First[i]: the first target index whose source index is i or more (Map never decreases).
void BuildFirst(const std::vector<int32_t>& map, int32_t srcSize, std::vector<int32_t>& first) {
    first.resize(static_cast<size_t>(srcSize) + 1);
    size_t t = 0;
    for (int32_t i = 0; i <= srcSize; ++i) {
        while (t < map.size() && map[t] < i)
            ++t;
        first[static_cast<size_t>(i)] = static_cast<int32_t>(t);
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
    BuildFirst(FXMap, srcW, FXFirst);
    BuildFirst(FYMap, srcH, FYFirst);
    FConverted.resize(FWholeFactor > 0 ? 0 : static_cast<size_t>(srcW));
}

TViewport TNearestScaler::TargetOf(const TSourceRect& rect) const {
    if (rect.Empty())
        return {};
    TViewport t;
    t.X = FXFirst[static_cast<size_t>(rect.X0)];
    t.Y = FYFirst[static_cast<size_t>(rect.Y0)];
    t.W = FXFirst[static_cast<size_t>(rect.X1)] - t.X;
    t.H = FYFirst[static_cast<size_t>(rect.Y1)] - t.Y;
    return t;
}

TViewport TNearestScaler::RunRect(const uint8_t* src, int32_t srcPitch, const uint32_t* lut,
                                  uint8_t* dst, int32_t dstPitch, const TSourceRect& rect) {
    const TViewport t = TargetOf(rect);
    if (t.Empty())
        return t;
    const size_t spanBytes = static_cast<size_t>(t.W) * sizeof(uint32_t);
    auto rowAt = [&](int32_t y) {
        return dst + static_cast<std::ptrdiff_t>(y) * dstPitch +
               static_cast<std::ptrdiff_t>(t.X) * 4;
    };
    // Whole factors read the source span straight; other sizes go through the column map.
    const int32_t x0 = FWholeFactor > 0 ? rect.X0 : 0;
    const int32_t n = rect.X1 - rect.X0;
    const int32_t* map = FXMap.data() + t.X;
    int32_t y = t.Y;
    const int32_t yEnd = t.Y + t.H;
    while (y < yEnd) {
        const int32_t sy = FYMap[static_cast<size_t>(y)];
        // The target rows that show this source row (all inside the rectangle's rows).
        const int32_t rows = std::min(FYFirst[static_cast<size_t>(sy) + 1], yEnd) - y;
        const uint8_t* s = src + static_cast<std::ptrdiff_t>(sy) * srcPitch + x0;
        auto* row = reinterpret_cast<uint32_t*>(rowAt(y));
        int32_t done = 1;
        if (FWholeFactor == 1) {
            ConvertRow(s, n, lut, row);
        } else if (FWholeFactor == 2 && rows >= 2) {
            ConvertRowDoubled<true>(s, n, lut, row, reinterpret_cast<uint32_t*>(rowAt(y + 1)));
            done = 2;
        } else if (FWholeFactor == 2) {
            ConvertRowDoubled<false>(s, n, lut, row, nullptr);
        } else if (FWholeFactor > 2) {
            ConvertRowRepeated(s, n, FWholeFactor, lut, row);
        } else {
            // The source span through the table once, then each target column picks its
            // sample: two loads per target pixel instead of three.
            uint32_t* converted = FConverted.data();
            ConvertRow(s + rect.X0, n, lut, converted + rect.X0);
            ExpandRow(converted, map, t.W, row);
        }
        for (int32_t k = done; k < rows; ++k)
            std::memcpy(rowAt(y + k), row, spanBytes);
        y += rows;
    }
    return t;
}

} // namespace lumo
