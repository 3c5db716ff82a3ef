#include "platform/gdi/BitmapObject.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace lumo {

TBitmapObject::TBitmapObject(TDib dib, bool stock) : FDib(std::move(dib)), FStock(stock) {
    if (!DibIsConsistent(FDib))
        throw std::invalid_argument("TBitmapObject: pixels do not match size and depth");
    const size_t n = std::min<size_t>(FDib.Colors.size(), FPalette.size());
    for (size_t i = 0; i < n; ++i) {
        const RGBQUAD& c = FDib.Colors[i];
        FPalette[i] = {c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
    }
}

TBitmapObject::~TBitmapObject() {
    // Deleted behind GDI's back while selected: leave the DC without pixels, not dangling.
    if (FSelectedInto != nullptr && IsDeviceContext(FSelectedInto) &&
        FSelectedInto->SelectedBitmap() == this) {
        FSelectedInto->SetSelectedBitmap(nullptr);
        FSelectedInto->SetTarget({});
    }
}

int32_t TBitmapObject::WidthBytes() const {
    return static_cast<int32_t>(DibStride(static_cast<uint64_t>(FDib.Width), FDib.BitCount));
}

TPixelTarget TBitmapObject::Target() {
    if (FDib.BitCount != 8)
        return {};
    return {FDib.Indices.data(), FDib.Width, FDib.Height, FDib.Width, FPalette.data()};
}

HBITMAP StockBitmap() {
    // Made once and never freed: every memory DC may hold it until the program ends.
    static TBitmapObject* const stock = [] {
        TDib dib;
        dib.Width = 1;
        dib.Height = 1;
        dib.BitCount = 1;
        dib.Colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
        dib.Indices = {0};
        return new TBitmapObject(std::move(dib), true);
    }();
    return stock;
}

namespace {
// The record as the original platform lays it out: every field but the trailing bits pointer.
// 24 bytes where pointers are 8 (padding before the pointer), 20 where they are 4 (wasm32).
constexpr int BitmapRecordSize = static_cast<int>(offsetof(BITMAP, bmBits));
static_assert(BitmapRecordSize == (sizeof(void*) == 8 ? 24 : 20));
} // namespace

int GetObjectA(HGDIOBJ object, int size, void* out) {
    if (!IsGdiObject(object))
        return 0;
    const auto* bitmap = dynamic_cast<const TBitmapObject*>(object);
    if (bitmap == nullptr)
        return 0;
    if (out == nullptr)
        return static_cast<int>(sizeof(BITMAP));
    if (size < BitmapRecordSize)
        return 0;
    BITMAP record;
    record.bmType = 0;
    record.bmWidth = bitmap->Width();
    record.bmHeight = bitmap->Height();
    record.bmWidthBytes = bitmap->WidthBytes();
    record.bmPlanes = 1;
    record.bmBitsPixel = bitmap->BitCount();
    record.bmBits = nullptr;
    const size_t n = std::min(static_cast<size_t>(size), sizeof(BITMAP));
    std::memcpy(out, &record, n);
    return static_cast<int>(n);
}

} // namespace lumo
