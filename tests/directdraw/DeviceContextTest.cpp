// GetDC and ReleaseDC: one device context at a time, on the surface's own pixels, matching
// colours against the right palette.
#include <vector>

#include "tests/support/DirectDrawFixture.h"

namespace lumo {

namespace {

class DeviceContextTest : public DDChainTest {
protected:
    void SetUp() override {
        DDChainTest::SetUp();
        Off = MakeOffscreen(DD, 100, 30);
    }
    void TearDown() override {
        Off->Release();
        DDChainTest::TearDown();
    }
    // Entry 1 of the palette a DC of s matches against.
    static PALETTEENTRY DCColour1(IDirectDrawSurface* s) {
        HDC dc = nullptr;
        EXPECT_DD(DD_OK, s->GetDC(&dc));
        const PALETTEENTRY e = dc->Target().Palette[1];
        EXPECT_DD(DD_OK, s->ReleaseDC(dc));
        return e;
    }

    IDirectDrawSurface* Off = nullptr;
};

TEST_F(DeviceContextTest, OneDCAtATime) {
    HDC dc = nullptr;
    ASSERT_DD(DD_OK, Off->GetDC(&dc));
    ASSERT_NE(nullptr, dc);
    EXPECT_EQ(1u, ddfaults::LiveDCs());
    const TPixelTarget& t = dc->Target();
    EXPECT_EQ(100, t.Width);
    EXPECT_EQ(30, t.Height);
    EXPECT_EQ(128, t.Pitch);
    t.Pixels[2 * t.Pitch + 99] = 42; // drawing through the DC reaches the surface

    HDC second = reinterpret_cast<HDC>(&dc);
    EXPECT_DD(DDERR_DCALREADYCREATED, Off->GetDC(&second));
    EXPECT_EQ(nullptr, second);
    HDC other = nullptr;
    ASSERT_DD(DD_OK, Back->GetDC(&other));
    EXPECT_DD(DDERR_INVALIDPARAMS, Off->ReleaseDC(other));
    EXPECT_DD(DDERR_INVALIDPARAMS, Off->ReleaseDC(nullptr));
    EXPECT_DD(DD_OK, Back->ReleaseDC(other));
    EXPECT_DD(DD_OK, Off->ReleaseDC(dc));
    EXPECT_DD(DDERR_NOTLOCKED, Off->ReleaseDC(dc));
    EXPECT_DD(DDERR_INVALIDPARAMS, Off->GetDC(nullptr));

    EXPECT_EQ(42, Read(Off)[2 * 100 + 99]);
}

TEST_F(DeviceContextTest, ColoursComeFromTheSurfaceThenThePrimaryThenTheDefault) {
    // No palette anywhere: the 3-3-2 entry 1 is (0, 0, 85).
    EXPECT_EQ((PALETTEENTRY{0, 0, 85, 0}), DCColour1(Off));
    IDirectDrawPalette* display = MakePalette(DD, {{0, 0, 0, 0}, {10, 20, 30, 0}});
    IDirectDrawPalette* own = MakePalette(DD, {{0, 0, 0, 0}, {40, 50, 60, 0}});
    ASSERT_DD(DD_OK, Primary->SetPalette(display));
    EXPECT_EQ((PALETTEENTRY{10, 20, 30, 0}), DCColour1(Off));
    EXPECT_EQ((PALETTEENTRY{10, 20, 30, 0}), DCColour1(Back));
    ASSERT_DD(DD_OK, Off->SetPalette(own));
    EXPECT_EQ((PALETTEENTRY{40, 50, 60, 0}), DCColour1(Off));
    // Another DirectDraw object's primary is not looked at.
    IDirectDraw* dd2 = nullptr;
    ASSERT_DD(DD_OK, DirectDrawCreate(nullptr, &dd2, nullptr));
    IDirectDrawSurface* foreign = MakeOffscreen(dd2, 8, 8);
    EXPECT_EQ((PALETTEENTRY{0, 0, 85, 0}), DCColour1(foreign));
    foreign->Release();
    dd2->Release();
    // The DC keeps its colours even when the palettes go while it is out.
    HDC dc = nullptr;
    ASSERT_DD(DD_OK, Back->GetDC(&dc));
    ASSERT_DD(DD_OK, Primary->SetPalette(nullptr));
    display->Release();
    EXPECT_EQ((PALETTEENTRY{10, 20, 30, 0}), dc->Target().Palette[1]);
    ASSERT_DD(DD_OK, Back->ReleaseDC(dc));
    EXPECT_EQ((PALETTEENTRY{0, 0, 85, 0}), DCColour1(Back));
    own->Release();
}

} // namespace

} // namespace lumo
