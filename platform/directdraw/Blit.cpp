#include "platform/directdraw/Blit.h"

#include <array>
#include <cstring>

#include "platform/directdraw/PixelStore.h"

namespace lumo {

namespace ddblit {
namespace {

// One select per pixel and no branch, so that the compiler turns the loop into vector compares
// and blends (this file is built with the dynamic vectoriser cost model, see CMakeLists.txt).
// Both pixels are read before the select: a read of d[i] inside it is one clang (for wasm) may
// not do ahead of the compare, and the loop then stays scalar.
void RowKeyedOne(uint8_t* __restrict d, const uint8_t* __restrict s, size_t n, uint8_t key) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t v = s[i];
        const uint8_t under = d[i];
        d[i] = v == key ? under : v;
    }
}

// lo <= v <= hi as one unsigned compare: v - lo wraps above span for v < lo.
void RowKeyedRange(uint8_t* __restrict d, const uint8_t* __restrict s, size_t n, uint8_t lo,
                   uint8_t span) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t v = s[i];
        const uint8_t under = d[i];
        d[i] = static_cast<uint8_t>(v - lo) <= span ? under : v;
    }
}

void RowKeyed(uint8_t* d, const uint8_t* s, size_t n, uint8_t lo, uint8_t hi) {
    if (lo == hi)
        RowKeyedOne(d, s, n, lo);
    else
        RowKeyedRange(d, s, n, lo, static_cast<uint8_t>(hi - lo));
}

// Rows from the top when the destination lies before the source in memory, else from the
// bottom, so that no source row is overwritten before it is read.
template <class RowFn> void ForRowsOverlapSafe(const TRows& r, RowFn&& row) {
    if (r.Dst <= r.Src) {
        for (size_t y = 0; y < r.Height; ++y)
            row(r.Dst + y * r.DstPitch, r.Src + y * r.SrcPitch);
    } else {
        for (size_t y = r.Height; y-- > 0;)
            row(r.Dst + y * r.DstPitch, r.Src + y * r.SrcPitch);
    }
}

} // namespace

void Copy(const TRows& r) {
    if (r.Width == r.DstPitch && r.Width == r.SrcPitch) {
        std::memcpy(r.Dst, r.Src, r.Width * r.Height);
        return;
    }
    for (size_t y = 0; y < r.Height; ++y)
        std::memcpy(r.Dst + y * r.DstPitch, r.Src + y * r.SrcPitch, r.Width);
}

void CopyKeyed(const TRows& r, uint8_t lo, uint8_t hi) {
    if (lo == hi) {
        for (size_t y = 0; y < r.Height; ++y)
            RowKeyedOne(r.Dst + y * r.DstPitch, r.Src + y * r.SrcPitch, r.Width, lo);
        return;
    }
    const auto span = static_cast<uint8_t>(hi - lo);
    for (size_t y = 0; y < r.Height; ++y)
        RowKeyedRange(r.Dst + y * r.DstPitch, r.Src + y * r.SrcPitch, r.Width, lo, span);
}

void CopyOverlapping(const TRows& r) {
    ForRowsOverlapSafe(r, [&](uint8_t* d, const uint8_t* s) { std::memmove(d, s, r.Width); });
}

void CopyKeyedOverlapping(const TRows& r, uint8_t lo, uint8_t hi) {
    // A row of one surface may overlap its own destination row: key from a copy of it.
    alignas(ddpixels::kAlign) std::array<uint8_t, ddpixels::kMaxSide> row;
    const size_t n = r.Width < row.size() ? r.Width : row.size();
    ForRowsOverlapSafe(r, [&](uint8_t* d, const uint8_t* s) {
        std::memcpy(row.data(), s, n);
        RowKeyed(d, row.data(), n, lo, hi);
    });
}

} // namespace ddblit

} // namespace lumo
