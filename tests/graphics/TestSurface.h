#pragma once
// An 8-bit pixel target with a device context on it, for drawing tests. Its palette holds the
// few colours the tests draw with at fixed indices, and a ramp of in-between colours elsewhere,
// so that a blended (anti-aliased) pixel would find an index of its own.
#include <cstdint>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/graphics/Colors.h"

namespace lumo {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 1;
constexpr uint8_t kRed = 2;
constexpr uint8_t kBlue = 3;
constexpr uint8_t kBackground = 4;

class TTestSurface {
public:
    TTestSurface(int Width, int Height, uint8_t Fill = kBackground);
    ~TTestSurface();
    TTestSurface(const TTestSurface&) = delete;
    TTestSurface& operator=(const TTestSurface&) = delete;

    HDC Dc() const { return FDc; }
    int Width() const { return FTarget.Width; }
    int Height() const { return FTarget.Height; }
    uint8_t At(int X, int Y) const { return FPixels[static_cast<size_t>(Y * Width() + X)]; }
    const std::vector<uint8_t>& Pixels() const { return FPixels; }
    void Clear(uint8_t Fill = kBackground);
    // How many pixels hold Index.
    int Count(uint8_t Index) const;
    // Writes a binary PPM of the pixels, for looking at a picture while debugging a test.
    void WritePpm(const char* Path) const;

private:
    std::vector<PALETTEENTRY> FPalette;
    std::vector<uint8_t> FPixels;
    TPixelTarget FTarget;
    HDC FDc = nullptr;
};

} // namespace lumo
