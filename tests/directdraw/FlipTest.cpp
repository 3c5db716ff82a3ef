// Flip: the back buffer stays the drawing target, the front picture is shown through the
// primary's palette, and what may not flip is refused.
#include <vector>

#include "tests/support/DirectDrawFixture.h"

namespace lumo {

namespace {

class FlipTest : public DDChainTest {
protected:
    uint32_t Shown(int32_t x, int32_t y) const {
        return Display.Frame[static_cast<size_t>(y * Display.FrameWidth + x)];
    }
};

TEST_F(FlipTest, BackBufferStaysTheTargetAndTheFrontIsShown) {
    // No palette set: the default 3-3-2 colours (224 is red, 3 is blue).
    Fill(Back, 224);
    ASSERT_DD(DD_OK, Primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(1, Display.Presents);
    EXPECT_TRUE(Display.LastWait);
    ASSERT_EQ(640, Display.FrameWidth);
    ASSERT_EQ(480, Display.FrameHeight);
    EXPECT_EQ(0xFF0000u, Shown(0, 0));
    EXPECT_EQ(0xFF0000u, Shown(639, 479));
    EXPECT_EQ(Back, BackBufferOf(Primary));
    EXPECT_EQ(std::vector<uint8_t>(640 * 480, 224), Read(Primary));

    // The pictures were swapped, not copied: the back buffer now holds the old front.
    EXPECT_EQ(std::vector<uint8_t>(640 * 480, 0), Read(Back));
    Fill(Back, 3);
    ASSERT_DD(DD_OK, Primary->Flip(nullptr, 0));
    EXPECT_FALSE(Display.LastWait);
    EXPECT_EQ(0x0000FFu, Shown(320, 240));
    EXPECT_EQ(std::vector<uint8_t>(640 * 480, 224), Read(Back));
}

TEST_F(FlipTest, ThePrimarysPaletteGivesTheColours) {
    IDirectDrawPalette* pal = MakePalette(DD, {{0, 0, 0, 0}, {1, 2, 3, 0}, {250, 128, 7, 0}});
    ASSERT_DD(DD_OK, Primary->SetPalette(pal));
    std::vector<uint8_t> picture(640 * 480, 1);
    picture[5 * 640 + 7] = 2;
    Write(Back, picture);
    ASSERT_DD(DD_OK, Primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(0x010203u, Shown(0, 0));
    EXPECT_EQ(0xFA8007u, Shown(7, 5));
    // A palette set on the back buffer alone does not colour the display.
    IDirectDrawPalette* other = MakePalette(DD, {{9, 9, 9, 0}, {9, 9, 9, 0}});
    ASSERT_DD(DD_OK, Back->SetPalette(other));
    ASSERT_DD(DD_OK, Primary->Flip(nullptr, DDFLIP_WAIT));
    ASSERT_DD(DD_OK, Primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(0x010203u, Shown(0, 0));
    other->Release();
    pal->Release();
}

TEST_F(FlipTest, OnlyTheFrontOfAChainFlips) {
    IDirectDrawSurface* off = MakeOffscreen(DD, 64, 64);
    EXPECT_DD(DDERR_NOTFLIPPABLE, Back->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_DD(DDERR_NOTFLIPPABLE, off->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_DD(DDERR_INVALIDPARAMS, Primary->Flip(Back, DDFLIP_WAIT));
    EXPECT_DD(DDERR_INVALIDPARAMS, Primary->Flip(nullptr, 0x2));
    EXPECT_EQ(0, Display.Presents);

    DDSCAPS caps{DDSCAPS_OFFSCREENPLAIN};
    IDirectDrawSurface* found = off;
    EXPECT_DD(DDERR_NOTFOUND, Primary->GetAttachedSurface(&caps, &found));
    EXPECT_EQ(nullptr, found);
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    EXPECT_DD(DDERR_NOTFOUND, off->GetAttachedSurface(&caps, &found));
    EXPECT_DD(DDERR_NOTFOUND, Back->GetAttachedSurface(&caps, &found));
    EXPECT_DD(DDERR_INVALIDPARAMS, Primary->GetAttachedSurface(nullptr, &found));
    off->Release();
}

TEST_F(FlipTest, NoFlipWhileADCIsOutOnTheChain) {
    for (IDirectDrawSurface* s : {Primary, Back}) {
        HDC dc = nullptr;
        ASSERT_DD(DD_OK, s->GetDC(&dc));
        EXPECT_DD(DDERR_SURFACEBUSY, Primary->Flip(nullptr, DDFLIP_WAIT));
        ASSERT_DD(DD_OK, s->ReleaseDC(dc));
    }
    EXPECT_DD(DD_OK, Primary->Flip(nullptr, DDFLIP_WAIT));
}

TEST_F(FlipTest, NoFlipOnceTheDisplayIsGivenBack) {
    DD->Release();
    DD = nullptr;
    EXPECT_EQ(1, Display.EndExclusives);
    EXPECT_DD(DDERR_NOEXCLUSIVEMODE, Primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(0, Display.Presents);
}

} // namespace

} // namespace lumo
