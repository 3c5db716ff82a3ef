// Drawing a line that was drawn before allocates nothing: the score line is redrawn every frame
// while a game is over.
#include <gtest/gtest.h>

#include "platform/graphics/Canvas.h"
#include "tests/graphics/TestSurface.h"
#include "tests/support/AllocationCounter.h"

namespace lumo {

TEST(Allocation, RedrawingTheSameLineAllocatesNothing) {
    TTestSurface s(640, 64);
    TCanvas c;
    c.SetHandle(s.Dc());
    c.Font()->SetName("Arial");
    const char* line = "Game Over   Score = 12 ";
    auto draw = [&] {
        c.Font()->SetSize(32);
        c.Font()->SetColor(clRed);
        c.Brush()->SetColor(clWhite);
        c.Brush()->SetStyle(bsSolid);
        c.FillRect(Rect(0, 0, 640, 64));
        c.Brush()->SetStyle(bsClear);
        c.TextOut((640 - c.TextWidth(line)) / 2, 0, line);
    };
    draw(); // loads the face and renders the glyphs once
    {
        TAllocationCount probe;
        int* volatile p = new int(1); // the counter itself works
        delete p;
        ASSERT_EQ(probe.Stop(), 1u);
    }
    TAllocationCount count;
    draw();
    draw();
    EXPECT_EQ(count.Stop(), 0u);
    EXPECT_GT(s.Count(kRed), 0);
}

} // namespace lumo
