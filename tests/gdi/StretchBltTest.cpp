// Memory DCs, selection and StretchBlt onto 8-bit pixels.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace lumo {

namespace {

constexpr uint8_t Untouched = 0xEE;

// A 4 x 4 destination with two guard columns on the right and a guard row below, so clipping
// faults show as changed guards.
struct TSurface {
    static constexpr int32_t Width = 4;
    static constexpr int32_t Height = 4;
    static constexpr int32_t Pitch = 6;
    std::array<PALETTEENTRY, 256> Palette{};
    std::vector<uint8_t> Pixels = std::vector<uint8_t>(Pitch * (Height + 1), Untouched);
    HDC Dc = nullptr;

    TSurface() {
        for (int i = 0; i < 256; ++i) // a grey ramp in steps of 4...
            Palette[size_t(i)] = {uint8_t(i * 4 % 256), uint8_t(i * 4 % 256), uint8_t(i * 4 % 256),
                                  0};
        Palette[1] = {0, 0, 0, 0}; // ...with entry 1 duplicating entry 0
        Dc = CreateSurfaceDC({Pixels.data(), Width, Height, Pitch, Palette.data()});
    }
    ~TSurface() { DeleteSurfaceDC(Dc); }
    // The visible 4 x 4 pixels as rows of text, "." for untouched.
    std::string Rows() const {
        std::string s;
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                const uint8_t p = Pixels[size_t(y * Pitch + x)];
                s += p == Untouched ? std::string(".") : std::to_string(p);
                s += x + 1 < Width ? " " : "";
            }
            s += y + 1 < Height ? "/" : "";
        }
        return s;
    }
    bool GuardsIntact() const {
        for (int32_t y = 0; y <= Height; ++y)
            for (int32_t x = 0; x < Pitch; ++x)
                if ((x >= Width || y >= Height) && Pixels[size_t(y * Pitch + x)] != Untouched)
                    return false;
        return true;
    }
};

// An 8-bit bitmap with the given indices (rows top-down) and colour table.
HBITMAP MakeIndexed(int32_t w, int32_t h, std::vector<uint8_t> indices, std::vector<RGBQUAD> colors,
                    uint16_t bits = 8) {
    TDib dib;
    dib.Width = w;
    dib.Height = h;
    dib.BitCount = bits;
    dib.Colors = std::move(colors);
    dib.Indices = std::move(indices);
    return new TBitmapObject(std::move(dib));
}
HBITMAP MakeRgb(int32_t w, int32_t h, std::vector<uint32_t> rgb) {
    TDib dib;
    dib.Width = w;
    dib.Height = h;
    dib.BitCount = 24;
    dib.Rgb = std::move(rgb);
    return new TBitmapObject(std::move(dib));
}
std::vector<RGBQUAD> TableOf(const std::array<PALETTEENTRY, 256>& palette) {
    std::vector<RGBQUAD> t;
    for (const PALETTEENTRY& p : palette)
        t.push_back({p.peBlue, p.peGreen, p.peRed, 0});
    return t;
}

// A memory DC holding a bitmap, both given back at the end of the test.
struct TSource {
    HBITMAP Bitmap;
    HDC Dc;
    explicit TSource(HBITMAP bitmap) : Bitmap(bitmap), Dc(CreateCompatibleDC(nullptr)) {
        SelectObject(Dc, Bitmap);
    }
    ~TSource() {
        DeleteDC(Dc);
        DeleteObject(Bitmap);
    }
};

TEST(StretchBlt, ScalingMirroringAndClipping) {
    TSurface palette;
    // Source 4 x 4 with indices 10 + 4y + x, its table equal to the destination palette, so the
    // indices arrive unchanged and the layout is easy to read.
    std::vector<uint8_t> indices;
    for (uint8_t i = 0; i < 16; ++i)
        indices.push_back(uint8_t(10 + i));
    TSource src(MakeIndexed(4, 4, indices, TableOf(palette.Palette)));

    struct TCase {
        const char* Name;
        int X, Y, W, H, SX, SY, SW, SH;
        const char* Expected;
    };
    const TCase cases[] = {
        {"identity", 0, 0, 4, 4, 0, 0, 4, 4, "10 11 12 13/14 15 16 17/18 19 20 21/22 23 24 25"},
        {"2x enlargement", 0, 0, 4, 4, 0, 0, 2, 2,
         "10 10 11 11/10 10 11 11/14 14 15 15/14 14 15 15"},
        {"part rectangle enlarged", 0, 0, 4, 4, 1, 2, 2, 2,
         "19 19 20 20/19 19 20 20/23 23 24 24/23 23 24 24"},
        {"reduction drops columns and rows", 0, 0, 2, 2, 0, 0, 4, 4,
         "10 12 . ./18 20 . ./. . . ./. . . ."},
        {"mirrored left-right", 4, 0, -4, 1, 0, 0, 4, 1, "13 12 11 10/. . . ./. . . ./. . . ."},
        {"mirrored by the source", 0, 0, 4, 1, 4, 0, -4, 1, "13 12 11 10/. . . ./. . . ./. . . ."},
        {"upside down", 0, 0, 1, 4, 0, 4, 1, -4, "22 . . ./18 . . ./14 . . ./10 . . ."},
        {"both negative is no mirror", 4, 1, -4, -1, 4, 1, -4, -1,
         "10 11 12 13/. . . ./. . . ./. . . ."},
        {"clipped at every side", -1, -1, 6, 6, 0, 0, 6, 6,
         "15 16 17 ./19 20 21 ./23 24 25 ./. . . ."},
        {"source partly outside the bitmap", 0, 0, 4, 1, -2, 0, 4, 1,
         ". . 10 11/. . . ./. . . ./. . . ."},
        {"zero extent copies nothing", 0, 0, 0, 4, 0, 0, 4, 4, ". . . ./. . . ./. . . ./. . . ."},
    };
    for (const TCase& c : cases) {
        TSurface dst;
        EXPECT_EQ(StretchBlt(dst.Dc, c.X, c.Y, c.W, c.H, src.Dc, c.SX, c.SY, c.SW, c.SH, SRCCOPY),
                  TRUE)
            << c.Name;
        EXPECT_EQ(dst.Rows(), c.Expected) << c.Name;
        EXPECT_TRUE(dst.GuardsIntact()) << c.Name;
    }
}

TEST(StretchBlt, ColoursMatchTheDestinationPalette) {
    // The ramp repeats (entry 64 is black again, 65 is grey 4, ...) and entry 1 is black too, so
    // most greys have several equally near entries; the lowest index wins.
    TSurface dst;
    // Grey 6: 4 (entry 65) and 8 (entry 2) tie -> 2. Grey 2: 0 (entry 0) and 4 tie -> 0.
    // Grey 10: 8 (entry 2) and 12 (entry 3) tie -> 2. Black at source index 3 -> entry 0.
    const std::vector<RGBQUAD> table = {{6, 6, 6, 0}, {2, 2, 2, 0}, {10, 10, 10, 0}, {0, 0, 0, 0}};
    TSource indexed(MakeIndexed(4, 1, {0, 1, 2, 3}, table));
    ASSERT_EQ(StretchBlt(dst.Dc, 0, 0, 4, 1, indexed.Dc, 0, 0, 4, 1, SRCCOPY), TRUE);
    // The same greys as true colour, and white-ish 252 (entry 63).
    TSource deep(MakeRgb(4, 1, {0x060606, 0x020202, 0x0A0A0A, 0xFCFCFC}));
    ASSERT_EQ(StretchBlt(dst.Dc, 0, 1, 4, 1, deep.Dc, 0, 0, 4, 1, SRCCOPY), TRUE);
    // A 4-bit bitmap with a two-entry table: index 7 lies past the table and shows black.
    TSource shortTable(MakeIndexed(2, 1, {1, 7}, {{0, 0, 0, 0}, {8, 8, 8, 0}}, 4));
    ASSERT_EQ(StretchBlt(dst.Dc, 0, 2, 2, 1, shortTable.Dc, 0, 0, 2, 1, SRCCOPY), TRUE);
    EXPECT_EQ(dst.Rows(), "2 0 2 0/2 0 2 63/2 0 . ./. . . .");
    // Past the table is black, not entry 0: with entry 0 grey, black is entry 1.
    TSurface greyZero;
    greyZero.Palette[0] = {200, 200, 200, 0};
    ASSERT_EQ(StretchBlt(greyZero.Dc, 0, 0, 2, 1, shortTable.Dc, 0, 0, 2, 1, SRCCOPY), TRUE);
    EXPECT_EQ(greyZero.Rows(), "2 1 . ./. . . ./. . . ./. . . .");
}

TEST(StretchBlt, EqualColourTableKeepsIndicesEvenForDuplicates) {
    TSurface dst;
    // Entries 0 and 1 are both black: matching by colour would turn 1 into 0.
    TSource same(MakeIndexed(2, 1, {1, 0}, TableOf(dst.Palette)));
    ASSERT_EQ(StretchBlt(dst.Dc, 0, 0, 4, 1, same.Dc, 0, 0, 2, 1, SRCCOPY), TRUE);
    // A shorter table that matches the palette's first entries passes its indices as well.
    TSource prefix(MakeIndexed(2, 1, {1, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, 1));
    ASSERT_EQ(StretchBlt(dst.Dc, 0, 1, 2, 1, prefix.Dc, 0, 0, 2, 1, SRCCOPY), TRUE);
    EXPECT_EQ(dst.Rows(), "1 1 0 0/1 0 . ./. . . ./. . . .");
}

TEST(StretchBlt, ManyTrueColoursMatchLikeNearestPaletteIndex) {
    // More distinct colours than the match cache has slots, each checked against a direct match.
    std::array<PALETTEENTRY, 256> palette{};
    for (size_t i = 0; i < 256; ++i)
        palette[i] = {uint8_t(i * 37), uint8_t(i * 91), uint8_t(i * 13), 0};
    std::vector<uint8_t> pixels(64 * 64, 0);
    HDC target = CreateSurfaceDC({pixels.data(), 64, 64, 64, palette.data()});
    std::vector<uint32_t> rgb;
    for (uint32_t i = 0; i < 64 * 64; ++i)
        rgb.push_back((i * 2654435761u) & 0xFFFFFF);
    TSource src(MakeRgb(64, 64, rgb));
    ASSERT_EQ(StretchBlt(target, 0, 0, 64, 64, src.Dc, 0, 0, 64, 64, SRCCOPY), TRUE);
    for (size_t i = 0; i < rgb.size(); ++i)
        ASSERT_EQ(pixels[i], NearestPaletteIndex(palette.data(), uint8_t(rgb[i] >> 16),
                                                 uint8_t(rgb[i] >> 8), uint8_t(rgb[i])))
            << i;
    DeleteSurfaceDC(target);
}

TEST(StretchBlt, RefusesBadArguments) {
    TSurface dst;
    TSource src(MakeIndexed(1, 1, {5}, TableOf(dst.Palette)));
    TSource deep(MakeRgb(1, 1, {0}));
    HDC empty = CreateCompatibleDC(nullptr);
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);

    EXPECT_EQ(StretchBlt(dst.Dc, 0, 0, 1, 1, src.Dc, 0, 0, 1, 1, 0x00EE0086 /* SRCPAINT */), FALSE);
    EXPECT_EQ(StretchBlt(nullptr, 0, 0, 1, 1, src.Dc, 0, 0, 1, 1, SRCCOPY), FALSE);
    EXPECT_EQ(StretchBlt(dst.Dc, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, SRCCOPY), FALSE);
    EXPECT_EQ(StretchBlt(dst.Dc, 0, 0, 1, 1, gone, 0, 0, 1, 1, SRCCOPY), FALSE);
    EXPECT_EQ(StretchBlt(dst.Dc, 0, 0, 1, 1, dst.Dc, 0, 0, 1, 1, SRCCOPY),
              FALSE); // not a memory DC
    EXPECT_EQ(StretchBlt(deep.Dc, 0, 0, 1, 1, src.Dc, 0, 0, 1, 1, SRCCOPY),
              FALSE); // no 8-bit target
    EXPECT_EQ(StretchBlt(empty, 0, 0, 1, 1, src.Dc, 0, 0, 1, 1, SRCCOPY), FALSE);
    EXPECT_EQ(dst.Rows(), ". . . ./. . . ./. . . ./. . . .");
    DeleteDC(empty);
}

TEST(MemoryDC, EightBitBitmapBecomesTheTarget) {
    HBITMAP image = MakeIndexed(2, 2, {0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 255, 0}});
    HBITMAP deep = MakeRgb(1, 1, {0xFF0000});
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->Target().Pixels, nullptr);

    HGDIOBJ stock = SelectObject(dc, image);
    ASSERT_NE(stock, nullptr); // the DC's initial bitmap
    EXPECT_EQ(dc->Target().Pixels, image->Indices().data());
    EXPECT_EQ(dc->Target().Width, 2);
    EXPECT_EQ(dc->Target().Pitch, 2);
    EXPECT_EQ(dc->Target().Palette[1], (PALETTEENTRY{255, 0, 0, 0}));

    // Drawing into it: a red true-colour pixel becomes index 1 of the bitmap's own table.
    HDC src = CreateCompatibleDC(dc);
    SelectObject(src, deep);
    ASSERT_EQ(StretchBlt(dc, 1, 1, 1, 1, src, 0, 0, 1, 1, SRCCOPY), TRUE);
    EXPECT_EQ(image->Indices(), (std::vector<uint8_t>{0, 0, 0, 1}));

    // A bitmap lives in one DC at a time and cannot be deleted while selected.
    EXPECT_EQ(SelectObject(src, image), nullptr);
    EXPECT_EQ(DeleteObject(image), FALSE);
    EXPECT_EQ(SelectObject(dc, stock), image);
    EXPECT_EQ(dc->Target().Pixels, nullptr);
    EXPECT_EQ(SelectObject(dc, image), stock);

    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, image), nullptr);
    EXPECT_EQ(DeleteDC(dc), TRUE);
    EXPECT_EQ(DeleteDC(dc), FALSE);
    EXPECT_EQ(DeleteObject(image), TRUE);
    EXPECT_EQ(DeleteObject(image), FALSE);
    EXPECT_EQ(DeleteDC(src), TRUE);
    EXPECT_EQ(DeleteObject(deep), TRUE);
    EXPECT_EQ(DeleteObject(stock), TRUE); // the stock bitmap survives
    HDC again = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(again, deep = MakeRgb(1, 1, {0})), stock);
    DeleteDC(again);
    DeleteObject(deep);
}

TEST(StretchBlt, OntoItsOwnBitmapReadsTheSourceBeforeWriting) {
    struct TCase {
        const char* Name;
        int X, W, SX, SW;
        std::vector<uint8_t> Expected;
    };
    const TCase cases[] = {
        {"shifted right", 1, 3, 0, 3, {1, 1, 2, 3}},
        {"mirrored in place", 4, -4, 0, 4, {4, 3, 2, 1}},
        {"stretched in place", 0, 4, 0, 2, {1, 1, 2, 2}},
    };
    for (const TCase& c : cases) {
        HBITMAP image =
            MakeIndexed(4, 1, {1, 2, 3, 4},
                        {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 4, 4, 0}});
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, image);
        EXPECT_EQ(StretchBlt(dc, c.X, 0, c.W, 1, dc, c.SX, 0, c.SW, 1, SRCCOPY), TRUE) << c.Name;
        EXPECT_EQ(image->Indices(), c.Expected) << c.Name;
        DeleteDC(dc);
        DeleteObject(image);
    }
}

TEST(MemoryDC, SurfaceDCsTakeNoBitmapAndAreNotDeletedByDeleteDC) {
    TSurface surface;
    HBITMAP image = MakeIndexed(1, 1, {0}, {{0, 0, 0, 0}});
    EXPECT_EQ(SelectObject(surface.Dc, image), nullptr);
    EXPECT_EQ(DeleteDC(surface.Dc), FALSE);
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(&surface)), nullptr); // not a DC
    EXPECT_EQ(DeleteObject(image), TRUE);
}

} // namespace

} // namespace lumo
