// Objects given back in any order: nothing is used after it is freed (the sanitizer build
// checks), nothing leaks (the fixture checks), and what is left keeps working.
#include <algorithm>
#include <array>
#include <vector>

#include "tests/support/DirectDrawFixture.h"

namespace lumo {

namespace {

using ReleaseOrderTest = DDTest;

// The red of entry 1 of the colours a DC of s matches against.
int DCColour1Red(IDirectDrawSurface* s) {
    HDC dc = nullptr;
    EXPECT_DD(DD_OK, s->GetDC(&dc));
    if (dc == nullptr)
        return -1;
    const int red = dc->Target().Palette[1].peRed;
    EXPECT_DD(DD_OK, s->ReleaseDC(dc));
    return red;
}

TEST_F(ReleaseOrderTest, EveryOrderOfTheFourObjects) {
    enum { kDD, kPrimary, kImage, kPalette };
    std::array<int, 4> order{kDD, kPrimary, kImage, kPalette};
    do {
        IDirectDraw* dd = MakeDirectDraw();
        IDirectDrawSurface* primary = MakePrimary(dd);
        IDirectDrawSurface* back = BackBufferOf(primary);
        IDirectDrawSurface* image = MakeOffscreen(dd, 64, 64);
        IDirectDrawPalette* pal = MakePalette(dd, {{0, 0, 0, 0}, {5, 6, 7, 0}});
        ASSERT_DD(DD_OK, primary->SetPalette(pal));
        ASSERT_DD(DD_OK, image->SetPalette(pal));
        DDCOLORKEY key{1, 1};
        ASSERT_DD(DD_OK, image->SetColorKey(DDCKEY_SRCBLT, &key));

        std::array<bool, 4> alive{true, true, true, true};
        for (int which : order) {
            switch (which) {
            case kDD:
                EXPECT_EQ(0u, dd->Release());
                break;
            case kPrimary:
                EXPECT_EQ(0u, primary->Release());
                break;
            case kImage:
                EXPECT_EQ(0u, image->Release());
                break;
            case kPalette: // the surfaces still alive hold it
                EXPECT_EQ((alive[kPrimary] ? 1u : 0u) + (alive[kImage] ? 1u : 0u), pal->Release());
                break;
            }
            alive[static_cast<size_t>(which)] = false;
            // Whatever is left still answers, and its DC still finds colours.
            if (alive[kImage]) {
                EXPECT_DD(DD_OK, image->BltFast(0, 0, image, nullptr, DDBLTFAST_SRCCOLORKEY));
                EXPECT_EQ(5, DCColour1Red(image));
            }
            if (alive[kPrimary]) {
                if (alive[kImage]) {
                    EXPECT_DD(DD_OK, back->BltFast(10, 10, image, nullptr, 0));
                }
                EXPECT_DD(alive[kDD] ? DD_OK : DDERR_NOEXCLUSIVEMODE,
                          primary->Flip(nullptr, DDFLIP_WAIT));
                EXPECT_EQ(5, DCColour1Red(back));
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ReleaseOrderTest, ABackBufferHeldByACallerOutlivesItsPrimary) {
    IDirectDraw* dd = MakeDirectDraw();
    IDirectDrawSurface* primary = MakePrimary(dd);
    IDirectDrawSurface* back = BackBufferOf(primary);
    EXPECT_EQ(2u, back->AddRef()); // the chain's reference and ours
    EXPECT_EQ(0u, primary->Release());
    EXPECT_EQ(1u, ddfaults::LiveSurfaces());
    Fill(back, 4);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* none = nullptr;
    EXPECT_DD(DDERR_NOTFOUND, back->GetAttachedSurface(&caps, &none));
    EXPECT_DD(DDERR_NOTFLIPPABLE, back->Flip(nullptr, 0));
    // The primary is gone, so a new one may be made.
    IDirectDrawSurface* again = MakePrimary(dd);
    again->Release();
    EXPECT_EQ(0u, back->Release());
    dd->Release();
}

TEST_F(ReleaseOrderTest, AStrayReleaseOfTheBackBufferDoesNotFreeIt) {
    IDirectDraw* dd = MakeDirectDraw();
    IDirectDrawSurface* primary = MakePrimary(dd);
    IDirectDrawSurface* back = BackBufferOf(primary);
    EXPECT_EQ(1u, back->Release());
    EXPECT_EQ(1u, back->Release());
    Fill(back, 4);
    EXPECT_DD(DD_OK, primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(0u, primary->Release());
    dd->Release();
}

TEST_F(ReleaseOrderTest, ASurfaceReleasedWithItsDCOutTakesTheDCWithIt) {
    IDirectDraw* dd = MakeDirectDraw();
    IDirectDrawSurface* primary = MakePrimary(dd);
    IDirectDrawSurface* off = MakeOffscreen(dd, 16, 16);
    HDC a = nullptr;
    HDC b = nullptr;
    ASSERT_DD(DD_OK, off->GetDC(&a));
    ASSERT_DD(DD_OK, BackBufferOf(primary)->GetDC(&b));
    EXPECT_EQ(2u, ddfaults::LiveDCs());
    off->Release();
    primary->Release();
    dd->Release();
}

TEST_F(ReleaseOrderTest, ASurfaceKeepsItsPaletteAliveAndRefusesForeignOnes) {
    IDirectDraw* dd = MakeDirectDraw();
    IDirectDrawSurface* primary = MakePrimary(dd);
    IDirectDrawPalette* pal = MakePalette(dd, {{0, 0, 0, 0}, {1, 2, 3, 0}});
    ASSERT_DD(DD_OK, primary->SetPalette(pal));
    ASSERT_DD(DD_OK, primary->SetPalette(pal)); // again: must not drop the last reference
    EXPECT_EQ(1u, pal->Release()) << "the primary's reference is left";
    EXPECT_EQ(1u, ddfaults::LivePalettes());
    Fill(BackBufferOf(primary), 1);
    ASSERT_DD(DD_OK, primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(0x010203u, Display.Frame[0]);

    class TForeign : public IDirectDrawPalette {
    public:
        DWORD AddRef() override { return 1; }
        DWORD Release() override { return 1; }
        HRESULT GetEntries(DWORD, DWORD, DWORD, PALETTEENTRY*) override { return DD_OK; }
    } foreign;
    EXPECT_DD(DDERR_INVALIDOBJECT, primary->SetPalette(&foreign));
    primary->Release();
    EXPECT_EQ(0u, ddfaults::LivePalettes());
    dd->Release();
}

} // namespace

} // namespace lumo
