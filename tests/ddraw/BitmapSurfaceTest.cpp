// Bitmaps into surfaces: the copy's stretching, the order of resource and file, and what is
// raised and given back when a step fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ddraw/BitmapSurface.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Exceptions.h"
#include "tests/ddraw/DDrawTestSupport.h"

namespace lumo {

namespace {

// The 4 x 3 test picture: every pixel its own index.
uint8_t P(int32_t x, int32_t y) {
    // The row is in the high four bits and the column plus 1 in the low ones: (3, 2) gives 1 + 3 +
    // 32 = 36. The picture thus uses indices between 1 and 36, which cannot be confused with
    // kUntouched (238). Indices stay distinct for x up to 15.
    return static_cast<uint8_t>(1 + x + 16 * y);
}
// Pixels that a copy leaves as they were.
constexpr uint8_t kUntouched = 0xEE;

// Gives each test a fresh 4 x 3 picture file at Path, along with helpers to load it as a GDI
// bitmap and to compare a surface pixel by pixel.
class BitmapSurfaceTest : public DDrawTest {
protected:
    void SetUp() override {
        DDrawTest::SetUp();
        Path = WriteFile("picture.bmp",
                         IndexedBmp(4, 3, [](int32_t x, int32_t y) { return P(x, y); }));
    }
    static HBITMAP LoadFile(const std::string& path) {
        // Width and height 0 without LR_DEFAULTSIZE keep the file's own size. The caller owns the
        // bitmap and has to delete it.
        HBITMAP b = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                               LR_CREATEDIBSECTION | LR_LOADFROMFILE);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(nullptr, b);
        return b;
    }
    // The width must be that of the surface, since it turns the running index into coordinates:
    // with width 4, index 6 is pixel (2, 1).
    static void ExpectPixels(IDirectDrawSurface* s, DWORD width,
                             const std::function<uint8_t(int32_t, int32_t)>& expected) {
        const std::vector<uint8_t> got = Read(s);
        for (size_t i = 0; i < got.size(); ++i) {
            const auto x = static_cast<int32_t>(i % width);
            const auto y = static_cast<int32_t>(i / width);
            ASSERT_EQ(int{expected(x, y)}, int{got[i]}) << "pixel (" << x << ", " << y << ")";
        }
    }

    std::string Path;
};

TEST_F(BitmapSurfaceTest, InvalidParametersRaiseBeforeAnythingIsTouched) {
    IDirectDrawSurface* s = MakeSurface(4, 3);
    HBITMAP b = LoadFile(Path);
    // Surface missing, bitmap missing, both missing. The casts give the three pairs one type,
    // without which the list could not be deduced.
    for (const auto& [surface, bitmap] :
         {std::pair{static_cast<IDirectDrawSurface*>(nullptr), b},
          std::pair{s, static_cast<HBITMAP>(nullptr)},
          std::pair{static_cast<IDirectDrawSurface*>(nullptr), static_cast<HBITMAP>(nullptr)}}) {
        ExpectRaises<Exception>([&] { DDCopyBitmap(surface, bitmap, 0, 0, 0, 0); },
                                "Invalid parameters for DDCopyBitmap");
    }
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::Restore));
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::GetDC));
    // No memory DC kept the bitmap: it can be deleted.
    EXPECT_EQ(TRUE, DeleteObject(b));
    s->Release();
}

TEST_F(BitmapSurfaceTest, GetDCFailingRaisesAndDeletesTheMemoryDC) {
    IDirectDrawSurface* s = MakeSurface(4, 3);
    Fill(s, kUntouched);
    HBITMAP b = LoadFile(Path);
    // Clears the counters, so that the numbers below belong to DDCopyBitmap alone and not to the
    // preparation.
    ddfaults::Reset();
    ddfaults::FailNext(TDDOp::GetDC, DDERR_GENERIC);
    ExpectRaises<Exception>([&] { DDCopyBitmap(s, b, 0, 0, 0, 0); },
                            "GetDC failed for DirectDraw surface");
    // The surface is restored once before its DC is asked for. No DC was obtained, so none may be
    // released.
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::Restore));
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::ReleaseDC));
    // A bitmap still selected into a memory DC could not be deleted.
    EXPECT_EQ(TRUE, DeleteObject(b));
    ExpectPixels(s, 4, [](int32_t, int32_t) { return kUntouched; });
    s->Release();
}

// X, Y, DX and DY are the source rectangle in the bitmap, where a DX or DY of 0 stands for the
// bitmap's full size. Expected gives the index wanted at a surface pixel.
struct TCopyCase {
    const char* Name;
    DWORD Width, Height; // of the surface
    int X, Y, DX, DY;
    std::function<uint8_t(int32_t, int32_t)> Expected;
};

// The target is the whole surface in every row. Enlarged 2x, pixel (5, 3) shows source pixel (2,
// 1), index 19. Reduced from 4 columns to 2, column 1 shows source column 2. Mirrored, X 4 with DX
// -4 runs leftwards from the right edge, so column 0 shows source column 3.
const TCopyCase kCopyCases[] = {
    {"whole bitmap 1:1", 4, 3, 0, 0, 0, 0, [](int32_t x, int32_t y) { return P(x, y); }},
    {"surface twice the size: enlarged 2x", 8, 6, 0, 0, 0, 0,
     [](int32_t x, int32_t y) { return P(x / 2, y / 2); }},
    {"source rectangle (1, 1, 2, 1) enlarged over the whole surface", 4, 2, 1, 1, 2, 1,
     [](int32_t x, int32_t) { return P(1 + x / 2, 1); }},
    {"source rectangle larger than the surface: reduced", 2, 3, 0, 0, 4, 3,
     [](int32_t x, int32_t y) { return P(x * 2, y); }},
    // DX 0 is the bitmap's full width, not the width less X: the last column reads past the
    // bitmap and is left as it was.
    {"X 1 with DX 0 takes the full width from X", 4, 3, 1, 0, 0, 0,
     [](int32_t x, int32_t y) { return x < 3 ? P(x + 1, y) : kUntouched; }},
    {"negative DX goes to StretchBlt unchanged: mirrored", 4, 3, 4, 0, -4, 0,
     [](int32_t x, int32_t y) { return P(3 - x, y); }},
};

TEST_F(BitmapSurfaceTest, CopyStretchesTheSourceRectangleOverTheWholeSurface) {
    HBITMAP b = LoadFile(Path);
    for (const TCopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.Name);
        IDirectDrawSurface* s = MakeSurface(c.Width, c.Height);
        Fill(s, kUntouched);
        DDCopyBitmap(s, b, c.X, c.Y, c.DX, c.DY);
        ExpectPixels(s, c.Width, c.Expected);
        EXPECT_EQ(0u, ddfaults::LiveDCs());
        s->Release();
    }
    // One bitmap served all the cases, so each copy had to deselect it again; still selected, it
    // could not be deleted.
    EXPECT_EQ(TRUE, DeleteObject(b));
}

TEST_F(BitmapSurfaceTest, GetSurfaceDescFailingCopiesNothing) {
    IDirectDrawSurface* s = MakeSurface(4, 3);
    Fill(s, kUntouched);
    HBITMAP b = LoadFile(Path);
    // Unlike a failing GetDC, this failure raises nothing: the copy just returns with the surface
    // unchanged.
    ddfaults::FailNext(TDDOp::GetSurfaceDesc, DDERR_GENERIC);
    DDCopyBitmap(s, b, 0, 0, 0, 0);
    EXPECT_EQ(1u, ddfaults::Stats(TDDOp::GetSurfaceDesc).Injected);
    ExpectPixels(s, 4, [](int32_t, int32_t) { return kUntouched; });
    EXPECT_EQ(TRUE, DeleteObject(b));
    s->Release();
}

// A size of 0 is replaced separately for each direction: DX 0 with DY 6 gives 4 x 6, and DX 2 with
// DY 0 gives 2 x 3.
TEST_F(BitmapSurfaceTest, LoadBitmapSurfaceHasTheLoadedBitmapsSize) {
    struct {
        int DX, DY;
        DWORD Width, Height;
    } const cases[] = {{0, 0, 4, 3}, {8, 6, 8, 6}, {0, 6, 4, 6}, {2, 0, 2, 3}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DX " << c.DX << ", DY " << c.DY);
        IDirectDrawSurface* s = LoadBitmapSurface(DD, Path, c.DX, c.DY);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(std::pair(c.Width, c.Height), SizeOf(s));
        if (c.DX == 0 && c.DY == 0)
            ExpectPixels(s, 4, [](int32_t x, int32_t y) { return P(x, y); });
        if (c.DX == 8 && c.DY == 6)
            ExpectPixels(s, 8, [](int32_t x, int32_t y) { return P(x / 2, y / 2); });
        s->Release();
    }
}

TEST_F(BitmapSurfaceTest, ResourceIsLoadedBeforeAFileOfTheSameName) {
    TBmpLayout layout;
    layout.Width = 2;
    layout.Height = 2;
    layout.Colors = DefaultColorTable();
    layout.Bits =
        PackRows(2, 2, 8, false, [](int32_t x, int32_t y) { return 200u + uint32_t(x + 2 * y); });
    // Registered under the path of the existing 4 x 3 file, so both sources could answer. The size
    // 2 x 2 and the indices 200 to 203, which the file does not contain, tell which one did.
    RegisterBitmapResource(Path, PackedDib(layout));

    IDirectDrawSurface* s = LoadBitmapSurface(DD, Path, 0, 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(std::pair(DWORD{2}, DWORD{2}), SizeOf(s));
    ExpectPixels(s, 2, [](int32_t x, int32_t y) { return static_cast<uint8_t>(200 + x + 2 * y); });

    // ReloadBitmap takes the resource too, stretched over the file-sized surface.
    IDirectDrawSurface* t = MakeSurface(4, 4);
    ReloadBitmap(t, Path);
    // Each resource pixel covers a 2 x 2 block: (3, 1) shows resource pixel (1, 0), index 201.
    ExpectPixels(
        t, 4, [](int32_t x, int32_t y) { return static_cast<uint8_t>(200 + x / 2 + 2 * (y / 2)); });
    t->Release();
    s->Release();
}

TEST_F(BitmapSurfaceTest, UnknownNameRaisesAndAllocatesNothing) {
    const std::string name = Dir.File("absent.bmp");
    ExpectRaises<Exception>([&] { LoadBitmapSurface(DD, name, 0, 0); },
                            "Unable to load bitmap " + name);
    // The bitmap is loaded before the surface is created, so a bad name leaves no surface to give
    // back.
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::CreateSurface));
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());

    // A file that is no bitmap is no better.
    const std::string junk = WriteFile("junk.bmp", {'B', 'M', 1, 2, 3});
    ExpectRaises<Exception>([&] { LoadBitmapSurface(DD, junk, 0, 0); },
                            "Unable to load bitmap " + junk);

    IDirectDrawSurface* s = MakeSurface(4, 3);
    Fill(s, kUntouched);
    ddfaults::Reset();
    ExpectRaises<Exception>([&] { ReloadBitmap(s, name); }, "Unable to load bitmap " + name);
    // Loading comes before restoring here too, so a failed reload does not touch the surface.
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::Restore));
    ExpectPixels(s, 4, [](int32_t, int32_t) { return kUntouched; });
    s->Release();
}

TEST_F(BitmapSurfaceTest, CreateSurfaceFailingRaises) {
    ddfaults::FailNext(TDDOp::CreateSurface, DDERR_OUTOFMEMORY);
    ExpectRaises<Exception>([&] { LoadBitmapSurface(DD, Path, 0, 0); }, "CreateSurface failed");
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
}

TEST_F(BitmapSurfaceTest, CopyRaisingInsideLoadBitmapSurfaceReleasesTheNewSurface) {
    ddfaults::FailNext(TDDOp::GetDC, DDERR_GENERIC);
    ExpectRaises<Exception>([&] { LoadBitmapSurface(DD, Path, 0, 0); },
                            "GetDC failed for DirectDraw surface");
    // The caller never receives the pointer when the copy raises, so LoadBitmapSurface itself has
    // to release what it created: one surface made, one release, none left.
    EXPECT_EQ(1u, ddfaults::Stats(TDDOp::CreateSurface).Succeeded);
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::SurfaceRelease));
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    EXPECT_EQ(0u, ddfaults::LiveDCs());
}

TEST_F(BitmapSurfaceTest, ReloadBitmapRestoresALostSurfaceAndFillsItInOneCall) {
    IDirectDrawSurface* s = MakeSurface(4, 3);
    ddfaults::LoseAllSurfaces();
    // Makes sure that the surface is really lost; otherwise the reload would prove nothing about
    // restoring.
    ASSERT_DD(DDERR_SURFACELOST, s->IsLost());
    ReloadBitmap(s, Path);
    EXPECT_DD(DD_OK, s->IsLost());
    ExpectPixels(s, 4, [](int32_t x, int32_t y) { return P(x, y); });

    // While restores are refused the copy cannot get at the pixels.
    ddfaults::LoseAllSurfaces();
    ddfaults::RefuseRestores();
    // The refused restore is not reported itself. The error comes from the GetDC that follows on
    // the still lost surface.
    ExpectRaises<Exception>([&] { ReloadBitmap(s, Path); }, "GetDC failed for DirectDraw surface");
    EXPECT_EQ(0u, ddfaults::LiveDCs());
    // The failed attempt must leave the surface usable: once restores are allowed, the same call
    // fills it.
    ddfaults::RefuseRestores(false);
    ReloadBitmap(s, Path);
    ExpectPixels(s, 4, [](int32_t x, int32_t y) { return P(x, y); });
    s->Release();
}

TEST_F(BitmapSurfaceTest, ReloadBitmapStretchesAFileOfAnotherSize) {
    IDirectDrawSurface* s = MakeSurface(8, 6);
    ReloadBitmap(s, Path);
    EXPECT_EQ(std::pair(DWORD{8}, DWORD{6}), SizeOf(s));
    ExpectPixels(s, 8, [](int32_t x, int32_t y) { return P(x / 2, y / 2); });

    // A larger file is reduced onto the same surface.
    const std::string big = WriteFile(
        "big.bmp", IndexedBmp(16, 12, [](int32_t x, int32_t y) { return P(x / 2, y / 2); }));
    // Every index fills a 2 x 2 block of the big file, so it does not matter which pixel of a
    // block the reduction keeps: surface pixel (5, 3) comes from the block at (10, 6), index 54.
    ReloadBitmap(s, big);
    EXPECT_EQ(std::pair(DWORD{8}, DWORD{6}), SizeOf(s));
    ExpectPixels(s, 8, [](int32_t x, int32_t y) { return P(x, y); });
    s->Release();
}

} // namespace

} // namespace lumo
