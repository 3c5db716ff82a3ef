// BltFast: the unscaled copy, its colour key range, and the rectangles it refuses.
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/support/DirectDrawFixture.h"

namespace lumo {

namespace {

// A 640x480 back buffer and a 64x64 source with a pattern in which no two neighbours agree.
class BltFastTest : public DDChainTest {
protected:
    // The base set-up runs first because it supplies the DD and Back used here. Back starts as a
    // uniform 0xEE, so a pixel that a blit touched by mistake stands out.
    void SetUp() override {
        DDChainTest::SetUp();
        Cell = MakeOffscreen(DD, 64, 64);
        std::vector<uint8_t> pattern(64 * 64);
        // Going right adds 7 modulo 256 (8 across a row end), and going down adds 64 * 7 + 1 =
        // 449, which is 193 modulo 256. A copy that is one column or one row off therefore gives
        // wrong values.
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = static_cast<uint8_t>(i * 7 + i / 64);
        Write(Cell, pattern);
        Fill(Back, 0xEE);
    }
    void TearDown() override {
        Cell->Release();
        DDChainTest::TearDown();
    }

    // BltFast takes unsigned positions, so a negative one arrives wrapped modulo 2^32: -1 becomes
    // 0xFFFFFFFF. The refusal cases rely on this conversion being well defined.
    static DWORD Signed(int32_t v) { return static_cast<DWORD>(v); }

    IDirectDrawSurface* Cell = nullptr;
};

TEST_F(BltFastTest, CopiesTheSourceRectangleExactlyAndNothingElse) {
    const std::vector<uint8_t> src = Read(Cell);
    // Right and bottom are exclusive: 55 - 5 = 50 columns and 40 - 9 = 31 rows.
    const RECT r{5, 9, 55, 40}; // 50x31 at an odd place
    ASSERT_DD(DD_OK, Back->BltFast(101, 3, Cell, &r, DDBLTFAST_NOCOLORKEY));
    const std::vector<uint8_t> dst = Read(Back);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            // The copy covers columns 101 to 150 and rows 3 to 33. Destination (101, 3) maps to
            // source (5, 9), index 9 * 64 + 5 = 581. Pixels outside must still hold the 0xEE from
            // SetUp.
            const bool inside = x >= 101 && x < 151 && y >= 3 && y < 34;
            const uint8_t want =
                inside ? src[static_cast<size_t>((y - 3 + 9) * 64 + (x - 101 + 5))] : 0xEE;
            ASSERT_EQ(want, dst[static_cast<size_t>(y * 640 + x)]) << x << "," << y;
        }
}

TEST_F(BltFastTest, NullRectangleMeansTheWholeSource) {
    // 576 + 64 = 640 and 416 + 64 = 480, so the whole source fits exactly into the bottom right
    // corner. Its last pixel must then land on the last pixel of the back buffer.
    ASSERT_DD(DD_OK, Back->BltFast(576, 416, Cell, nullptr, DDBLTFAST_NOCOLORKEY));
    const std::vector<uint8_t> src = Read(Cell);
    const std::vector<uint8_t> dst = Read(Back);
    EXPECT_EQ(src[0], dst[416 * 640 + 576]);
    EXPECT_EQ(src[64 * 64 - 1], dst[640 * 480 - 1]);
}

TEST_F(BltFastTest, PositionsMustKeepTheRectangleWhollyInside) {
    struct Case {
        int32_t X, Y;
        HRESULT Expected;
    };
    // The last positions that fit are 640 - 64 = 576 and 480 - 64 = 416; one more in either
    // direction is refused, not clipped. Near the int32 maximum, position plus 64 overflows 32-bit
    // signed arithmetic, so a bounds check that adds in that type could take the sum for a small
    // or negative edge.
    const Case cases[] = {
        {0, 0, DD_OK},
        {576, 0, DD_OK},
        {0, 416, DD_OK},
        {576, 416, DD_OK},
        {577, 0, DDERR_INVALIDRECT},
        {0, 417, DDERR_INVALIDRECT},
        {-1, 0, DDERR_INVALIDRECT},
        {0, -1, DDERR_INVALIDRECT},
        {-64, 100, DDERR_INVALIDRECT},
        {100, -30000, DDERR_INVALIDRECT},
        {640, 0, DDERR_INVALIDRECT},
        {std::numeric_limits<int32_t>::min(), 0, DDERR_INVALIDRECT},
        {std::numeric_limits<int32_t>::max(), 0, DDERR_INVALIDRECT},
        {0, std::numeric_limits<int32_t>::max() - 10, DDERR_INVALIDRECT},
    };
    const RECT whole{0, 0, 64, 64};
    for (const Case& c : cases) {
        // An accepted case leaves pixels behind, so the buffer is refilled before each one;
        // otherwise the comparison after a refusal would see the earlier drawing.
        Fill(Back, 0xEE);
        EXPECT_DD(c.Expected, Back->BltFast(Signed(c.X), Signed(c.Y), Cell, &whole, 0))
            << c.X << "," << c.Y;
        if (c.Expected != DD_OK) {
            EXPECT_EQ(std::vector<uint8_t>(640 * 480, 0xEE), Read(Back)) << "drawn anyway";
        }
    }
}

TEST_F(BltFastTest, SourceRectanglesMustBeNonEmptyAndInsideTheSource) {
    // The rows cover edges below 0, edges past 64, empty rectangles, reversed ones, and one that
    // starts just beyond the last column. The last two have extreme edges: computing a width as 1
    // minus the int32 minimum would overflow.
    const RECT refused[] = {
        {-1, 0, 10, 10},
        {0, -1, 10, 10},
        {0, 0, 65, 10},
        {0, 0, 10, 65},
        {10, 10, 10, 20},
        {10, 10, 20, 10},
        {20, 0, 10, 5},
        {0, 20, 5, 10},
        {64, 0, 65, 1},
        {std::numeric_limits<int32_t>::min(), 0, 1, 1},
        {0, 0, std::numeric_limits<int32_t>::max(), 1},
    };
    for (const RECT& r : refused) {
        EXPECT_DD(DDERR_INVALIDRECT, Back->BltFast(0, 0, Cell, &r, DDBLTFAST_NOCOLORKEY))
            << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
    // One comparison covers the whole loop: the buffer was filled in SetUp and none of the refused
    // calls may have drawn.
    EXPECT_EQ(std::vector<uint8_t>(640 * 480, 0xEE), Read(Back));
    // The smallest rectangle, a single pixel, goes from the source's last pixel to the
    // destination's last. It draws, so it has to follow the comparison above.
    const RECT corner{63, 63, 64, 64};
    EXPECT_DD(DD_OK, Back->BltFast(639, 479, Cell, &corner, DDBLTFAST_NOCOLORKEY));
}

TEST_F(BltFastTest, BadArgumentsAreRefused) {
    // An implementation of the interface that the driver did not create. BltFast must tell it from
    // its own surfaces and answer DDERR_INVALIDOBJECT. It lives on the stack, so its Release
    // destroys nothing.
    class TForeign : public IDirectDrawSurface {
    public:
        DWORD AddRef() override { return 1; }
        DWORD Release() override { return 1; }
        HRESULT GetAttachedSurface(const DDSCAPS*, IDirectDrawSurface**) override { return 0; }
        HRESULT SetPalette(IDirectDrawPalette*) override { return 0; }
        HRESULT SetColorKey(DWORD, const DDCOLORKEY*) override { return 0; }
        HRESULT BltFast(DWORD, DWORD, IDirectDrawSurface*, const RECT*, DWORD) override {
            return 0;
        }
        HRESULT Flip(IDirectDrawSurface*, DWORD) override { return 0; }
        HRESULT Restore() override { return 0; }
        HRESULT IsLost() override { return 0; }
        HRESULT GetSurfaceDesc(DDSURFACEDESC*) override { return 0; }
        HRESULT GetDC(HDC*) override { return 0; }
        HRESULT ReleaseDC(HDC) override { return 0; }
    } foreign;
    EXPECT_DD(DDERR_INVALIDPARAMS, Back->BltFast(0, 0, nullptr, nullptr, 0));
    EXPECT_DD(DDERR_INVALIDPARAMS, Back->BltFast(0, 0, Cell, nullptr, 0x2));
    EXPECT_DD(DDERR_INVALIDOBJECT, Back->BltFast(0, 0, &foreign, nullptr, 0));
    // A keyed blit from a source without a key.
    EXPECT_DD(DDERR_NOCOLORKEY, Back->BltFast(0, 0, Cell, nullptr, DDBLTFAST_SRCCOLORKEY));
    EXPECT_EQ(std::vector<uint8_t>(640 * 480, 0xEE), Read(Back));
}

TEST_F(BltFastTest, ColourKeysAreRangesWithLowAtMostHigh) {
    // A range whose low value exceeds its high one is refused, while 4..4 is a valid range of one
    // value. The same 4..4 fails with flags of 0, because the call must say which key it sets.
    DDCOLORKEY key{5, 4};
    EXPECT_DD(DDERR_INVALIDPARAMS, Cell->SetColorKey(DDCKEY_SRCBLT, &key));
    key = {4, 4};
    EXPECT_DD(DDERR_INVALIDPARAMS, Cell->SetColorKey(0, &key));
    EXPECT_DD(DD_OK, Cell->SetColorKey(DDCKEY_SRCBLT, &key));
    DDSURFACEDESC d;
    // The caller states the structure's size before asking for the description.
    d.dwSize = 108;
    ASSERT_DD(DD_OK, Cell->GetSurfaceDesc(&d));
    EXPECT_NE(0u, d.dwFlags & DDSD_CKSRCBLT);
    EXPECT_EQ(4u, d.ddckCKSrcBlt.dwColorSpaceLowValue);
    // A null key removes it.
    EXPECT_DD(DD_OK, Cell->SetColorKey(DDCKEY_SRCBLT, nullptr));
    EXPECT_DD(DDERR_NOCOLORKEY, Back->BltFast(0, 0, Cell, nullptr, DDBLTFAST_SRCCOLORKEY));
}

// Every source value 0..255 over a destination of 0xEE, through a window of odd width and
// offset so that the vector loops' edges are crossed.
TEST_F(BltFastTest, KeyedCopySkipsExactlyTheKeyRange) {
    struct Case {
        DWORD Low, High;
    };
    // The bounds are DWORDs and must not be cut to bytes. 128..300 skips 128 to 255, and 256..400
    // skips nothing, whereas truncation would turn it into 0..144 and lose pixels. 0..255 skips
    // the whole source.
    const Case cases[] = {{1, 1},     {0, 0},   {255, 255}, {10, 20},   {0, 255},
                          {200, 255}, {0, 127}, {128, 300}, {256, 400}, {0xEE, 0xEE}};
    IDirectDrawSurface* src = MakeOffscreen(DD, 300, 3);
    std::vector<uint8_t> values(300 * 3);
    // 131 is odd, so 256 successive indices give 256 different bytes: 17, 148, 23 and so on. The
    // window is 294 wide, so each of its rows holds every byte value.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>(i * 131 + 17);
    Write(src, values);
    const RECT r{3, 0, 297, 3}; // 294 wide
    for (const Case& c : cases) {
        DDCOLORKEY key{c.Low, c.High};
        ASSERT_DD(DD_OK, src->SetColorKey(DDCKEY_SRCBLT, &key));
        Fill(Back, 0xEE);
        ASSERT_DD(DD_OK, Back->BltFast(33, 7, src, &r, DDBLTFAST_SRCCOLORKEY));
        const std::vector<uint8_t> dst = Read(Back);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 294; ++x) {
                const uint8_t v = values[static_cast<size_t>(y * 300 + x + 3)];
                const bool skipped = v >= c.Low && v <= c.High;
                ASSERT_EQ(skipped ? 0xEE : v, dst[static_cast<size_t>((y + 7) * 640 + x + 33)])
                    << "key " << c.Low << ".." << c.High << " value " << int{v};
            }
        // The pixels just left and right of the first row (columns 32 and 327) and the one just
        // below the last row catch a loop that writes past its edge.
        EXPECT_EQ(0xEE, dst[7 * 640 + 32]);
        EXPECT_EQ(0xEE, dst[7 * 640 + 33 + 294]);
        EXPECT_EQ(0xEE, dst[10 * 640 + 33]);
    }
    // Without the flag the key is not looked at.
    Fill(Back, 0xEE);
    // The last case's key is still set on src. The window starts at column 3, so its first pixel
    // is values[3]: 3 * 131 + 17 = 410, stored as 154.
    ASSERT_DD(DD_OK, Back->BltFast(33, 7, src, &r, DDBLTFAST_NOCOLORKEY));
    EXPECT_EQ(values[3], Read(Back)[7 * 640 + 33]);
    src->Release();
}

// One surface onto itself: as if the source had been read whole first.
TEST_F(BltFastTest, OverlappingBlitsOnOneSurface) {
    struct Case {
        int32_t SrcX, SrcY, DstX, DstY;
        bool Keyed;
    };
    // The moves go down and right, up and left, straight down, straight up, and sideways within
    // the same rows. A plain top-to-bottom, left-to-right copy would overwrite source pixels
    // before reading them when the destination lies further down or right.
    const Case cases[] = {{10, 10, 13, 11, false}, {13, 11, 10, 10, false}, {10, 10, 13, 11, true},
                          {13, 11, 10, 10, true},  {10, 10, 10, 12, false}, {10, 12, 10, 10, true},
                          {5, 5, 9, 5, true},      {9, 5, 5, 5, false}};
    IDirectDrawSurface* s = MakeOffscreen(DD, 80, 40);
    std::vector<uint8_t> base(80 * 40);
    // Every fifth byte is the key value 3, so keyed copies have holes throughout the rectangle.
    for (size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<uint8_t>(i % 5 == 0 ? 3 : i * 13);
    DDCOLORKEY key{3, 3};
    ASSERT_DD(DD_OK, s->SetColorKey(DDCKEY_SRCBLT, &key));
    for (const Case& c : cases) {
        Write(s, base);
        const RECT r{c.SrcX, c.SrcY, c.SrcX + 50, c.SrcY + 20};
        ASSERT_DD(DD_OK, s->BltFast(Signed(c.DstX), Signed(c.DstY), s, &r,
                                    c.Keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY));
        // The expected image takes its values from base, never from the partly changed surface. In
        // the first case index 11 * 80 + 13 = 893 receives base[810], which is 3; with the key on,
        // it keeps its own 893 * 13 modulo 256 = 89.
        std::vector<uint8_t> want = base;
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 50; ++x) {
                const uint8_t v = base[static_cast<size_t>((c.SrcY + y) * 80 + c.SrcX + x)];
                if (!c.Keyed || v != 3)
                    want[static_cast<size_t>((c.DstY + y) * 80 + c.DstX + x)] = v;
            }
        EXPECT_EQ(want, Read(s)) << c.SrcX << "," << c.SrcY << " -> " << c.DstX << "," << c.DstY
                                 << (c.Keyed ? " keyed" : "");
    }
    s->Release();
}

TEST_F(BltFastTest, ASurfaceWhoseDCIsOutIsNeitherSourceNorDestination) {
    HDC dc = nullptr;
    ASSERT_DD(DD_OK, Cell->GetDC(&dc));
    EXPECT_DD(DDERR_SURFACEBUSY, Back->BltFast(0, 0, Cell, nullptr, 0));
    // The whole 640x480 back buffer could not fit into the 64x64 Cell anyway, so this expects the
    // busy state to be reported ahead of the rectangle error.
    EXPECT_DD(DDERR_SURFACEBUSY, Cell->BltFast(0, 0, Back, nullptr, 0));
    ASSERT_DD(DD_OK, Cell->ReleaseDC(dc));
    EXPECT_DD(DD_OK, Back->BltFast(0, 0, Cell, nullptr, 0));
}

} // namespace

} // namespace lumo
