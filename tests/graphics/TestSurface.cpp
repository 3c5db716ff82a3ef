/*
 * Builds a palette and a pixel buffer in memory and puts a device context on them, so that tests
 * can draw through a canvas and then read back palette indices. The constructor fills the palette
 * before it creates the context, and the destructor deletes the context while the buffers still
 * exist.
 */
#include "tests/graphics/TestSurface.h"

#include <algorithm>
#include <cstdio>

namespace lumo {

TTestSurface::TTestSurface(int Width, int Height, uint8_t Fill)
    : FPalette(256), FPixels(static_cast<size_t>(Width * Height), Fill) {
    for (size_t i = 5; i < 256; ++i)
        FPalette[i] = {static_cast<uint8_t>(i), 128, static_cast<uint8_t>(255 - i), 0};
    FPalette[kBlack] = {0, 0, 0, 0};
    FPalette[kWhite] = {255, 255, 255, 0};
    FPalette[kRed] = {255, 0, 0, 0};
    FPalette[kBlue] = {0, 0, 255, 0};
    FPalette[kBackground] = {10, 20, 30, 0};
    // The target points into both vectors, so neither may be resized while the context is in use.
    FTarget = {FPixels.data(), Width, Height, Width, FPalette.data()};
    FDc = CreateSurfaceDC(FTarget);
}

TTestSurface::~TTestSurface() {
    DeleteSurfaceDC(FDc);
}

void TTestSurface::Clear(uint8_t Fill) {
    std::fill(FPixels.begin(), FPixels.end(), Fill);
}

int TTestSurface::Count(uint8_t Index) const {
    return static_cast<int>(std::count(FPixels.begin(), FPixels.end(), Index));
}

void TTestSurface::WritePpm(const char* Path) const {
    FILE* f = std::fopen(Path, "wb");
    if (f == nullptr)
        return;
    std::fprintf(f, "P6 %d %d 255\n", Width(), Height());
    for (uint8_t i : FPixels) {
        const PALETTEENTRY& e = FPalette[i];
        std::fputc(e.peRed, f);
        std::fputc(e.peGreen, f);
        std::fputc(e.peBlue, f);
    }
    std::fclose(f);
}

} // namespace lumo
