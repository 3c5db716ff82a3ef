// libFuzzer target: BMP decoding as a file, the same bytes as a bitmap resource through
// LoadImageA (with resizing), then the loaded bitmap stretched onto small 8-bit targets.
// Also compiled into the GDI unit tests, which replay the corpus and every kept crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/BmpDecoder.h"
#include "platform/gdi/Gdi.h"

using namespace lumo;

namespace {

int Signed(uint8_t b) {
    return static_cast<int8_t>(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDib dib;
    if (DecodeBmpFile(data, size, dib) == TBmpStatus::Ok) {
        // A decoded bitmap holds exactly its pixels, as indices or as colours by its depth.
        const size_t pixels = static_cast<size_t>(dib.Width) * static_cast<size_t>(dib.Height);
        const bool indexed = dib.BitCount <= 8;
        if (dib.Width <= 0 || dib.Height <= 0 ||
            (indexed ? dib.Indices.size() : dib.Rgb.size()) != pixels)
            std::abort();
    }
    if (size < 14)
        return 0;

    // After the file header comes what a resource holds. The header's size and reserved fields
    // (bytes 2 to 9) are never read by the decoder, so they choose the resize and the blit.
    RegisterBitmapResource("FUZZ", std::vector<uint8_t>(data + 14, data + size));
    HBITMAP bitmap = LoadImageA(GetModuleHandleA(nullptr), "FUZZ", IMAGE_BITMAP, data[2] % 17,
                                data[3] % 17, LR_CREATEDIBSECTION);
    ClearBitmapResources();
    if (bitmap == nullptr)
        return 0;

    BITMAP record{};
    GetObjectA(bitmap, sizeof record, &record);
    static PALETTEENTRY palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                      static_cast<uint8_t>(i * 7), 0};
    static uint8_t pixels[24 * 24];
    HDC surface = CreateSurfaceDC({pixels, 24, 24, 24, palette});
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, bitmap);
    const int sw = (data[4] & 1) != 0 ? -record.bmWidth : record.bmWidth;
    const int sh = (data[5] & 1) != 0 ? -record.bmHeight : record.bmHeight;
    StretchBlt(surface, Signed(data[6]) / 4, Signed(data[7]) / 4, Signed(data[8]) / 2,
               Signed(data[9]) / 2, memory, Signed(data[4]) / 8, Signed(data[5]) / 8, sw, sh,
               SRCCOPY);
    // An 8-bit bitmap is a target itself: stretch it onto its own pixels.
    StretchBlt(memory, Signed(data[8]) / 8, Signed(data[9]) / 8, record.bmWidth, -record.bmHeight,
               memory, 0, 0, Signed(data[6]), Signed(data[7]), SRCCOPY);
    DeleteDC(memory);
    DeleteSurfaceDC(surface);
    DeleteObject(bitmap);
    return 0;
}
