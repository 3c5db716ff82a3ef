// Text: widths from the hinted advances, monochrome glyphs, the background box and clipping.
#include <climits>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/graphics/Canvas.h"
#include "platform/graphics/GlyphCache.h"
#include "tests/graphics/TestSurface.h"

namespace lumo {

namespace {
// Red ink, a blue brush and the surface's own background are three different indices, so a test
// can tell which part of the drawing set a pixel.
class Text : public ::testing::Test {
protected:
    TTestSurface S{640, 64};
    TCanvas C;
    void SetUp() override {
        C.SetHandle(S.Dc());
        C.Font()->SetName("Arial");
        C.Font()->SetSize(16);
        C.Font()->SetColor(clRed);
        C.Brush()->SetColor(clBlue);
    }
    // The canvas lets go of the handle before the surface that owns it is destroyed.
    void TearDown() override { C.SetHandle(nullptr); }
};

// Adds up the advances straight from the strike, as a second way to the width that does not pass
// through the canvas. The cast keeps bytes above 127 from becoming negative where char is signed.
int SumOfAdvances(const TFont& font, std::string_view text) {
    TGlyphStrike& strike = StrikeFor(font);
    int sum = 0;
    for (char ch : text)
        sum += strike.Glyph(static_cast<unsigned char>(ch)).Advance;
    return sum;
}
} // namespace

TEST_F(Text, WidthIsTheSumOfHintedAdvances) {
    struct Case {
        int Size;
        const char* Text;
        int Width; // measured with Liberation Sans 2
    };
    for (const Case c : {Case{16, "Test", 41},
                         {16, "Score = 0 : High-Score = 0", 250},
                         {16, "Score = 1 : High-Score = 0", 250},
                         {16, "", 0},
                         {32, "Game Over   Score = 12 ", 481},
                         {32, "Test", 84}}) {
        // Widths do not scale with the size: "Test" is 41 at 16 points but 84, not 82, at 32,
        // because advances are rounded to whole pixels per glyph at the size in use.
        C.Font()->SetSize(c.Size);
        EXPECT_EQ(C.TextWidth(c.Text), c.Width) << c.Size << " '" << c.Text << "'";
        EXPECT_EQ(C.TextWidth(c.Text), SumOfAdvances(*C.Font(), c.Text)) << c.Text;
    }
    C.Font()->SetSize(32);
    // The trailing blank counts.
    EXPECT_GT(C.TextWidth("Game Over   Score = 12 "), C.TextWidth("Game Over   Score = 12"));
    // The height is that of the cell, ascent plus descent, and not of the letter: 39 + 9 at 32
    // points, 19 + 4 at 16.
    EXPECT_EQ(C.TextHeight("x"), 48);
    C.Font()->SetSize(16);
    EXPECT_EQ(C.TextHeight("x"), 23);
}

TEST_F(Text, KerningPairsAreNotKerned) {
    for (int size : {16, 32}) {
        C.Font()->SetSize(size);
        FT_Face face = StrikeFor(*C.Font()).Face();
        for (const char* pair : {"AV", "Te", "To", "LT"}) {
            // The face kerns the pair (in font units), so an equal width means none was applied.
            FT_Vector kern{};
            // Unscaled values keep a small kern from being rounded to 0 pixels, which would make
            // the check below fail for a pair that is kerned.
            FT_Get_Kerning(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(pair[0])),
                           FT_Get_Char_Index(face, static_cast<FT_ULong>(pair[1])),
                           FT_KERNING_UNSCALED, &kern);
            EXPECT_NE(kern.x, 0) << pair;
            const int first = C.TextWidth(std::string_view(pair, 1));
            EXPECT_EQ(C.TextWidth(pair), first + C.TextWidth(std::string_view(pair + 1, 1)))
                << pair;

            // The pair's pixels are the two glyphs drawn one after the other.
            C.Brush()->SetStyle(bsClear);
            // The brush is clear for both drawings; a solid one would let the second letter's cell
            // wipe out ink of the first that reaches into it.
            S.Clear();
            C.TextOut(10, 5, pair);
            // A copy, because Pixels() refers to the live buffer, which the next drawing changes;
            // a reference would be compared with itself.
            const std::vector<uint8_t> together = S.Pixels();
            S.Clear();
            C.TextOut(10, 5, std::string_view(pair, 1));
            C.TextOut(10 + first, 5, std::string_view(pair + 1, 1));
            EXPECT_EQ(S.Pixels(), together) << pair;
        }
    }
}

TEST_F(Text, GlyphsGetOnlyTheFontColour) {
    C.Brush()->SetStyle(bsClear);
    for (int size : {16, 32}) {
        C.Font()->SetSize(size);
        S.Clear();
        C.TextOut(3, 2, "Game Over   Score = 12 @#&%gjQW");
        const int ink = S.Count(kRed);
        // A low bound that keeps a blank drawing from passing, since the sum below would also hold
        // with no ink at all.
        EXPECT_GT(ink, 300) << size;
        EXPECT_EQ(ink + S.Count(kBackground), 640 * 64) << size; // no in-between shades
    }
}

TEST_F(Text, SolidBrushFillsTheCellClearBrushOnlyInks) {
    const char* text = "Score = 3 : High-Score = 7";
    const int x = 17, y = 9;
    const int w = C.TextWidth(text), h = C.TextHeight(text);

    C.Brush()->SetStyle(bsSolid);
    C.TextOut(x, y, text);
    std::vector<uint8_t> solid = S.Pixels();
    for (int py = 0; py < 64; ++py)
        for (int px = 0; px < 640; ++px) {
            // The cell runs from x up to but not including x + w, and likewise down. Inside it a
            // pixel is ink or brush; outside it nothing may change, even where a glyph would
            // overhang.
            const bool inCell = px >= x && px < x + w && py >= y && py < y + h;
            const uint8_t v = S.At(px, py);
            if (inCell)
                ASSERT_TRUE(v == kBlue || v == kRed) << px << "," << py;
            else
                ASSERT_EQ(v, kBackground) << px << "," << py;
        }

    S.Clear();
    C.Brush()->SetStyle(bsClear);
    C.TextOut(x, y, text);
    EXPECT_EQ(S.Count(kBlue), 0);
    // The same glyph pixels, with the background left between them.
    for (size_t i = 0; i < solid.size(); ++i)
        if (solid[i] == kBlue)
            solid[i] = kBackground;
    // With its blue turned back into background, the solid drawing must equal the clear one: the
    // brush style has no effect on which pixels get ink.
    EXPECT_EQ(S.Pixels(), solid);
    EXPECT_EQ(C.PenX(), x + w);
}

TEST_F(Text, ClippedAtEveryEdge) {
    C.Brush()->SetStyle(bsClear);
    const char* text = "Score = 0 : High-Score = 0";
    // The text is 250 pixels wide and 23 high, so drawn at 0, 0 it fits whole and serves as the
    // unclipped picture.
    TTestSurface ref(640, 64);
    {
        // The inner block ends this canvas's life before that of ref, whose handle it holds.
        TCanvas r;
        r.SetHandle(ref.Dc());
        r.SetFont(C.Font());
        r.Brush()->SetStyle(bsClear);
        r.TextOut(0, 0, text);
    }
    struct Case {
        int X, Y;
    };
    // Starting two pixels left of the target (a text five pixels wider than the band), above,
    // below, right, and far away in every direction.
    for (const Case c : {Case{-2, 0},
                         {-2, -7},
                         {5, 50},
                         {630, 3},
                         {INT_MIN, 0},
                         {INT_MAX, 0},
                         {0, INT_MIN},
                         {0, INT_MAX},
                         {-100000, -100000}}) {
        S.Clear();
        C.TextOut(c.X, c.Y, text);
        for (int py = 0; py < 64; ++py)
            for (int px = 0; px < 640; ++px) {
                // Maps a target pixel back to the reference: with the text at -2, column 0 must
                // show reference column 2. The subtraction is done in 64 bits because px - INT_MIN
                // does not fit an int.
                const int64_t rx = int64_t{px} - c.X, ry = int64_t{py} - c.Y;
                const bool inRef = rx >= 0 && rx < 640 && ry >= 0 && ry < 64;
                // Where the mapped position falls outside the reference there is no text, so
                // background is expected; for the far positions this holds for the whole surface.
                ASSERT_EQ(S.At(px, py),
                          inRef ? ref.At(static_cast<int>(rx), static_cast<int>(ry)) : kBackground)
                    << "text at " << c.X << "," << c.Y << " pixel " << px << "," << py;
            }
    }
}

TEST_F(Text, UnderlineAndStrikeOutRunAlongTheAdvance) {
    C.Brush()->SetStyle(bsClear);
    // Taken before the style is set, so the lines are held to the plain text's advance, the
    // trailing blank included.
    const int w = C.TextWidth("Ti ");
    C.Font()->SetStyle(FontStyles(fsUnderline) | FontStyles(fsStrikeOut));
    C.TextOut(4, 2, "Ti ");
    TGlyphStrike& strike = StrikeFor(*C.Font());
    // Both offsets count from the baseline, 2 + Ascent: the underline's goes down and the
    // strikeout's goes up, hence the different signs.
    const int underline = 2 + strike.Ascent() + strike.UnderlineOffset();
    const int strikeout = 2 + strike.Ascent() - strike.StrikeoutOffset();
    for (int row : {underline, strikeout}) {
        for (int x = 4; x < 4 + w; ++x)
            EXPECT_EQ(S.At(x, row), kRed) << x << "," << row;
        // Columns 3 and 4 + w are the neighbours just outside the line, which must start and stop
        // exactly with the advance.
        EXPECT_EQ(S.At(3, row), kBackground);
        EXPECT_EQ(S.At(4 + w, row), kBackground);
    }
    // The underline lies below the baseline but still within the cell, so it stays inside the box
    // a solid brush fills.
    EXPECT_GT(underline, 2 + strike.Ascent());
    EXPECT_LT(underline, 2 + strike.CellHeight());
}

} // namespace lumo
