// The canvas's handle protocol and its fills.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "tests/graphics/TestSurface.h"

namespace lumo {

namespace {
// A canvas that can get a handle on demand, as a canvas on a surface borrows the surface's DC.
class TLendingCanvas : public TCanvas {
public:
    // A null Lend is stored as it is, and CreateHandle then leaves the canvas without a handle, so
    // one class plays both the lending and the refusing canvas.
    explicit TLendingCanvas(HDC Lend) : FLend(Lend) {}
    int CreateHandleCalls = 0;
    HDC FLend;

protected:
    // The count goes up before the handle is looked at, so a call made while a handle is already
    // present would show in the tests too.
    void CreateHandle() override {
        ++CreateHandleCalls;
        if (Handle() == nullptr)
            SetHandle(FLend);
    }
};
} // namespace

TEST(Canvas, DrawingWithoutAHandleRaises) {
    TTestSurface s(8, 8);
    TCanvas plain;
    TLendingCanvas refusing(nullptr);
    // The cast gives both list elements the type TCanvas*; with two different pointer types the
    // loop's list could not be deduced.
    for (TCanvas* c : {&plain, static_cast<TCanvas*>(&refusing)}) {
        EXPECT_THROW(c->FillRect(Rect(0, 0, 4, 4)), EInvalidOperation);
        EXPECT_THROW(c->TextOut(0, 0, "x"), EInvalidOperation);
        EXPECT_THROW((void)c->TextWidth("x"), EInvalidOperation);
        EXPECT_EQ(c->Handle(), nullptr);
    }
    // FillRect, TextOut and TextWidth asked once each, which makes 3: a refusal is not remembered,
    // and the next call asks again.
    EXPECT_EQ(refusing.CreateHandleCalls, 3);
    // EXPECT_THROW looks at the type alone, so the message needs a catch of its own. That FillRect
    // raises on this canvas was established in the loop above.
    try {
        plain.FillRect(Rect(0, 0, 1, 1));
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Canvas does not allow drawing");
    }
    EXPECT_EQ(s.Count(kBackground), 64);
}

TEST(Canvas, CreateHandleIsCalledOnlyWhenAHandleIsMissing) {
    TTestSurface s(8, 8);
    TLendingCanvas c(s.Dc());
    EXPECT_EQ(c.Handle(), nullptr); // reading the handle does not create one
    EXPECT_EQ(c.CreateHandleCalls, 0);
    c.FillRect(Rect(0, 0, 2, 2));
    (void)c.TextWidth("ab");
    c.TextOut(0, 0, "a");
    // FillRect fetched the handle; TextWidth and TextOut found it in place and did not ask again.
    EXPECT_EQ(c.CreateHandleCalls, 1);
    EXPECT_EQ(c.Handle(), s.Dc());
    // Taking the handle away puts the canvas back in its first state, so the next fill asks once
    // more and the count goes from 1 to 2.
    c.SetHandle(nullptr);
    c.FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(c.CreateHandleCalls, 2);
}

TEST(Canvas, SettingsAndPenPositionSurviveAChangeOfHandle) {
    TTestSurface first(200, 60), second(200, 60);
    TCanvas c;
    c.SetHandle(first.Dc());
    c.Font()->SetName("Arial");
    c.Font()->SetSize(32);
    c.Font()->SetColor(clRed);
    c.Brush()->SetColor(clBlue);
    c.Brush()->SetStyle(bsClear);
    c.MoveTo(7, 9);
    // Measured on the first surface, to be compared with the same text on the second: a font
    // setting lost on the way would most likely change the width.
    const int width = c.TextWidth("Hi");
    c.SetHandle(nullptr);
    EXPECT_EQ(c.PenX(), 7);
    EXPECT_EQ(c.PenY(), 9);
    c.SetHandle(second.Dc());
    EXPECT_EQ(c.TextWidth("Hi"), width);
    c.TextOut(0, 0, "Hi");
    EXPECT_GT(second.Count(kRed), 0);
    EXPECT_EQ(second.Count(kBlue), 0); // still bsClear
    // Red and background together make up the 12000 pixels, so neither the brush's blue nor a
    // blended shade was drawn.
    EXPECT_EQ(second.Count(kRed) + second.Count(kBackground), 200 * 60);
    // The first surface had its text measured but never drawn, so it must still be blank.
    EXPECT_EQ(first.Count(kBackground), 200 * 60);
    // TextOut leaves the pen at the end of the text, x plus its width, on the text's top row; this
    // replaces the 7, 9 kept until now.
    EXPECT_EQ(c.PenX(), width);
    EXPECT_EQ(c.PenY(), 0);
}

TEST(Canvas, FillRectFillsExactlyTheClippedRectangle) {
    struct Case {
        TRect R;
        TRect Expect; // the part of the 20 x 10 target that gets the brush
    };
    // Right and bottom are exclusive: 2, 3, 7, 5 covers columns 2 to 6 and rows 3 to 4, ten
    // pixels. In the INT_MIN to INT_MAX case the width does not fit an int, so the fill has to
    // clip before it subtracts.
    const Case cases[] = {
        {Rect(2, 3, 7, 5), Rect(2, 3, 7, 5)},
        {Rect(-5, -5, 3, 2), Rect(0, 0, 3, 2)},
        {Rect(15, 8, 40, 30), Rect(15, 8, 20, 10)},
        {Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(0, 0, 20, 10)},
        {Rect(4, 4, 4, 8), TRect{}},    // no width
        {Rect(8, 6, 4, 2), TRect{}},    // upside down
        {Rect(20, 0, 25, 10), TRect{}}, // right of the target
        {Rect(-9, -9, 0, 0), TRect{}},  // above and left
        {Rect(0, 9, 20, 10), Rect(0, 9, 20, 10)},
    };
    TTestSurface s(20, 10);
    TCanvas c;
    c.SetHandle(s.Dc());
    c.Brush()->SetColor(clRed);
    for (const Case& k : cases) {
        s.Clear();
        c.FillRect(k.R);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool in = x >= k.Expect.Left && x < k.Expect.Right && y >= k.Expect.Top &&
                                y < k.Expect.Bottom;
                // ASSERT stops at the first wrong pixel, where EXPECT could report up to 200 for
                // one rectangle.
                ASSERT_EQ(s.At(x, y), in ? kRed : kBackground)
                    << "rect " << k.R.Left << "," << k.R.Top << "," << k.R.Right << ","
                    << k.R.Bottom << " at " << x << "," << y;
            }
    }
    s.Clear();
    // The colour is still red here; the style alone keeps the fill from drawing.
    c.Brush()->SetStyle(bsClear);
    c.FillRect(Rect(0, 0, 20, 10));
    EXPECT_EQ(s.Count(kBackground), 200);
}

TEST(Canvas, ColoursBecomeTheNearestPaletteIndex) {
    TTestSurface s(4, 1);
    TCanvas c;
    c.SetHandle(s.Dc());
    struct Case {
        TColor Color;
        uint8_t Index;
    };
    // 0x00BBGGRR values matched to the palette's red, green, blue entries.
    for (const Case k : {Case{clWhite, kWhite},
                         {clRed, kRed},
                         {clBlue, kBlue},
                         {clBlack, kBlack},
                         {0x1E140B, kBackground},
                         {clWindowText, kBlack}}) {
        // No clearing is needed between cases, since the fill covers the whole 4 x 1 surface.
        // 0x1E140B is red 11, green 20, blue 30, one step of red away from the background entry
        // 10, 20, 30, so it has no exact match and the nearest entry must be found.
        c.Brush()->SetColor(k.Color);
        c.FillRect(Rect(0, 0, 4, 1));
        EXPECT_EQ(s.At(0, 0), k.Index) << std::hex << k.Color;
    }
}

TEST(Canvas, TargetsWithoutPixelsOrPalette) {
    std::vector<uint8_t> pixels(16, kBackground);
    // A memory DC without an 8-bit bitmap: nothing to draw on, but text can still be measured.
    HDC bare = CreateSurfaceDC(TPixelTarget{});
    // Pixels without colours to match against: a fault of whoever made the DC.
    HDC noPalette = CreateSurfaceDC(TPixelTarget{pixels.data(), 4, 4, 4, nullptr});
    TCanvas c;
    c.Font()->SetName("Arial");
    c.SetHandle(bare);
    c.FillRect(Rect(0, 0, 4, 4));
    c.TextOut(0, 0, "abc");
    EXPECT_GT(c.TextWidth("abc"), 0);
    c.SetHandle(noPalette);
    EXPECT_THROW(c.FillRect(Rect(0, 0, 4, 4)), EInvalidOperation);
    EXPECT_THROW(c.TextOut(0, 0, "abc"), EInvalidOperation);
    // The refusal comes before any pixel is written: the 4 x 4 buffer still holds 16 background
    // values.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBackground), 16);
    // The canvas lives on past the two deletions, so it lets go of its handle first.
    c.SetHandle(nullptr);
    DeleteSurfaceDC(bare);
    DeleteSurfaceDC(noPalette);
}

} // namespace lumo
