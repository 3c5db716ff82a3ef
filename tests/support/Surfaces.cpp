#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"

namespace lumo {

namespace {

size_t At(const TPixelTarget& t, int32_t x, int32_t y) {
    return static_cast<size_t>(y) * static_cast<size_t>(t.Pitch) + static_cast<size_t>(x);
}

} // namespace

std::vector<uint8_t> ReadSurface(IDirectDrawSurface* Surface) {
    std::vector<uint8_t> out;
    HDC dc = nullptr;
    if (Surface == nullptr)
        return out;
    if (Surface->GetDC(&dc) != DD_OK || dc == nullptr) {
        ADD_FAILURE() << "the surface's pixels cannot be read (GetDC failed)";
        return out;
    }
    const TPixelTarget& t = dc->Target();
    out.reserve(static_cast<size_t>(t.Width) * static_cast<size_t>(t.Height));
    for (int32_t y = 0; y < t.Height; ++y)
        for (int32_t x = 0; x < t.Width; ++x)
            out.push_back(t.Pixels[At(t, x, y)]);
    EXPECT_EQ(DD_OK, Surface->ReleaseDC(dc));
    return out;
}

void WriteSurface(IDirectDrawSurface* Surface, const std::vector<uint8_t>& Pixels) {
    HDC dc = nullptr;
    ASSERT_NE(Surface, nullptr);
    ASSERT_EQ(DD_OK, Surface->GetDC(&dc));
    const TPixelTarget& t = dc->Target();
    const size_t width = static_cast<size_t>(t.Width);
    EXPECT_EQ(Pixels.size(), width * static_cast<size_t>(t.Height));
    if (Pixels.size() == width * static_cast<size_t>(t.Height))
        for (int32_t y = 0; y < t.Height; ++y)
            for (int32_t x = 0; x < t.Width; ++x)
                t.Pixels[At(t, x, y)] =
                    Pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
    Surface->ReleaseDC(dc);
}

void FillSurface(IDirectDrawSurface* Surface, uint8_t Value) {
    HDC dc = nullptr;
    ASSERT_NE(Surface, nullptr);
    ASSERT_EQ(DD_OK, Surface->GetDC(&dc));
    const TPixelTarget& t = dc->Target();
    for (int32_t y = 0; y < t.Height; ++y)
        for (int32_t x = 0; x < t.Width; ++x)
            t.Pixels[At(t, x, y)] = Value;
    Surface->ReleaseDC(dc);
}

} // namespace lumo
