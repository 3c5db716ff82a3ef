// The kept picture and what changed in it, without any display.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/ChangeTracker.h"

namespace lumo {

namespace {

// A picture in rows padded past its width; the padding must never count as a change.
struct TPicture {
    int32_t W, H, Pitch;
    std::vector<uint8_t> Pixels;
    PALETTEENTRY Palette[256]{};
    TPicture(int32_t w, int32_t h)
        : W(w), H(h), Pitch(w + 5), Pixels(static_cast<size_t>(Pitch * h), 7) {}
    uint8_t& At(int32_t x, int32_t y) { return Pixels[static_cast<size_t>(y * Pitch + x)]; }
    void Into(TChangeTracker& t) const { t.Take(Pixels.data(), Pitch, W, H, Palette); }
};

std::vector<TSourceRect> Bands(const TChangeTracker& t) {
    return {t.Bands().begin(), t.Bands().end()};
}

TEST(ChangeTracker, TheFirstPictureAndANewSizeOrPaletteAreDrawnWhole) {
    TChangeTracker t;
    EXPECT_FALSE(t.HasPicture());
    TPicture p(20, 4);
    p.At(3, 2) = 9;
    p.Into(t);
    EXPECT_TRUE(t.NeedFull());
    EXPECT_TRUE(Bands(t).empty());
    EXPECT_EQ(t.Pixels()[2 * 20 + 3], 9); // kept without the padding
    t.Drawn();
    p.Palette[5].peRed = 1;
    p.Into(t);
    EXPECT_TRUE(t.NeedFull());
    t.Drawn();
    TPicture shorter(20, 3); // the height alone is a new size too
    shorter.Palette[5].peRed = 1;
    shorter.Into(t);
    EXPECT_TRUE(t.NeedFull());
    EXPECT_EQ(t.Height(), 3);
    t.Drawn();
    TPicture smaller(19, 4);
    smaller.Palette[5].peRed = 1;
    smaller.Into(t);
    EXPECT_TRUE(t.NeedFull());
    EXPECT_EQ(t.Width(), 19);
}

TEST(ChangeTracker, ChangesBecomeBandsOfRowsWithTheColumnsThatChanged) {
    struct {
        const char* Name;
        std::vector<std::pair<int32_t, int32_t>> Pixels; // x, y changed
        std::vector<TSourceRect> Want;
    } cases[] = {
        {"nothing", {}, {}},
        {"the first pixel", {{0, 0}}, {{0, 0, 1, 1}}},
        {"the last pixel", {{36, 9}}, {{36, 9, 37, 10}}},
        {"two columns of a row, eight bytes apart", {{3, 4}, {12, 4}}, {{3, 4, 13, 5}}},
        {"neighbouring rows make one band", {{5, 1}, {9, 2}, {2, 3}}, {{2, 1, 10, 4}}},
        {"rows apart make two", {{5, 1}, {9, 6}}, {{5, 1, 6, 2}, {9, 6, 10, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TChangeTracker t;
        TPicture p(37, 10);
        p.Into(t);
        t.Drawn();
        for (auto [x, y] : c.Pixels)
            ++p.At(x, y);
        p.Into(t);
        EXPECT_FALSE(t.NeedFull());
        EXPECT_EQ(Bands(t), c.Want);
        for (auto [x, y] : c.Pixels)
            EXPECT_EQ(t.Pixels()[y * 37 + x], p.At(x, y));
        t.Drawn();
        EXPECT_TRUE(Bands(t).empty());
    }
}

TEST(ChangeTracker, PastTheLastBandChangesWidenIt) {
    TChangeTracker t;
    TPicture p(16, 100);
    p.Into(t);
    t.Drawn();
    for (int32_t y = 0; y < 100; y += 2)
        ++p.At(y % 16, y); // 50 separate rows
    p.Into(t);
    const std::vector<TSourceRect> bands = Bands(t);
    ASSERT_EQ(bands.size(), static_cast<size_t>(TChangeTracker::kMaxBands));
    EXPECT_EQ(bands[30], (TSourceRect{60 % 16, 60, 60 % 16 + 1, 61}));
    EXPECT_EQ(bands.back().Y0, 62);
    EXPECT_EQ(bands.back().Y1, 99);
    EXPECT_EQ(bands.back().X0, 0);
    EXPECT_EQ(bands.back().X1, 15); // columns 0 to 14 changed in rows 62 to 98
}

TEST(ChangeTracker, AFullDrawOwedSwallowsTheBands) {
    TChangeTracker t;
    TPicture p(8, 3);
    p.Into(t);
    t.Drawn();
    ++p.At(1, 1);
    t.RequireFull();
    p.Into(t);
    EXPECT_TRUE(t.NeedFull());
    EXPECT_TRUE(Bands(t).empty());
    EXPECT_EQ(t.Pixels()[8 + 1], p.At(1, 1));
}

} // namespace

// The page's canvas keeps its own 32-bit copy and converts only what changed: after every
// picture, whatever changed (a few pixels, more rows than there are bands, a new palette, a new
// size), the copy equals a conversion of the whole picture.
TEST(ChangeTracker, ConvertingTheChangesKeepsAFullCopyExact) {
    TChangeTracker t;
    std::vector<uint32_t> out;
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    TPicture p(37, 90);
    for (int step = 0; step < 60; ++step) {
        if (step == 40)
            p = TPicture(41, 70); // a new size
        const int changes = step % 10 == 9 ? 400 : static_cast<int>(next() % 6);
        for (int i = 0; i < changes; ++i)
            p.At(static_cast<int32_t>(next() % static_cast<uint32_t>(p.W)),
                 static_cast<int32_t>(next() % static_cast<uint32_t>(p.H))) =
                static_cast<uint8_t>(next());
        if (step % 15 == 7)
            p.Palette[next() % 256].peGreen = static_cast<uint8_t>(next()); // a new palette
        p.Into(t);
        uint32_t lut[256];
        for (uint32_t i = 0; i < 256; ++i)
            lut[i] = (uint32_t{p.Palette[i].peGreen} << 8) | i;
        out.resize(static_cast<size_t>(p.W * p.H));
        ConvertChanges(t, lut, out.data());
        EXPECT_FALSE(t.NeedFull());
        EXPECT_TRUE(Bands(t).empty());
        for (int32_t y = 0; y < p.H; ++y)
            for (int32_t x = 0; x < p.W; ++x)
                ASSERT_EQ(out[static_cast<size_t>(y * p.W + x)], lut[p.At(x, y)])
                    << "step " << step << " at " << x << "," << y;
    }
}

} // namespace lumo
